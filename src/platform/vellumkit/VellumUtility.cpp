/*
 * Gathers helpers for separated lists, text search, files and folders, file dialogs, windows,
 * help, registry values and colours. They keep no state here and can be called in any order.
 * Callers may write paths with either separator, since localPath converts them before the file
 * system is asked. The three file dialog methods share one function, which passes a request to the
 * current interaction. Fields and array positions count from 1. A failed write raises an error,
 * while a lookup that finds nothing answers with an empty text, false or 0.
 */
#include "platform/vellumkit/VellumUtility.h"

#include "platform/typelib/TypeLibRegistry.h"

#include "platform/settings/MachineConfig.h"
#include "platform/system/Help.h"
#include "platform/system/Shell.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/vellumkit/VellumErrors.h"
#include "platform/vellumkit/VellumFileName.h"

#include <QComboBox>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSaveFile>
#include <QScreen>
#include <QUrl>
#include <QWidget>
#include <unistd.h>

namespace vellumkit {

namespace {

QString localPath(QString path) {
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

// Returns the first chosen file, or an empty text when there is none. The optional cancelled flag
// is set either way, so a caller need not clear it first.
QString fileDialog(bool save, QWidget* owner, const QString& folder, const QString& name, const QString& title,
                   const QString& filter, bool* cancelled, bool mayBeNew = false) {
    platform::ui::FileRequest request;
    request.owner = owner ? owner : platform::ui::activeOwner();
    request.save = save;
    request.mayBeNew = mayBeNew;
    request.title = title;
    const QString dir = localPath(folder);
    // A folder that is empty or missing is replaced by the home folder.
    request.folder = QFileInfo(dir).isDir() ? dir : QDir::homePath();
    // A proposed name that is a pattern leaves the name box empty.
    if (!name.contains(QLatin1Char('*')) && !name.contains(QLatin1Char('?'))) request.fileName = localPath(name);
    request.filter = VellumUtility::QtFilter(filter);
    const auto chosen = platform::ui::interaction().fileDialog(request);
    const bool none = !chosen || chosen->isEmpty();
    if (cancelled) *cancelled = none;
    return none ? QString() : chosen->front();
}

}  // namespace

// Field 2 of "a;b;c" is "b". Empty text has no fields, and an empty separator makes the whole text
// field 1, where split would cut between the characters. A number outside the list gives an empty
// text.
QString VellumUtility::Field(const QString& text, int n, const QString& sep) {
    if (text.isEmpty() || n < 1) return QString();
    const QStringList parts = sep.isEmpty() ? QStringList{text} : text.split(sep);
    return n <= parts.size() ? parts[n - 1] : QString();
}

// Counts a trailing empty field too, as Field does: "a;b;" has three.
int VellumUtility::FieldCount(const QString& text, const QString& sep) {
    if (text.isEmpty()) return 0;
    return sep.isEmpty() ? 1 : static_cast<int>(text.count(sep)) + 1;
}

// Removing field 2 from "a;b;c" gives "a;c", taking one separator along. A number outside the list
// leaves the text as it is.
QString VellumUtility::RemoveField(const QString& text, int n, const QString& sep) {
    if (text.isEmpty() || sep.isEmpty() || n < 1) return text;
    QStringList parts = text.split(sep);
    if (n > parts.size()) return text;
    parts.removeAt(n - 1);
    return parts.join(sep);
}

double VellumUtility::Min(std::initializer_list<double> numbers) {
    // Without numbers min_element returns the end, which must not be read.
    if (numbers.size() == 0) return 0;
    return *std::min_element(numbers.begin(), numbers.end());
}

// Raises each character on its own and keeps the length, unlike QString::toUpper, which can turn
// one character into two ("ß" into "SS"). ReplaceText depends on this: a position found in the
// upper-case copy must be the same position in the original.
QString VellumUtility::UpperCaseText(const QString& text) {
    QString out = text;
    QChar* d = out.data();
    const qsizetype n = out.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = d[i].unicode();
        if (c < 0x80) {
            if (c >= u'a' && c <= u'z') d[i] = QChar(char16_t(c - 32));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(d[i + 1].unicode())) {
            // A surrogate pair is raised as one code point and written back only if the result is
            // a pair again, which keeps the length. The extra step then passes over its second
            // half.
            const char32_t u = QChar::toUpper(QChar::surrogateToUcs4(c, d[i + 1].unicode()));
            if (QChar::requiresSurrogates(u)) {
                d[i] = QChar(QChar::highSurrogate(u));
                d[i + 1] = QChar(QChar::lowSurrogate(u));
            }
            ++i;
        } else if (!QChar::isSurrogate(c)) {
            // A surrogate without its partner never gets here and stays as it is.
            const char32_t u = QChar::toUpper(char32_t(c));
            if (!QChar::requiresSurrogates(u)) d[i] = QChar(char16_t(u));
        }
    }
    return out;
}

// Searches an upper-case copy when case is ignored but cuts the kept pieces from the original
// text, so their case survives. Replacing "AB" by "x" in "Abcab" finds positions 0 and 3 and gives
// "xcx" with a count of 2.
QString VellumUtility::ReplaceText(const QString& text, const QString& find, const QString& repl, bool ignoreCase,
                                   int& count) {
    count = 0;
    // An empty needle would match without moving forward, and the loop would not end.
    if (find.isEmpty()) return text;
    const QString hay = ignoreCase ? UpperCaseText(text) : QString();
    const QString needle = ignoreCase ? UpperCaseText(find) : find;
    const QString& in = ignoreCase ? hay : text;
    QString out;
    qsizetype from = 0;
    for (qsizetype at = in.indexOf(needle, 0); at >= 0; at = in.indexOf(needle, from)) {
        if (count == 0) out.reserve(text.size());
        out += QStringView(text).mid(from, at - from);
        out += repl;
        // The search goes on behind the match in the source text, so a replacement that contains
        // the search text is not replaced again.
        from = at + needle.size();
        ++count;
    }
    if (count == 0) return text;
    out += QStringView(text).mid(from);
    return out;
}

// Keeps only the first line, ending at whichever of the two line-break characters comes first;
// text that starts with one gives an empty result.
QString VellumUtility::SearchTextFromSelection(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('\r') || text[i] == QLatin1Char('\n')) return text.left(i);
    return text;
}

