/*
 * Loads the program's settings into one object, saves them again and keeps the list of recent
 * project files. A table of stored members ties each key to a field, its default and its
 * conversion, and both ReadSettings and WriteSettings walk it through readMember and memberText.
 * Recent files, last project, user name and the sample flag lie outside the table and are handled
 * by hand. Changes to the fields stay in memory until WriteSettings runs.
 */
#include "store/classApplicationSettings.h"

#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/protect/DataProtection.h"
#include "platform/settings/SettingsBatch.h"
#include "platform/settings/SettingsStore.h"
#include "platform/settings/SettingsText.h"
#include "platform/system/DateText.h"
#include "platform/system/Paths.h"
#include "platform/system/ProcessInfo.h"
#include "platform/ui/Error.h"
#include "platform/vellumkit/VellumUtility.h"
#include "platform/ui/ProductTitle.h"

#include <QDateTime>
#include <QFileInfo>
#include <functional>
#include <variant>

using platform::settings::SettingsStore;
using platform::settings::SettingsText;
using vellumkit::VellumFileName;
using vellumkit::VellumUtility;

// Empty until something assigns it; the constructor below does not register itself here.
std::shared_ptr<classApplicationSettings> objApplicationSettings;

namespace {

// The settings store keeps the program's settings under the product's title.
const QString& kApp = platform::ui::ProductTitle();
const QString kSection = QStringLiteral("Settings");
// Passed both when protecting and when opening the password. With a changed text, passwords
// already stored would no longer open and would read as empty.
const QString kPasswordPurpose = QStringLiteral("Settings/FTPFirewallPassword");

QString versionText() {
    return QStringLiteral("%1.%2.%3").arg(LV_VERSION_MAJOR).arg(LV_VERSION_MINOR).arg(LV_VERSION_REVISION);
}

QString get(const QString& key, const QString& defaultValue) {
    return SettingsStore::GetSetting(kApp, kSection, key, defaultValue);
}

void save(const QString& key, const QString& value) { SettingsStore::SaveSetting(kApp, kSection, key, value); }

// A member object a caller may have replaced, or dropped.
template <typename T>
T& object(const std::shared_ptr<T>& p) {
    if (!p)
        throw platform::Error(platform::err::ObjectNotSet, QStringLiteral("classApplicationSettings"),
                              QStringLiteral("Object variable or With block variable not set"));
    return *p;
}

// The sample projects of recent slots 1 to 7, under the program folder.
const char* const kSampleProjects[] = {
    "Samples/Introduction.lmd", "Samples/HelloWorld.lmd", "Samples/Products.lmd", "Samples/HelloWorld components.lmd",
    "Samples/XMLSample.lmd",    "Repository.lmd",         "Samples/MSWord.lmd",
};

// The content databases a sample project names by a bare file name lie beside it: they are
// copied beside the user's copy of the project too.
void copyContentDatabasesOf(const QString& sample, const QString& copy) {
    // The folder part is relative to the program folder: "Samples/Products.lmd" gives "Samples",
    // and "Repository.lmd" gives ".".
    const QString folder = QFileInfo(sample).path();
    try {
        // The last argument opens the copy read-only, as only the file names are wanted.
        const auto db = dao::Engine().OpenDatabase(copy, false, true);
        const auto rs = db->OpenRecordset(QStringLiteral("SELECT Filename FROM Databases WHERE Type = 0"), dao::dbOpenSnapshot);
        // The names are gathered first so that the recordset and the database are closed before
        // any file is copied.
        QStringList files;
        for (; !rs->Eof(); rs->MoveNext()) files << rs->Fields(QStringLiteral("Filename")).AsText();
        rs->Close();
        db->Close();
        for (const QString& file : files)
            if (!file.isEmpty() && !file.contains(QLatin1Char('/')) && !file.contains(QLatin1Char('\\')))
                platform::Paths::UserCopyOf(folder + QLatin1Char('/') + file);
    } catch (const std::exception&) {
        // A sample that cannot be read opens as it can; its node says what is missing.
    }
}

}  // namespace

