/*
 * Copies the project's settings into plain fields for editing and writes them back only after the
 * whole set has passed Check. The backup count stays text in between, so ParseBackupCount serves
 * both the check and the write and the two cannot disagree. Write changes the project object first
 * and calls SaveSettings last.
 */
#include "publishing/SettingsFields.h"

#include "platform/engine/EngineProject.h"

#include <cmath>
#include <limits>

namespace publishing {

SettingsFields SettingsFields::Read(const lvengine::EngineProject& p) {
    SettingsFields f;
    f.tagStart = p.TagStart();
    f.tagEnd = p.TagEnd();
    f.compactContentDatabases = p.CompactContentDatabases();
    f.prepareURLs = p.PrepareURLs();
    f.matchCaseInIf = p.MatchCaseInIf();
    f.parameterSeparator = p.ParameterSeparator();
    f.backupFolder = p.BackupFolder();
    f.backupCount = BackupCountText(p.BackupCount());
    // A stored mode outside 0 to 2 is read as -1, no option chosen.
    f.synchronizeMode = p.SynchronizeMode() >= 0 && p.SynchronizeMode() <= 2 ? p.SynchronizeMode() : -1;
    return f;
}

QString SettingsFields::BackupCountText(int count) { return QString::number(count == 0 ? 10 : count); }

// Reads an optional sign, digits and one decimal point, then ignores the rest: " 2.5x" gives 2,
// "3.5" gives 4, "abc" gives 0 and "-1" gives nothing.
std::optional<int> SettingsFields::ParseBackupCount(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    QString number;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) number += text[i++];
    bool digits = false;
    // isDigit also accepts digits of other scripts; the limit of 128 keeps the number to ASCII
    // ones.
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        number += text[i++];
        digits = true;
    }
    if (i < text.size() && text[i] == u'.') {
        number += text[i++];
        while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
            number += text[i++];
            digits = true;
        }
    }
    if (!digits) return 0;
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (!ok) return 0;
    const double rounded = std::nearbyint(value);  // the default rounding mode: halves to even
    // The range is tested on the double, because converting one that does not fit an int is
    // undefined.
    if (rounded < 0 || rounded > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(rounded);
}

bool SettingsFields::DelimitersUsable(const QString& start, const QString& end) {
    return !start.isEmpty() && !end.isEmpty() && start != end;
}

bool SettingsFields::SeparatorUsable(const QString& separator) {
    return separator.size() == 1 && separator[0] != u'/' && separator[0] != u'\\' && separator[0].unicode() >= 32;
}

std::optional<QString> SettingsFields::Check() const {
    if (!DelimitersUsable(tagStart, tagEnd))
        return QStringLiteral("The Lumivarde Script Delimiters must both be given and differ from each other.");
    // An empty separator passes, since Write then leaves the project's own in place.
    if (!parameterSeparator.isEmpty() && !SeparatorUsable(parameterSeparator))
        return QStringLiteral("The Parameter separator in published template filenames must be one character other than "
                              "a slash or a backslash.");
    if (!ParseBackupCount(backupCount))
        return QStringLiteral("The value of \"Delete old backups when amount exceeds\" must be a number from 0 to %1.")
            .arg(std::numeric_limits<int>::max());
    return std::nullopt;
}

std::optional<QString> SettingsFields::Write(lvengine::EngineProject& p) const {
    if (auto refused = Check()) return refused;
    // Each delimiter must differ from the other one as it stands when it is set.
    if (tagEnd == p.TagStart()) {
        // With "[" and "]" stored and "{" and "[" wanted, setting the end first would make both
        // "[". Setting the start first gives "{" "]" and then "{" "[".
        p.setTagStart(tagStart);
        p.setTagEnd(tagEnd);
    } else {
        p.setTagEnd(tagEnd);
        p.setTagStart(tagStart);
    }
    p.setCompactContentDatabases(compactContentDatabases);
    p.setMatchCaseInIf(matchCaseInIf);
    p.setPrepareURLs(prepareURLs);
    p.setBackupFolder(backupFolder);
    if (!parameterSeparator.isEmpty()) p.setParameterSeparator(parameterSeparator);
    // Anything but 0 and 1 is written as 2, including the -1 of no choice.
    p.setSynchronizeMode(synchronizeMode == 0 ? 0 : synchronizeMode == 1 ? 1 : 2);
    // Check has already parsed this text, so the optional holds a value here.
    p.setBackupCount(*ParseBackupCount(backupCount));
    p.SaveSettings();
    return std::nullopt;
}

}  // namespace publishing
