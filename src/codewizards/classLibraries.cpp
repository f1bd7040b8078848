/*
 * Fills the catalogue by walking the registry's TypeLib key: Init lists the GUIDs, ReadVersions
 * the versions of each, and ReadLocale picks one locale and its file. Each find goes to
 * classLibrary::Init, which loads it through a reader from the shared factory, and only a library
 * that loads reaches Add. The list and the ID table must change together, since the table holds
 * positions in the list. A reader factory has to be set before the walk that should use it.
 */
#include "codewizards/classLibraries.h"

#include "platform/typelib/MsftTypeLibReader.h"
#include "platform/typelib/TypeLibRegistry.h"
#include "platform/ui/Error.h"
#include "platform/vellumkit/VellumUtility.h"

namespace codewizards {

using typelib::TypeLibRegistry;
using vellumkit::VellumUtility;

namespace {
classLibraries::ReaderFactory& factory() {
    // A local static is built at the first call, so the default reader is there whichever function
    // asks first.
    static classLibraries::ReaderFactory f = [] { return std::make_shared<typelib::MsftTypeLibReader>(); };
    return f;
}

// A key name read as the hexadecimal number it is; a type mismatch when it is not one.
std::uint32_t hexNumber(const QString& text, std::uint32_t max) {
    bool ok = false;
    const qulonglong n = text.toULongLong(&ok, 16);
    // The conversion alone would also take forms such as a 0x prefix, which are refused here. "1f"
    // reads as 31, while "10000" is over a limit of 0xFFFF.
    if (!ok || text.isEmpty() || text.startsWith(QLatin1Char('+')) || text.startsWith(QLatin1Char('-')) ||
        text.contains(QLatin1Char('x'), Qt::CaseInsensitive) || n > max)
        throw platform::Error(platform::err::TypeMismatch, QStringLiteral("classLibrary.Init"),
                              QStringLiteral("Type mismatch"));
    return static_cast<std::uint32_t>(n);
}

bool isHexNumber(const QString& text) {
    // Eight digits are the most that fit in 32 bits. "409" passes, but "FLAGS" fails at its L and
    // "HELPDIR" at its H.
    if (text.isEmpty() || text.size() > 8) return false;
    for (QChar c : text)
        if (!(c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))) return false;
    return true;
}

const QString kTypeLib = QStringLiteral("TypeLib");
}  // namespace

void classLibrary::setVersion(const QString& version) {
    m_version = version;
    const qsizetype dot = version.indexOf(QLatin1Char('.'));
    // "2.a" splits into "2" and "a". Without a dot the parts stay as they were; on a new library
    // they are empty, hexNumber refuses them, and Init turns to the file.
    if (dot < 0) return;
    m_major = version.left(dot);
    m_minor = version.mid(dot + 1);
}

bool classLibrary::Init(const QString& slGUID, const QString& slVersion, const QString& slLCID,
                        const QString& slFile) {
    // An empty argument keeps the value already held, so a later call can reload with the earlier
    // ones. A GUID and a version are needed either way.
    if (!slFile.isEmpty()) m_file = slFile;
    if (!slLCID.isEmpty()) LCID = slLCID;
    if (!slGUID.isEmpty()) GUID = slGUID;
    if (!slVersion.isEmpty()) setVersion(slVersion);
    if (GUID.isEmpty() || m_version.isEmpty()) return false;
    objInfo = classLibraries::NewReader();
    if (!objInfo) return false;
    // The inner block handles the single retry from the file. The outer one turns any standard
    // exception, also one from that retry or from reading the name, into false and drops the
    // reader.
    try {
        try {
            const auto major = static_cast<int>(hexNumber(m_major, 0xFFFF));
            const auto minor = static_cast<int>(hexNumber(m_minor, 0xFFFF));
            const auto lcid = static_cast<std::int32_t>(hexNumber(LCID, 0xFFFFFFFFu));
            objInfo->LoadRegistered(GUID, major, minor, lcid);
        } catch (const platform::Error& e) {
            // One retry, from the file, after a registration that is not there or a number
            // that does not read.
            if (e.number() != typelib::kErrorNotRegistered && e.number() != platform::err::TypeMismatch) throw;
            objInfo->LoadFile(m_file);
        }
        // The library's help string is preferred as its display name, with its own name as the
        // fallback.
        m_name = objInfo->HelpString(0);
        if (m_name.isEmpty()) m_name = objInfo->Name();
        return true;
    } catch (const std::exception&) {
        objInfo.reset();
        return false;
    }
}