QString VellumUtility::PrepareSearchText(const QString& text) {
    QString out = SearchTextFromSelection(text);
    // Null characters are taken out and the text after them stays, whereas TrimAtNull cuts there.
    out.remove(QChar(0));
    return out;
}

// Returns the position from 1 of the first equal entry, 0 when there is none, so the result must
// be lowered by 1 before it indexes the list.
int VellumUtility::FindInArray(const QStringList& entries, const QString& text, bool matchCase) {
    const QString wanted = matchCase ? text : UpperCaseText(text);
    for (qsizetype i = 0; i < entries.size(); ++i)
        if ((matchCase ? entries[i] : UpperCaseText(entries[i])) == wanted) return int(i + 1);
    return 0;
}

// QSaveFile writes to a temporary file and puts it in place only on commit. If opening, writing or
// committing fails, the former file keeps its contents.
void VellumUtility::WriteFile(const VellumFileName& file, const QByteArray& data) {
    QSaveFile out(localPath(file.FullPath()));
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit())
        throw platform::Error(platform::err::PathFileAccess, QStringLiteral("Vellumkit.VellumUtility.WriteFile"),
                              QStringLiteral("Path/File access error: ") + file.FullPath());
}

bool VellumUtility::FileExists(const QString& path) { return !path.isEmpty() && QFileInfo(localPath(path)).isFile(); }

void VellumUtility::WriteBinaryFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(localPath(path));
    // The size comparison catches a partial write, and commit runs only after a full one.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw platform::Error(platform::err::PathFileAccess, QStringLiteral("VellumUtility.WriteBinaryFile"),
                              QStringLiteral("Cannot write the file %1: %2").arg(path, file.errorString()));
}