// One row of the settings table. The variant holds a pointer to a member, not a value, so one
// static table serves every instance, and its type selects the conversion. A field of a new type
// needs an alternative here and a branch in both readMember and memberText.
struct classApplicationSettings::StoredMember {
    using Member = std::variant<bool classApplicationSettings::*, std::int32_t classApplicationSettings::*,
                                QString classApplicationSettings::*, UpdateCode classApplicationSettings::*,
                                std::shared_ptr<classSyntaxSetting> classApplicationSettings::*,
                                std::shared_ptr<VellumFileName> classApplicationSettings::*>;
    // The key used for writing, and for reading too unless readKey is set.
    QString key;
    Member member;
    // The stored text taken when the key is missing.
    std::function<QString()> defaultText;
    // Applied right after reading.
    std::function<std::int32_t(std::int32_t)> clamp = nullptr;
    // Has an effect on QString members only, as does clamp on the 32-bit numbers.
    bool isProtected = false;
    // Read under another spelling of the same key.
    QString readKey = QString();
};

// The order of the rows is the order of reading, and so decides which members fall back to
// defaults when ReadSettings breaks off. A clamp can give a value other than the default: a
// missing WindowWidth reads as 9615, a stored -5 as 9600. ShowODBCMessage is read under its second
// spelling but written under its key.
const std::vector<classApplicationSettings::StoredMember>& classApplicationSettings::storedMembers() {
    using C = classApplicationSettings;
    // Makes a function that returns the text. It captures the pointer by value, and as string
    // literals last for the whole run, the stored function stays valid after this one returns.
    const auto text = [](const char* t) { return [t] { return QString::fromLatin1(t); }; };
    const auto yes = text("True");
    const auto no = text("False");
    // Syntax settings are stored as four parts, of which the defaults vary only the last:
    // color(255) gives "0;0;0;255".
    const auto color = [](int c) { return [c] { return QStringLiteral("0;0;0;%1").arg(c); }; };
    const auto atLeastZero = [](std::int32_t v) { return v < 0 ? 0 : v; };
    static const std::vector<StoredMember> members = {
        {"HorSplitbarPos", &C::lHorSplitbarPos, text("9540")},
        {"VerSplitbarPos", &C::lVerSplitbarPos, text("3540")},
        {"ParamSplitbarPos", &C::lParamSplitbarPos, text("1905")},
        {"WindowTop", &C::lWindowTop, text("0"), atLeastZero},
        {"WindowLeft", &C::lWindowLeft, text("0"), atLeastZero},
        {"WindowWidth", &C::lWindowWidth, text("9615"), [](std::int32_t v) { return v < 0 ? 9600 : v; }},
        {"WindowHeight", &C::lWindowHeight, text("6780"), [](std::int32_t v) { return v < 1 ? 7200 : v; }},
        {"SyntaxLeft", &C::lSyntaxLeft, text("300")},
        {"SyntaxTop", &C::lSyntaxTop, text("300")},
        {"WindowState", &C::lWindowState, text("0")},
        {"ShowSystemIdentifiers", &C::bShowSystemIdentifiers, no},
        {"BreakAtTextCodeElements", &C::bBreakAtTextCodeElements, yes},
        {"LogLocation", &C::sLogLocation, text("")},
        {"EnableFileLogging", &C::bEnableFileLogging, no},
        {"FilePrefix", &C::sFilePrefix, text("log")},
        {"BackupAtStartup", &C::bBackupAtStartup, yes},
        {"ProjectIdentifierColumn", &C::lProjectIdentifierColumn, text("0")},
        {"BackupAtExit", &C::bBackupAtExit, no},
        {"HighlightError", &C::objHighlightError, color(255)},
        {"HighlightWarning", &C::objHighlightWarning, color(16776960)},
        {"HighlightBreakTag", &C::objHighlightBreakTag, color(65535)},
        {"HighlightBreakText", &C::objHighlightBreakText, color(16776960)},
        {"HighlightCalledFromText", &C::objHighlightCalledFromText, color(65280)},
        {"ShowDeleteButton", &C::bShowDeleteButton, no},
        {"LastFileDialogDir", &C::m_lastFileDialogDir, text("")},
        {"UnlockWithAnyKey", &C::bUnlockWithAnyKey, yes},
        {"SelectCodeTab", &C::bSelectCodeTab, no},
        {"DeleteMessageLog", &C::bDeleteMessageLog, yes},
        {"NumMessageMax", &C::lNumMessageMax, text("3000")},
        {"MaxNodesInPubTree", &C::lMaxNodesInPubTree, text("3000")},
        {"ContinuousPubTreeUpdate", &C::bContinuousPubTreeUpdate, yes},
        {"NumberOfLogs", &C::lNumberOfLogs, text("4")},
        {"ShowDebugPaneOnStart", &C::bShowDebugPaneOnStart, yes},
        {"ShowFTPMessages", &C::bShowFTPMessages, yes},
        {"ExternalPublisherEnabled", &C::bExternalPublisherEnabled, no},
        {"ShowDelimitersInSetup", &C::bShowDelimitersInSetup, no},
        {"OpenLastProject", &C::bOpenLastProject, no},
        {"ShowConvertMessage", &C::bShowConvertMessage, yes},
        {"ShowODBCMessage", &C::bShowODBCMessage, yes, nullptr, false, QStringLiteral("ShowodbcMessage")},
        {"CheckLinks", &C::bCheckLinks, yes},
        {"ShowMessageBoxAfterPublication", &C::bShowMessageBoxAfterPublication, no},
        {"BreakOnXMLErrors", &C::bBreakOnXMLErrors, yes},
        {"RunAnimation", &C::bRunAnimation, yes},
        {"UpdateCode", &C::eUpdateCode, text("1")},
        {"FTPFirewallHost", &C::sFTPFirewallHost, text("")},
        {"FTPFirewallPort", &C::lFTPFirewallPort, text("0")},
        {"FTPFirewallType", &C::lFTPFirewallType, text("0")},
        {"FTPFirewallUsername", &C::sFTPFirewallUsername, text("")},
        {"FTPFirewallPassword", &C::sFTPFirewallPassword, text(""), nullptr, true},
        {"CheckForUpdate", &C::bCheckForUpdate, yes},
        {"StartupCount", &C::lStartupCount, text("1")},
        {"LastVersionCheck", &C::sLastVersionCheck, versionText},
        {"LastNewsId", &C::sLastNewsId, text("")},
        {"ShowXMLWarning", &C::bShowXMLWarning, yes},
        {"Soundfile", &C::objSoundFile, text("")},
        {"IgnoreWarnings", &C::bIgnoreWarnings, no},
    };
    return members;
}