classLibraries& classLibraries::Global() {
    static classLibraries catalogue;
    return catalogue;
}

// Affects only readers made from now on; libraries already loaded keep theirs.
void classLibraries::SetReaderFactory(ReaderFactory f) { factory() = std::move(f); }

std::shared_ptr<typelib::ITypeLibReader> classLibraries::NewReader() { return factory() ? factory()() : nullptr; }

std::shared_ptr<classLibrary> classLibraries::Item(int position) const {
    if (position < 1 || position > Count()) return nullptr;
    return m_items[static_cast<std::size_t>(position - 1)];
}

void classLibraries::Clear() {
    m_items.clear();
    m_byId.clear();
}

void classLibraries::Add(std::shared_ptr<classLibrary> library) {
    const QString id = library->ID();
    // Positions start at 1, so 0 means the ID is new. A known ID has its library replaced in
    // place, which leaves all positions and the count unchanged.
    if (const int at = m_byId.value(id, 0)) {
        m_items[static_cast<std::size_t>(at - 1)] = std::move(library);
        return;
    }
    m_items.push_back(std::move(library));
    // Count already includes the new entry here, so it is that entry's 1-based position.
    m_byId.insert(id, Count());
}

void classLibraries::Init() {
    // Emptied before the key is opened, so the catalogue stays empty when the key is not there.
    Clear();
    const std::shared_ptr<const TypeLibRegistry> registry = TypeLibRegistry::Current();
    const int key = registry->OpenKey(kTypeLib);
    if (key < 0) return;
    QString name;
    for (int i = 0;; ++i) {
        const int result = registry->EnumKey(key, i, name);
        // An unreadable subkey is passed over and the walk goes on; any other result but success
        // ends it.
        if (result == TypeLibRegistry::kUnreadable) continue;
        if (result != TypeLibRegistry::kSuccess) break;
        if (name.compare(kTypeLib, Qt::CaseInsensitive) != 0) ReadVersions(name);
    }
    registry->CloseKey(key);
}

void classLibraries::ReadVersions(const QString& guid) {
    const std::shared_ptr<const TypeLibRegistry> registry = TypeLibRegistry::Current();
    const int key = registry->OpenKey(kTypeLib + QLatin1Char('\\') + guid);
    if (key < 0) return;
    QString version;
    for (int i = 0;; ++i) {
        const int result = registry->EnumKey(key, i, version);
        if (result == TypeLibRegistry::kUnreadable) continue;
        if (result != TypeLibRegistry::kSuccess) break;
        ReadLocale(guid, version);
    }
    registry->CloseKey(key);
}

void classLibraries::ReadLocale(const QString& guid, const QString& version) {
    const std::shared_ptr<const TypeLibRegistry> registry = TypeLibRegistry::Current();
    const QString versionKey = kTypeLib + QLatin1Char('\\') + guid + QLatin1Char('\\') + version;
    const int key = registry->OpenKey(versionKey);
    if (key < 0) return;
    // The first subkey that is a locale number; FLAGS and HELPDIR stand beside the locales.
    QString locale, name;
    // Stops at the first locale found, so a version with several locales gives one entry.
    for (int i = 0; locale.isEmpty(); ++i) {
        const int result = registry->EnumKey(key, i, name);
        if (result == TypeLibRegistry::kUnreadable) continue;
        if (result != TypeLibRegistry::kSuccess) break;
        if (isHexNumber(name)) locale = name;
    }
    if (locale.isEmpty()) {
        registry->CloseKey(key);
        return;
    }
    QString file;
    // When the path cannot be read, file stays empty and Init can still load the library by its
    // registration.
    if (VellumUtility::QueryRegistryValue(VellumUtility::HKEY_CLASSES_ROOT,
                                          versionKey + QLatin1Char('\\') + locale + QStringLiteral("\\win32"),
                                          QString(), file))
        file = TypeLibRegistry::ResolvePath(file);
    auto library = std::make_shared<classLibrary>();
    // A library that does not load is left out without an error, and the walk continues.
    if (library->Init(guid, version, locale, file)) Add(std::move(library));
    registry->CloseKey(key);
}

}  // namespace codewizards
