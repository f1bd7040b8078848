#pragma once
// Completion of template-script tags at the caret of the code editor: the keyword at the
// caret gets its attributes as empty values and the tag its end delimiter; five keyword
// families ask through a pop-up which form of the tag is meant; any other word is taken as a
// component or template whose parameters are written instead.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace quilltext {
class CQuilltextCtrl;
}
namespace mainwindow {
class ICodeEditorHost;
}

namespace codeeditor {

class CodeHints;

class CodeCompletion {
public:
    // What a keyword completes with: its attributes, a pop-up asking which form is meant, or
    // only the end of the tag.
    struct Entry {
        enum Kind { Attributes, Popup, CloseOnly };
        Kind kind = Attributes;
        QStringList attributes;
        QString popup;
    };
    // An item of a pop-up: its tool, the pop-up it sits in, its number for the handler and the
    // attributes it writes.
    struct PopupItem {
        QString tool;
        QString popup;
        int number;
        QStringList attributes;
    };

    CodeCompletion(mainwindow::ICodeEditorHost& host, CodeHints& hints);

    // Edit > Complete Code: only on a template, publication script or component with the
    // code tab showing.
    void EditCompleteCode();
    void CompleteCode(quilltext::CQuilltextCtrl& editor);

    // The four pop-ups' item handlers (the number of the item in its pop-up).
    void IfCompletion(int n);
    void IfEmptyCompletion(int n);
    void GetSetCompletionAttributes(int n);
    void GetSaveDataCompletionAttributes(int n);

    // For every name a blank, the name, "=" and two double quotes; lCaretOffset is the first
    // name's length plus 3 (0 for no names).
    static QString MakeAttribute(int& lCaretOffset, const QStringList& asNames);
    // The completion of a keyword (any case); none for a word that is no keyword.
    static std::optional<Entry> Lookup(const QString& sWord);
    static const std::vector<PopupItem>& PopupItems();

    // The pending completion the last item handler left.
    const QString& sCompletionText() const { return m_sCompletionText; }
    int lCompletionCaretOffset() const { return m_lCompletionCaretOffset; }

private:
    void choose(const QString& sPopup, int n);
    QString popupCompletion(const QString& sPopup, int& lCaretOffset);

    mainwindow::ICodeEditorHost& m_host;
    CodeHints& m_hints;
    QString m_sCompletionText;
    int m_lCompletionCaretOffset = 0;
};

}  // namespace codeeditor
