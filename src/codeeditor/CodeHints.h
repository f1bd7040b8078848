#pragma once
// Help while writing template script in the code editor: the required parameters of the
// component or template named at the caret written as empty attributes, the help topic of a
// template-script keyword, the HTML reference at a word, and following the hyperlinked
// keyword at the caret.
#include <QString>
#include <functional>
#include <optional>

namespace quilltext {
class CQuilltextCtrl;
}
namespace mainwindow {
class ICodeEditorHost;
}

namespace codeeditor {

class CodeHints {
public:
    // Opens a help file of the program folder ("lumivarde.hlp", "htmlhelp2.hlp") with a help
    // command (1 a context number, 257 the index at a key).
    using HelpOpener = std::function<void(const QString& sHelpFile, int iCommand, int lContext, const QString& sKey)>;
    static constexpr int kHelpContext = 1;
    static constexpr int kHelpKey = 257;

    explicit CodeHints(mainwindow::ICodeEditorHost& host);

    // bAfterDrop: the caret goes after what was written and a line break ends the text;
    // otherwise the caret goes into the first empty value. bExtendWord: the word runs on to
    // the right of the caret.
    void ShowParameters(quilltext::CQuilltextCtrl& editor, bool bAfterDrop, bool bExtendWord);
    // bNoKeywordSearch: a word that is no keyword opens nothing (else the index at it).
    void ShowKeywordHelp(const QString& sWord, bool bNoKeywordSearch);
    // The word comes back upper-cased.
    void ShowHTMLHelp(QString& sWord);
    void GoToCodeDefinition();

    // The help context of a template-script keyword (any case); none for another word.
    static std::optional<int> KeywordHelpContext(const QString& sWord);

    // Tests record what would open; an empty opener restores the program's help.
    void setHelpOpenerForTests(HelpOpener opener);

private:
    void openHelp(const QString& sHelpFile, int iCommand, int lContext, const QString& sKey);

    mainwindow::ICodeEditorHost& m_host;
    HelpOpener m_helpOpener;
};

}  // namespace codeeditor
