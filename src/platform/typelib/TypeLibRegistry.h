#pragma once
// The registered type libraries: the per-user file "typelib-registry.ini" in the configuration
// folder holds the keys under TypeLib as sections named by their path
// ([TypeLib\{GUID}\1.0\0\win32]), with "@" for a key's default value. Every part of a
// section's path is a key; subkeys are listed in the order they first appear.
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace typelib {

class TypeLibRegistry {
public:
    // Results of EnumKey, as the registry gives them.
    static constexpr int kSuccess = 0;
    static constexpr int kUnreadable = 2;
    static constexpr int kNoMoreItems = 259;

    // The file as it is now (read again only when it changed).
    static std::shared_ptr<const TypeLibRegistry> Current();
    static QString FilePath();
    // The folder that stands for the system folder in registered paths ("typelib" beside the file).
    static QString SystemFolder();

    // A registered file's path as this system opens it: "%SystemRoot%" (in any case) is the
    // system folder, and "\" separates folders.
    static QString ResolvePath(const QString& value);
    // The file registered for that library version and locale; nothing when there is none.
    std::optional<QString> RegisteredFile(const QString& guid, int major, int minor, std::int32_t lcid) const;

    // Reads registry text; what is not a section or an entry is passed over.
    static TypeLibRegistry Parse(const QString& text);

    // An open key: its handle, or -1 when there is no such key. Key paths ignore case.
    int OpenKey(const QString& path) const;
    void CloseKey(int) const {}
    // The name of the index-th subkey of the open key (0 based).
    int EnumKey(int handle, int index, QString& name) const;
    // The default value of a key; nothing when the key or its value is not there.
    std::optional<QString> QueryDefaultValue(const QString& path) const;

private:
    struct Key {
        QString name;
        std::vector<int> children;
        std::optional<QString> value;
    };
    int keyOf(const QString& path, bool create);

    std::vector<Key> m_keys;          // m_keys[0]: the root
    QHash<QString, int> m_byPath;     // lower-case path -> key
};

}  // namespace typelib
