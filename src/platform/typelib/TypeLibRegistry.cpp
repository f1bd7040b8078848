/*
 * Holds a tree of registry keys read from a text file and finds in it the file registered for a
 * type library. Current hands out a shared snapshot and parses the text again when the file's
 * path, time or size changes. Parse builds the tree through keyOf, and lookups use OpenKey and
 * EnumKey, whose handles are indexes into m_keys. RegisteredFile combines them, going from GUID to
 * version to locale.
 */
#include "platform/typelib/TypeLibRegistry.h"

#include "platform/system/Paths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

namespace typelib {

namespace {
constexpr int kNameBuffer = 256;  // a subkey name that does not fit (with its NUL) cannot be read

// Gives paths the form that keyOf uses for m_byPath: lower case, with no empty parts.
// "\TypeLib\\X\" becomes "typelib\x".
QString normalised(const QString& path) {
    QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('\\')).toLower();
}
}  // namespace

QString TypeLibRegistry::FilePath() { return platform::Paths::UserConfigFolder() + QStringLiteral("/typelib-registry.ini"); }

QString TypeLibRegistry::SystemFolder() { return platform::Paths::UserConfigFolder() + QStringLiteral("/typelib"); }

std::shared_ptr<const TypeLibRegistry> TypeLibRegistry::Current() {
    static QMutex mutex;
    static std::shared_ptr<const TypeLibRegistry> cached;
    static QString cachedPath;
    static QDateTime cachedTime;
    static qint64 cachedSize = -1;
    // Guards the static cache and is held while the file is read, so concurrent callers do not
    // parse it twice. Callers with an older snapshot keep it alive through their shared pointer.
    QMutexLocker lock(&mutex);
    const QString path = FilePath();
    const QFileInfo info(path);
    // A missing file counts as a state too: an invalid time and size -1 match on the next call, so
    // the empty registry is reused until the file appears.
    const QDateTime time = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    if (cached && path == cachedPath && time == cachedTime && size == cachedSize) return cached;
    QString text;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) text = QString::fromUtf8(file.readAll());
    cached = std::make_shared<const TypeLibRegistry>(Parse(text));
    cachedPath = path;
    cachedTime = time;
    cachedSize = size;
    return cached;
}

// Walks the path part by part from the root, key 0, and returns the last key's index. Without
// create, the first missing part ends the walk with -1.
int TypeLibRegistry::keyOf(const QString& path, bool create) {
    if (m_keys.empty()) m_keys.push_back({});
    const QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    int key = 0;
    QString sofar;
    for (const QString& part : parts) {
        sofar += (sofar.isEmpty() ? QString() : QStringLiteral("\\")) + part.toLower();
        auto it = m_byPath.constFind(sofar);
        if (it != m_byPath.constEnd()) {
            key = it.value();
            continue;
        }
        if (!create) return -1;
        const int child = static_cast<int>(m_keys.size());
        // Keys refer to each other by index because this push_back may move them all. The name
        // keeps its spelling for EnumKey; only the lookup path is lower case.
        m_keys.push_back({part, {}, std::nullopt});
        m_keys[static_cast<std::size_t>(key)].children.push_back(child);
        m_byPath.insert(sofar, child);
        key = child;
    }
    return key;
}

TypeLibRegistry TypeLibRegistry::Parse(const QString& text) {
    TypeLibRegistry r;
    // The root has no entry in m_byPath; OpenKey returns it for an empty path.
    r.m_keys.push_back({});
    int section = -1;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString path = line.mid(1, line.size() - 2).trimmed();
            // A repeated header finds the existing key again. After an empty one, values are
            // ignored until the next header.
            section = path.isEmpty() ? -1 : r.keyOf(path, true);
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Only the default value, written "@", is kept. The split is at the first '=', so later
        // ones belong to the value.
        if (section < 0 || eq < 0 || line.left(eq).trimmed() != QLatin1String("@")) continue;
        QString value = line.mid(eq + 1).trimmed();
        // The size test keeps a lone quote from counting as both ends. Backslashes are not treated
        // as escapes.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        r.m_keys[static_cast<std::size_t>(section)].value = value;
    }
    return r;
}