// The objects behind the pointers are made here, so settings can be read or written straight after
// construction. The session id joins the start time with the process id, which keeps two programs
// started in the same second apart.
classApplicationSettings::classApplicationSettings()
    : objProjectFile(std::make_shared<VellumFileName>()),
      sSessionId(platform::DateText::GeneralDateText(QDateTime::currentDateTime()) + platform::ProcessInfo::ProcessId()),
      objHighlightError(std::make_shared<classSyntaxSetting>()),
      objHighlightWarning(std::make_shared<classSyntaxSetting>()),
      objHighlightBreakTag(std::make_shared<classSyntaxSetting>()),
      objHighlightBreakText(std::make_shared<classSyntaxSetting>()),
      objHighlightCalledFromText(std::make_shared<classSyntaxSetting>()),
      objSoundFile(std::make_shared<VellumFileName>()) {}

// Converts a stored or default text by the type of the member. Both kinds of text take this path,
// so clamps and conversions apply to defaults as well.
void classApplicationSettings::readMember(const StoredMember& m, const QString& text) {
    std::visit(
        [&](auto member) {
            using T = std::decay_t<decltype(this->*member)>;
            // A reference into this object, so each branch assigns the real field.
            T& value = this->*member;
            if constexpr (std::is_same_v<T, bool>) {
                value = SettingsText::toBool(text);
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                value = m.clamp ? m.clamp(SettingsText::toLong(text)) : SettingsText::toLong(text);
            } else if constexpr (std::is_same_v<T, UpdateCode>) {
                // The number is cast without a range check, so a stored value outside the
                // enumeration is kept as it is.
                value = static_cast<UpdateCode>(SettingsText::toLong(text));
            } else if constexpr (std::is_same_v<T, QString>) {
                // A protected text that does not open reads as empty; a plain one as itself.
                if (m.isProtected && platform::protect::DataProtection::IsProtected(text))
                    value = platform::protect::DataProtection::Unprotect(text, kPasswordPurpose).value_or(QString());
                else
                    value = text;
            } else if constexpr (std::is_same_v<T, std::shared_ptr<classSyntaxSetting>>) {
                // The existing object is changed, not replaced, so anyone sharing the pointer sees
                // the new setting.
                object(value).SetAll(text);
            } else {
                object(value).setPath(text);
            }
        },
        m.member);
}

