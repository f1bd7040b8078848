#pragma once
// The project settings as the General Project Settings dialog shows and writes them: read
// from the project object, checked as a whole, then written and saved in one go.
#include <QString>
#include <optional>

namespace lvengine {
class EngineProject;
}

namespace publishing {

struct SettingsFields {
    QString tagStart;
    QString tagEnd;
    bool compactContentDatabases = false;
    bool prepareURLs = false;
    bool matchCaseInIf = false;
    QString parameterSeparator;
    QString backupFolder;
    // The text of the backup-count box.
    QString backupCount;
    // 0, 1 or 2; -1 when no option is chosen.
    int synchronizeMode = -1;

    static SettingsFields Read(const lvengine::EngineProject& project);
    // The message naming the first field that cannot be written, nothing when all can.
    std::optional<QString> Check() const;
    // Checks every field first; writes all of them and saves only when all are sound.
    // Returns the refusal, nothing when written.
    std::optional<QString> Write(lvengine::EngineProject& project) const;

    // The backup count as shown: 0 stands for 10.
    static QString BackupCountText(int count);
    // The number the text begins with (blanks skipped, a text without one gives 0), rounded
    // half to even; nothing when it is no count of backups (negative or too large).
    static std::optional<int> ParseBackupCount(const QString& text);
    // A delimiter pair the tag language can use: both given and different.
    static bool DelimitersUsable(const QString& start, const QString& end);
    // One character that is no slash, backslash or control character.
    static bool SeparatorUsable(const QString& separator);
};

}  // namespace publishing
