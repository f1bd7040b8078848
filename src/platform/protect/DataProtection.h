#pragma once
// Per-user protection of stored secrets: AES-256-GCM under a key kept in the user's data
// folder, apart from the settings file. Protected form: "LVP1:" + base64(nonce, ciphertext,
// tag); the purpose is authenticated with it, so a text moved to another slot does not open.
#include <QString>
#include <optional>

namespace platform::protect {

class DataProtection {
public:
    // Raises 75 when no key can be made or read.
    static QString Protect(const QString& plain, const QString& purpose);
    // The plain text; nothing when the text is not protected or does not decrypt
    // (another purpose, another user's key, a damaged text).
    static std::optional<QString> Unprotect(const QString& text, const QString& purpose);
    static bool IsProtected(const QString& text);
    // The key file, created on first use.
    static QString KeyFile();
};

}  // namespace platform::protect
