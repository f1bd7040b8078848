/*
 * Encrypts texts with AES-256-GCM under a random key file in the user's data folder and turns them
 * back. Protecting makes the key when there is none; unprotecting only reads it, since a new key
 * could not open an old text. The nonce travels in front of the ciphertext and the tag behind it,
 * and both directions must cut the bytes at the same places. Protecting raises an error on
 * failure, while unprotecting answers with nothing.
 */
#include "platform/protect/DataProtection.h"

#include "platform/system/Paths.h"
#include "platform/ui/Error.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::protect {

namespace {

const QString kSource = QStringLiteral("Protect.DataProtection");
const QLatin1String kPrefix("LVP1:");
constexpr int kKeyBytes = 32;
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;

[[noreturn]] void fail(const QString& what) {
    throw Error(err::PathFileAccess, kSource, QStringLiteral("Path/File access error: %1").arg(what));
}

// A file of the wrong length is treated like a missing one, so a damaged key is never used for
// encryption.
std::optional<QByteArray> readKey(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray key = f.readAll();
    if (key.size() != kKeyBytes) return std::nullopt;
    return key;
}

// A new key goes to a temporary file that is linked to the final name, so two processes
// making the key at once end with the one that was linked first.
QByteArray loadOrCreateKey() {
    const QString file = DataProtection::KeyFile();
    if (auto key = readKey(file)) return *key;
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder)) fail(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0700);

    QByteArray key(kKeyBytes, '\0');
    // An existing key file of the wrong length is not replaced by the new key: the link below
    // fails with EEXIST, reading again finds no key, and the call raises an error.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeyBytes) != 1) fail(file);
    QByteArray tag(8, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(tag.data()), static_cast<int>(tag.size())) != 1) fail(file);
    const QByteArray temp =
        QFile::encodeName(file + QStringLiteral(".tmp-%1-%2").arg(::getpid()).arg(QString::fromLatin1(tag.toHex())));
    // O_EXCL refuses a name that already exists, and the mode gives access to the owner alone from
    // the moment the file appears.
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) fail(file);
    // The key must be complete and flushed before it is linked, so that the final name never leads
    // to a half-written key.
    const bool written = ::write(fd, key.constData(), kKeyBytes) == kKeyBytes && ::fsync(fd) == 0;
    ::close(fd);
    const bool linked = written && ::link(temp.constData(), QFile::encodeName(file).constData()) == 0;
    // Taken at once, because the unlink below may overwrite errno.
    const int linkError = errno;
    ::unlink(temp.constData());
    if (linked) return key;
    if (written && linkError == EEXIST) {
        if (auto winner = readKey(file)) return *winner;
    }
    fail(file);
}

// Frees the OpenSSL context on every way out, exceptions included. The pointer is null when the
// allocation failed, so users test it before the first call.
struct CipherContext {
    CipherContext() : ctx(EVP_CIPHER_CTX_new()) {}
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
    EVP_CIPHER_CTX* ctx;
};

}  // namespace

QString DataProtection::KeyFile() { return Paths::UserDataFolder() + QStringLiteral("/keys/protect.key"); }

bool DataProtection::IsProtected(const QString& text) { return text.startsWith(kPrefix); }

QString DataProtection::Protect(const QString& plain, const QString& purpose) {
    const QByteArray key = loadOrCreateKey();
    const QByteArray data = plain.toUtf8();
    const QByteArray aad = purpose.toUtf8();
    QByteArray nonce(kNonceBytes, '\0');
    // GCM must not see the same nonce twice under one key, so each call draws a new one; the same
    // text therefore protects to a different result each time.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonceBytes) != 1) fail(KeyFile());

    CipherContext c;
    QByteArray out(data.size() + kTagBytes, '\0');
    int len = 0;
    int total = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    // The order is fixed: the cipher first, then the nonce length, and only then the key and the
    // nonce that rely on them. The purpose goes in with no output buffer, which makes it
    // authenticated but not encrypted, and it must come before the data.
    bool ok = c.ctx && EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
              EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.constData()),
                                 reinterpret_cast<const unsigned char*>(nonce.constData())) == 1 &&
              EVP_EncryptUpdate(c.ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(aad.constData()),
                                static_cast<int>(aad.size())) == 1 &&
              EVP_EncryptUpdate(c.ctx, o, &len, reinterpret_cast<const unsigned char*>(data.constData()),
                                static_cast<int>(data.size())) == 1;
    total = len;
    ok = ok && EVP_EncryptFinal_ex(c.ctx, o + total, &len) == 1;
    total += len;
    // The tag exists only after the final step and is placed right behind the ciphertext. Five
    // bytes of text give 12 + 5 + 16 = 33 bytes, which are 44 base64 characters after the prefix.
    ok = ok && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTagBytes, o + total) == 1;
    if (!ok) throw Error(err::Internal, kSource, QStringLiteral("Internal error: encryption failed"));
    out.resize(total + kTagBytes);
    return kPrefix + QString::fromLatin1((nonce + out).toBase64());
}

std::optional<QString> DataProtection::Unprotect(const QString& text, const QString& purpose) {
    if (!IsProtected(text)) return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(text.mid(kPrefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // Twelve bytes of nonce and 16 of tag are the least a protected text can hold; exactly 28
    // bytes stand for an empty text.
    if (!decoded || decoded.decoded.size() < kNonceBytes + kTagBytes) return std::nullopt;
    const QByteArray blob = decoded.decoded;
    const std::optional<QByteArray> key = readKey(KeyFile());
    if (!key) return std::nullopt;
    const QByteArray nonce = blob.left(kNonceBytes);
    QByteArray tag = blob.right(kTagBytes);
    const QByteArray cipher = blob.mid(kNonceBytes, blob.size() - kNonceBytes - kTagBytes);
    const QByteArray aad = purpose.toUtf8();

    CipherContext c;
    // The extra byte keeps the buffer from being empty when there is no ciphertext.
    QByteArray plain(cipher.size() + 1, '\0');
    int len = 0;
    int total = 0;
    auto* p = reinterpret_cast<unsigned char*>(plain.data());
    bool ok = c.ctx && EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
              EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key->constData()),
                                 reinterpret_cast<const unsigned char*>(nonce.constData())) == 1 &&
              EVP_DecryptUpdate(c.ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(aad.constData()),
                                static_cast<int>(aad.size())) == 1 &&
              EVP_DecryptUpdate(c.ctx, p, &len, reinterpret_cast<const unsigned char*>(cipher.constData()),
                                static_cast<int>(cipher.size())) == 1;
    total = len;
    // The final step compares the tag, so the tag has to be set before it. Until it succeeds the
    // decrypted bytes are unverified, and they are not handed out.
    ok = ok && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) == 1 &&
         EVP_DecryptFinal_ex(c.ctx, p + total, &len) == 1;
    if (!ok) return std::nullopt;
    total += len;
    plain.resize(total);
    return QString::fromUtf8(plain);
}

}  // namespace platform::protect