// The reverse of readMember. A protected member is always written protected, so a password that
// was read as plain text is stored protected at the next write. Clamps are not applied here. A
// dropped object raises an error and thereby ends WriteSettings.
QString classApplicationSettings::memberText(const StoredMember& m) const {
    return std::visit(
        [&](auto member) -> QString {
            using T = std::decay_t<decltype(this->*member)>;
            const T& value = this->*member;
            if constexpr (std::is_same_v<T, bool>) return SettingsText::fromBool(value);
            else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, UpdateCode>)
                return SettingsText::fromLong(static_cast<std::int32_t>(value));
            else if constexpr (std::is_same_v<T, QString>)
                return m.isProtected ? platform::protect::DataProtection::Protect(value, kPasswordPurpose) : value;
            else if constexpr (std::is_same_v<T, std::shared_ptr<classSyntaxSetting>>) return object(value).GetAll();
            else return object(value).FullPath();
        },
        m.member);
}

// Key "File1" belongs to sFiles[0]. Only "lmd" files enter the list; an "lmv" file merely sets the
// flag, and its slot is not filled.
void classApplicationSettings::readRecentFiles() {
    for (int n = 1; n <= kRecentFiles; ++n) {
        const VellumFileName file(get(QStringLiteral("File%1").arg(n), QString()));
        if (file.Extension() == QLatin1String("lmd")) sFiles[n - 1] = file.FullPath();
        else if (file.Extension() == QLatin1String("lmv")) bHasOldProjectsInHistory = true;
    }
}

void classApplicationSettings::addSampleProjects() {
    // Only samples that are shipped: an entry that leads nowhere is left out.
    for (std::size_t slot = 0; slot < std::size(kSampleProjects); ++slot) {
        const QString sample = QString::fromLatin1(kSampleProjects[slot]);
        // A slot that already holds a recent file is never overwritten, so samples fill only the
        // gaps left by readRecentFiles, which must run before.
        if (sFiles[slot].isEmpty() && QFileInfo(platform::Paths::ProgramFolder() + QLatin1Char('/') + sample).isFile()) {
            sFiles[slot] = platform::Paths::UserCopyOf(sample);
            copyContentDatabasesOf(sample, sFiles[slot]);
        }
    }
    // Set even if no sample was found. Once WriteSettings has stored it, later starts skip this
    // step, and a sample the user removed from the list does not come back.
    bSampleProjectsAdded = true;
}

// Tries the stored setting, then the registry, then a placeholder. The name is thus non-empty
// unless the registry holds an empty value.
void classApplicationSettings::readUserName() {
    sUsername = get(QStringLiteral("UserName"), QString());
    if (!sUsername.isEmpty()) return;
    QString name;
    if (VellumUtility::QueryRegistryValue(VellumUtility::HKEY_LOCAL_MACHINE,
                                          QStringLiteral("SOFTWARE\\Lumivarde\\Lumivarde\\2.0"), QStringLiteral("Name"),
                                          name))
        sUsername = name;
    else
        sUsername = QStringLiteral("<your name>");
}

// Reads everything and raises kErrRead if any part fails, but only after filling what it could. A
// caller that catches the error therefore still has a usable object.
void classApplicationSettings::ReadSettings() {
    const auto& members = storedMembers();
    // Declared outside the try block because the handler needs to know how far the reading came.
    std::size_t next = 0;
    bool identityRead = false;
    try {
        // readRecentFiles only ever sets this flag, so it has to be cleared before each reading.
        bHasOldProjectsInHistory = false;
        readRecentFiles();
        bSampleProjectsAdded = SettingsText::toBool(get(QStringLiteral("SampleProjectsAdded"), QStringLiteral("False")));
        if (!bSampleProjectsAdded) addSampleProjects();
        object(objProjectFile).setPath(get(QStringLiteral("LastProject"), QString()));
        readUserName();
        // From here on the handler must not read these two again; a failure above leaves the flag
        // false.
        identityRead = true;
        for (; next < members.size(); ++next) {
            const StoredMember& m = members[next];
            // next advances only after a member was read. If the member at index 40 fails, 0 to 39
            // keep their stored values, while 40 and the rest take defaults in the handler.
            readMember(m, get(m.readKey.isEmpty() ? m.key : m.readKey, m.defaultText()));
        }
    } catch (const std::exception&) {
        const platform::Error e = platform::errorFromException(std::current_exception());
        // The last project and the user name are plain texts that cannot fail to convert: when
        // the failure came before them they are still read, so a later write never blanks them.
        if (!identityRead) {
            platform::tryStep([&] { object(objProjectFile).setPath(get(QStringLiteral("LastProject"), QString())); });
            platform::tryStep([&] { readUserName(); });
        }
        // The members not reached take their defaults, so that a later write keeps sensible values.
        for (; next < members.size(); ++next) platform::tryStep([&] { readMember(members[next], members[next].defaultText()); });
        throw platform::Error(kErrRead, QStringLiteral("classApplicationSettings.ReadSettings"), e.description());
    }
}