bool VellumUtility::FolderExists(const QString& path) { return !path.isEmpty() && QFileInfo(localPath(path)).isDir(); }

// Usable means that files can be created in it, which takes write and search permission.
bool VellumUtility::FolderUsable(const QString& path) {
    return FolderExists(path) && ::access(QFile::encodeName(localPath(path)).constData(), W_OK | X_OK) == 0;
}

void VellumUtility::CreateFolderPath(const QString& path) {
    // mkpath creates missing parents as well and succeeds for a folder that already exists.
    if (!QDir().mkpath(localPath(path)))
        throw platform::Error(err::CannotCreateFolder, QStringLiteral("Vellumkit.VellumUtility"),
                              QStringLiteral("Cannot create the folder: %1").arg(path));
}

QString VellumUtility::QtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (QString p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            // Parentheses enclose the pattern list in Qt's form, so none may remain inside a
            // pattern.
            p.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
            p = p.trimmed();
            if (p.isEmpty()) continue;
            if (!patterns.contains(p)) patterns << p;
            // The upper-case form is added for file systems that tell case apart; the test keeps
            // "*.*" from appearing twice.
            if (!patterns.contains(p.toUpper())) patterns << p.toUpper();
        }
        QString description = parts[i];
        // Both values go into one arg call, so a "%2" inside the description is not taken for a
        // placeholder.
        out << QStringLiteral("%1 (%2)").arg(description.trimmed(), patterns.join(QLatin1Char(' ')));
    }
    return out.join(QStringLiteral(";;"));
}

QString VellumUtility::OpenFileDialog(QWidget* owner, const QString& folder, const QString& fileName,
                                      const QString& title, const QString& filter, bool* cancelled) {
    return fileDialog(false, owner, folder, fileName, title, filter, cancelled);
}

QString VellumUtility::OpenOrNewFileDialog(QWidget* owner, const QString& folder, const QString& fileName,
                                           const QString& title, const QString& filter, bool* cancelled) {
    // The last argument lets the user enter the name of a file that does not exist yet.
    return fileDialog(false, owner, folder, fileName, title, filter, cancelled, true);
}

QString VellumUtility::SaveFileDialog(QWidget* owner, const QString& folder, const QString& proposedName,
                                      const QString& title, const QString& filter, bool* cancelled) {
    return fileDialog(true, owner, folder, proposedName, title, filter, cancelled);
}

void VellumUtility::HourglassOn() { platform::ui::HourglassOn(); }

void VellumUtility::HourglassOff() { platform::ui::HourglassOff(); }

bool VellumUtility::SelectComboItem(QComboBox* combo, const QString& text) {
    if (!combo) return false;
    // The exact pass covers the whole list before case is ignored: for "abc" in a list of "ABC"
    // and "abc", the second item is selected.
    for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive})
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemText(i).compare(text, cs) == 0) {
                combo->setCurrentIndex(i);
                return true;
            }
    return false;
}

// Leaves a window alone when enough of it shows on some screen, otherwise shrinks it to fit and
// centres it. It uses the window's current geometry, so size and position must be set before the
// call.
void VellumUtility::PrepareForm(QWidget* window) {
    if (!window) return;
    if (!QApplication::windowIcon().isNull()) window->setWindowIcon(QApplication::windowIcon());
    const QRect frame = window->frameGeometry();
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect shown = s->availableGeometry().intersected(frame);
        // The visible part must lie on a single screen; pieces on two screens are not added up.
        if (shown.width() >= 100 && shown.height() >= 30) return;
    }
    const QWidget* parent = window->parentWidget();
    // The parent's screen comes first, so a dialog appears on the same one as its owner.
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    QSize size = window->size().boundedTo(area.size());
    window->resize(size);
    window->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

// Removes just these four characters at the ends; other white space, such as a no-break space,
// stays, unlike with QString::trimmed.
QString VellumUtility::TrimText(const QString& text, int, int) {
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    qsizetype from = 0, to = text.size();
    while (from < to && blank(text[from])) ++from;
    while (to > from && blank(text[to - 1])) --to;
    return text.mid(from, to - from);
}