int TypeLibRegistry::OpenKey(const QString& path) const {
    if (m_keys.empty()) return -1;
    const QString n = normalised(path);
    if (n.isEmpty()) return 0;
    return m_byPath.value(n, -1);
}

int TypeLibRegistry::EnumKey(int handle, int index, QString& name) const {
    if (handle < 0 || handle >= static_cast<int>(m_keys.size()) || index < 0) return kNoMoreItems;
    const Key& key = m_keys[static_cast<std::size_t>(handle)];
    if (index >= static_cast<int>(key.children.size())) return kNoMoreItems;
    const QString& child = m_keys[static_cast<std::size_t>(key.children[static_cast<std::size_t>(index)])].name;
    // A name of 255 characters still fits with its NUL, one of 256 does not. The separate code
    // lets callers skip this child and go on; name is left untouched.
    if (child.size() >= kNameBuffer) return kUnreadable;
    name = child;
    return kSuccess;
}

// A missing key and a key without a default value both give nullopt.
std::optional<QString> TypeLibRegistry::QueryDefaultValue(const QString& path) const {
    const int key = OpenKey(path);
    if (key < 0) return std::nullopt;
    return m_keys[static_cast<std::size_t>(key)].value;
}

}  // namespace typelib

namespace typelib {

// "%SystemRoot%\a.tlb" becomes SystemFolder() followed by "/a.tlb".
QString TypeLibRegistry::ResolvePath(const QString& value) {
    QString path = value;
    path.replace(QStringLiteral("%SystemRoot%"), SystemFolder(), Qt::CaseInsensitive);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

std::optional<QString> TypeLibRegistry::RegisteredFile(const QString& guid, int major, int minor,
                                                       std::int32_t lcid) const {
    // Key names are hexadecimal numbers, written with or without leading zeros.
    const auto hex = [](const QString& text, qulonglong& n) {
        bool ok = false;
        n = text.toULongLong(&ok, 16);
        // toULongLong accepts a "0x" prefix in base 16, so it is ruled out separately. "1" and
        // "01" both pass as 1.
        return ok && !text.isEmpty() && !text.contains(QLatin1Char('x'), Qt::CaseInsensitive);
    };
    const QString libKey = QStringLiteral("TypeLib\\") + guid;
    const int lib = OpenKey(libKey);
    QString version, locale;
    for (int i = 0; lib >= 0; ++i) {
        const int r = EnumKey(lib, i, version);
        if (r == kUnreadable) continue;
        if (r != kSuccess) break;
        const qsizetype dot = version.indexOf(QLatin1Char('.'));
        qulonglong ma = 0, mi = 0;
        // The parts are hexadecimal: "a.0" is major version 10. "1.2.3" is skipped, because "2.3"
        // is not a number.
        if (dot < 0 || !hex(version.left(dot), ma) || !hex(version.mid(dot + 1), mi)) continue;
        if (ma != static_cast<qulonglong>(major) || mi != static_cast<qulonglong>(minor)) continue;
        const QString versionKey = libKey + QLatin1Char('\\') + version;
        const int v = OpenKey(versionKey);
        for (int j = 0; v >= 0; ++j) {
            const int rl = EnumKey(v, j, locale);
            if (rl == kUnreadable) continue;
            if (rl != kSuccess) break;
            qulonglong lc = 0;
            // The cast keeps a negative lcid to 32 bits; sign-extended to 64 it would not equal a
            // key such as "ffffffff".
            if (!hex(locale, lc) || lc != static_cast<std::uint32_t>(lcid)) continue;
            // A matching locale without a win32 value does not end the search: other spellings of
            // the same locale or version are still tried.
            if (const std::optional<QString> file = QueryDefaultValue(versionKey + QLatin1Char('\\') + locale +
                                                                      QStringLiteral("\\win32")))
                return ResolvePath(*file);
        }
    }
    return std::nullopt;
}

}  // namespace typelib