// Stores all settings as one batch. Commit is reached only after every value was converted and
// saved; an error on the way skips it and comes out as kErrWrite.
void classApplicationSettings::WriteSettings() {
    try {
        platform::settings::SettingsBatch batch(kApp);
        for (int n = 1; n <= kRecentFiles; ++n) save(QStringLiteral("File%1").arg(n), sFiles[n - 1]);
        save(QStringLiteral("LastProject"), object(objProjectFile).FullPath());
        // Saved here by hand, which is why the loop below passes over this key.
        save(QStringLiteral("Soundfile"), object(objSoundFile).FullPath());
        save(QStringLiteral("UserName"), sUsername);
        for (const StoredMember& m : storedMembers())
            if (m.key != QLatin1String("Soundfile")) save(m.key, memberText(m));
        save(QStringLiteral("SampleProjectsAdded"), SettingsText::fromBool(bSampleProjectsAdded));
        batch.Commit();
    } catch (const std::exception&) {
        const platform::Error e = platform::errorFromException(std::current_exception());
        throw platform::Error(kErrWrite, QStringLiteral("classApplicationSettings.WriteSettings"), e.description());
    }
}

// A folder that no longer exists is forgotten, so file dialogs are not sent there. The cleared
// value reaches the store only with the next write.
QString classApplicationSettings::LastFileDialogDir() {
    if (!VellumUtility::FolderExists(m_lastFileDialogDir)) m_lastFileDialogDir.clear();
    return m_lastFileDialogDir;
}

void classApplicationSettings::setLastFileDialogDir(const QString& sDir) {
    m_lastFileDialogDir = sDir;
    // Stores all settings, not just this one, and so can raise kErrWrite although the new folder
    // is already set in memory.
    WriteSettings();
}

// Positions run from 1 to kRecentFiles; any other gives an empty text, and setFiles ignores it
// without an error.
QString classApplicationSettings::Files(std::int32_t lIndex) const {
    return lIndex >= 1 && lIndex <= kRecentFiles ? sFiles[lIndex - 1] : QString();
}

void classApplicationSettings::setFiles(std::int32_t lIndex, const QString& sFile) {
    if (lIndex >= 1 && lIndex <= kRecentFiles) sFiles[lIndex - 1] = sFile;
}

// Ignores case and reports the first match as a position from 1. lPos is left alone when nothing
// matches. An empty name matches the first empty slot.
bool classApplicationSettings::FileIsPresent(const QString& sFile, std::int32_t& lPos) const {
    const QString wanted = sFile.toLower();
    for (int n = 1; n <= kRecentFiles; ++n) {
        if (sFiles[n - 1].toLower() == wanted) {
            lPos = n;
            return true;
        }
    }
    return false;
}

void classApplicationSettings::RemoveFile(const QString& sFile) {
    std::int32_t p = 0;
    if (!FileIsPresent(sFile, p)) return;
    // The entries below the removed one move up by one place, so the order is kept and the free
    // slot ends up last.
    for (int k = p; k < kRecentFiles; ++k) sFiles[k - 1] = sFiles[k];
    sFiles[kRecentFiles - 1].clear();
}

void classApplicationSettings::ShiftFilesDown() {
    // Runs from the end so that each entry is copied before it is overwritten. The last one drops
    // out, and the first stays double in slots 1 and 2 until AddFile overwrites slot 1.
    for (int k = kRecentFiles; k >= 2; --k) sFiles[k - 1] = sFiles[k - 2];
}

// Puts a file on top without listing it twice. Adding B to A, B, C first removes it (A, C), then
// shifts (A, A, C) and finally writes slot 1 (B, A, C). Because the old entry goes first,
// re-adding a listed file pushes no other file out.
void classApplicationSettings::AddFile(const QString& sFile) {
    std::int32_t p = 0;
    if (FileIsPresent(sFile, p)) RemoveFile(sFile);
    ShiftFilesDown();
    sFiles[0] = sFile;
}
