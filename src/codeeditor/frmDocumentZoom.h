#pragma once
// The document zoom window: a text, usually a published document, in a resizable window of
// its own with a read-only editor coloured by the code editor's spans, an optional word wrap
// that follows the window's width, a box to go to a line and the caret's line in the status
// bar. In highlight mode (an XML or XSL parse error) the faulty range is marked and the text is
// never wrapped, so the range's positions keep matching. Every call opens a new window.
#include "platform/ui/Form.h"

#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QStatusBar;
class QToolBar;
namespace quilltext {
class CQuilltextCtrl;
}

namespace codeeditor {

class frmDocumentZoom : public platform::ui::Form {
    Q_OBJECT
public:
    // Opens a window on sText, "Zoom Document - " and sFile its caption, modeless; owned by
    // objForm with bOnTop, otherwise unowned. txtCode lends the window its spans; bWordWrap is
    // the word-wrap state of the document view it was opened from.
    static frmDocumentZoom* ZoomDocument(const QString& sText, const QString& sFile, bool bHighLight, int lStart,
                                         int lLen, bool bOnTop, QWidget* objForm, quilltext::CQuilltextCtrl* txtCode,
                                         bool bWordWrap);

    // Fills the editor from the text handed over, wrapped to the visible width when the
    // word-wrap button is down, with the highlight.
    void UpdateDocumentContent();
    // The line box's Enter: the caret to the start of the typed line; a number past the last
    // line, or too long for a number, means the last line, 0 the first.
    void GoToLine();
    // The first activation has filled the editor.
    bool activated() const { return bZoomActivated; }

    QToolBar* tlbZoom;
    QAction* butWordWrap;
    QLabel* labLineNumber;
    QLineEdit* txtLineNumber;
    quilltext::CQuilltextCtrl* txtDocumentContent;
    QStatusBar* StatusBar1;
    QLabel* panLine;

protected:
    void Form_Load() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    frmDocumentZoom(QWidget* owner, quilltext::CQuilltextCtrl* txtCode, bool bWordWrap);
    void showLine();

    quilltext::CQuilltextCtrl* m_txtCode;
    bool m_documentWrap;
    QString sZoomText;
    bool bZoomHighlight = false;
    int lZoomStart = 0;
    int lZoomLength = 0;
    bool bZoomActivated = false;
    bool m_linked = false;
};

}  // namespace codeeditor
