#pragma once
// The utility library's global object: fields of delimited texts, file tests, file dialogs,
// window preparation, the busy cursor, opening addresses and help, the machine-wide key.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <cstdint>

class QComboBox;
class QWidget;
class QLineEdit;

namespace vellumkit {
class VellumFileName;
}

namespace vellumkit {

class VellumUtility {
public:
    enum RegistryBranch { HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE };

    // Part n (from 1) of text cut at every sep (empty parts kept); "" outside the parts.
    static QString Field(const QString& text, int n, const QString& sep);
    // The list with value appended after sep; an empty list gives the value alone.
    static QString AppendField(const QString& list, const QString& value, const QString& sep);
    // The text up to its first NUL character.
    static QString TrimAtNull(const QString& text);
    // "#RRGGBB" of a colour value (red in the low byte); a system colour through the
    // application's palette.
    static QString ColorToHex(std::uint32_t colour);
    // Black (0) on a light colour, white (&HFFFFFF) on a dark one.
    static std::uint32_t ContrastColor(std::uint32_t colour);
    // A text box the user may type into, on the window background; or a disabled one on the
    // button face.
    static void EnableTextBox(QLineEdit* box);
    static void DisableTextBox(QLineEdit* box);
    // The number of parts; "" gives 0.
    static int FieldCount(const QString& text, const QString& sep);
    // The text without part n and the separator that went with it; the text unchanged when
    // there is no part n.
    static QString RemoveField(const QString& text, int n, const QString& sep);
    // The text without the blanks, tabs and line breaks at either end, as a comment body
    // takes it; the two counters are passed as 0.
    static QString TrimText(const QString& text, int lLeft, int lRight);
    // The smallest of the numbers (0 for none).
    static double Min(std::initializer_list<double> numbers);

    // The text in upper case character by character, each character keeping its length, so
    // that a position in one is the same position in the other ("ß" stays, "ı" is "I").
    // Every comparison that ignores case compares these forms.
    static QString UpperCaseText(const QString& text);
    // Every occurrence of find, left to right without overlapping, replaced by repl; count
    // receives their number. ignoreCase compares the upper-case forms. An empty find leaves
    // the text alone and counts 0.
    static QString ReplaceText(const QString& text, const QString& find, const QString& repl, bool ignoreCase,
                               int& count);
    // The form in which a search text is held: a selection up to its first line break.
    static QString SearchTextFromSelection(const QString& text);
    // A proposal for a search text: the same, without NUL characters.
    static QString PrepareSearchText(const QString& text);
    // The place (from 1) of the first entry equal to text, 0 when none is.
    static int FindInArray(const QStringList& entries, const QString& text, bool matchCase);

    // Replaces the file's content with data: written to a temporary file beside it and
    // renamed over it, so a failed write leaves the old file. Failure 75.
    static void WriteFile(const VellumFileName& file, const QByteArray& data);

    static bool FileExists(const QString& path);
    // Writes the bytes as the whole file, replacing it; failure 75 with the system's reason.
    static void WriteBinaryFile(const QString& path, const QByteArray& bytes);
    static bool FolderExists(const QString& path);
    // The folder exists and files can be created in it.
    static bool FolderUsable(const QString& path);
    // Creates the folder with its missing parents; failure 61200.
    static void CreateFolderPath(const QString& path);

    // The chosen full path, or "" with cancelled set. filter: "Desc|patterns|Desc|patterns".
    static QString OpenFileDialog(QWidget* owner, const QString& folder, const QString& fileName, const QString& title,
                                  const QString& filter, bool* cancelled = nullptr);
    // The same dialog, which also takes the name of a file not there yet.
    static QString OpenOrNewFileDialog(QWidget* owner, const QString& folder, const QString& fileName,
                                       const QString& title, const QString& filter, bool* cancelled = nullptr);
    // Asks before overwriting.
    static QString SaveFileDialog(QWidget* owner, const QString& folder, const QString& proposedName,
                                  const QString& title, const QString& filter, bool* cancelled = nullptr);
    // "Desc (p1 p2);;..." of a "Desc|p1;p2|..." filter; each pattern also in upper case.
    static QString QtFilter(const QString& filter);

    static void HourglassOn();
    static void HourglassOff();
    // At every window's load: the application icon, and a window that shows less than
    // 100 x 30 pixels on every screen is centred on its parent's screen and shrunk to fit.
    static void PrepareForm(QWidget* window);
    // Selects the first entry of the combo box equal to the text (exactly, else ignoring
    // case); false, and the selection unchanged, when none is.
    static bool SelectComboItem(QComboBox* combo, const QString& text);

    // True when the desktop took it: http, https, ftp, mailto, local files and folders.
    static bool OpenURL(const QString& address, QWidget* owner = nullptr);
    static bool ShowHelpFile(int context, const QString& helpFile, QWidget* owner, int command, const QString& key);
    // An HTML help file opened at the keyword's page (its index when the keyword has none).
    static bool ShowHTMLHelpFile(const QString& helpFile, QWidget* owner, const QString& keyword);
    // The desktop's open action on a document or address: 33 when it was taken, 2 when not
    // (below 32 is failure). Nothing is ever started as a command line.
    static int ShellOpen(const QString& target, QWidget* owner, int showMode);
    // The machine-wide branch only; other branches answer False.
    static bool QueryRegistryValue(RegistryBranch branch, const QString& key, const QString& name, QString& value);
};

}  // namespace vellumkit