bool VellumUtility::OpenURL(const QString& address, QWidget*) {
    const QString text = address.trimmed();
    if (text.isEmpty()) return false;
    const QUrl url(text);
    // A one-letter scheme is a drive letter: "C:\a.txt" parses with the scheme "c" and must be
    // handled as a path.
    if (!url.scheme().isEmpty() && url.scheme().size() > 1) return platform::Shell::Open(url);
    const QString path = localPath(text);
    // A missing file is refused here, before the shell is asked. The path is then made absolute,
    // because a file URL has no current folder to start from.
    if (!QFileInfo::exists(path)) return false;
    return platform::Shell::Open(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool VellumUtility::ShowHTMLHelpFile(const QString& helpFile, QWidget* owner, const QString& keyword) {
    return ShowHelpFile(0, helpFile, owner, platform::Help::kKey, keyword);
}

// The numbers follow ShellExecute, where a value above 32 means success and 2 a missing file; any
// failure is reported as 2.
int VellumUtility::ShellOpen(const QString& target, QWidget* owner, int) { return OpenURL(target, owner) ? 33 : 2; }

bool VellumUtility::ShowHelpFile(int context, const QString& helpFile, QWidget* owner, int command,
                                 const QString& key) {
    return platform::Help::ShowHelpFile(context, localPath(helpFile), owner, command, key);
}

// The branch decides the source: class keys are looked up in the type library registry, machine
// keys in the machine configuration, and other branches give false.
bool VellumUtility::QueryRegistryValue(RegistryBranch branch, const QString& key, const QString& name,
                                       QString& value) {
    if (branch == HKEY_CLASSES_ROOT) {
        // The registered type libraries (the per-user registry file); their keys carry only
        // default values.
        if (!name.isEmpty()) return false;
        // value is written only after a hit, so in this branch a caller's preset default survives
        // a miss.
        const std::optional<QString> found = typelib::TypeLibRegistry::Current()->QueryDefaultValue(key);
        if (!found) return false;
        value = *found;
        return true;
    }
    if (branch != HKEY_LOCAL_MACHINE) return false;
    return platform::settings::MachineConfig::QueryValue(key, name, value);
}

// An empty list takes the value without a leading separator. An empty value is still added to a
// filled list: "a" becomes "a;", which counts as two fields.
QString VellumUtility::AppendField(const QString& list, const QString& value, const QString& sep) {
    return list.isEmpty() ? value : list + sep + value;
}

QString VellumUtility::TrimAtNull(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text : text.left(nul);
}

// The colour is first resolved against the application's palette. Each part is padded to two
// digits, so red 255, green 128, blue 0 gives "#FF8000".
QString VellumUtility::ColorToHex(std::uint32_t colour) {
    const QColor c = platform::ui::oleToQColor(colour, QGuiApplication::palette());
    return QStringLiteral("#%1%2%3")
        .arg(c.red(), 2, 16, QLatin1Char('0'))
        .arg(c.green(), 2, 16, QLatin1Char('0'))
        .arg(c.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

std::uint32_t VellumUtility::ContrastColor(std::uint32_t colour) {
    const QColor c = platform::ui::oleToQColor(colour, QGuiApplication::palette());
    // Weighted brightness from 0 to 255, as the eye finds green brighter than red or blue. Pure
    // green gives 149, so black text; pure red gives 76, so white.
    return (299 * c.red() + 587 * c.green() + 114 * c.blue()) / 1000 >= 128 ? 0u : 0xFFFFFFu;
}

void VellumUtility::EnableTextBox(QLineEdit* box) {
    if (!box) return;
    box->setEnabled(true);
    // Replaces any style sheet the box had, including the one DisableTextBox sets, so the two
    // methods undo each other's background.
    box->setStyleSheet(QStringLiteral("background-color: palette(base);"));
}

void VellumUtility::DisableTextBox(QLineEdit* box) {
    if (!box) return;
    box->setEnabled(false);
    box->setStyleSheet(QStringLiteral("background-color: palette(button);"));
}

}  // namespace vellumkit
