/*
 * Shows a text in a window of its own, coloured through a link to the program-wide syntax manager.
 * ZoomDocument stores the text and the highlight range, then shows the window. Form_Load links the
 * editor and sets the wrap button, and showEvent queues the first fill. After that the wrap button
 * and every resize go through UpdateDocumentContent, which starts from the stored text again, so
 * wrapping never piles up. The link made in the load is undone in closeEvent.
 */
#include "codeeditor/frmDocumentZoom.h"

#include "codeeditor/WordWrap.h"
#include "codeeditor/syntax/EditorObjects.h"
#include "codeeditor/syntax/classSyntaxManager.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "platform/ui/Error.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/modShared.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QToolBar>
#include <exception>
#include <limits>

using platform::ui::Twips;

namespace codeeditor {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
// The colour value keeps red in its lowest byte, so 255 is pure red.
constexpr int kRed = 255;

IQuilltext faceOf(quilltext::CQuilltextCtrl* editor) { return IQuilltext(editor->dispatch()); }

}  // namespace

frmDocumentZoom::frmDocumentZoom(QWidget* owner, quilltext::CQuilltextCtrl* txtCode, bool bWordWrap)
    : Form(owner), m_txtCode(txtCode), m_documentWrap(bWordWrap) {
    setObjectName(QStringLiteral("frmDocumentZoom"));
    setWindowTitle(QStringLiteral("Zoom Document"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    // The window deletes itself once closed, so the pointer ZoomDocument returns must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    Twips::setGeometryTwips(this, 5445, 5445, 7065, 6195);

    tlbZoom = new QToolBar(this);
    tlbZoom->setObjectName(QStringLiteral("tlbZoom"));
    Twips::setGeometryTwips(tlbZoom, 15, 75, 435, 330);
    butWordWrap = tlbZoom->addAction(QIcon(QStringLiteral(":/icons/wordwrap.svg")), QString());
    butWordWrap->setObjectName(QStringLiteral("wordwrap"));
    butWordWrap->setToolTip(QStringLiteral("Toggle Word Wrap"));
    butWordWrap->setCheckable(true);
    // The signal triggered follows the user's click, not setChecked, so the button can be preset
    // in Form_Load without filling the editor too early.
    connect(butWordWrap, &QAction::triggered, this, [this] { UpdateDocumentContent(); });

    labLineNumber = new QLabel(QStringLiteral("Line number"), this);
    labLineNumber->setObjectName(QStringLiteral("labLineNumber"));
    Twips::setGeometryTwips(labLineNumber, 495, 150, 900, 195);
    labLineNumber->adjustSize();

    txtLineNumber = new QLineEdit(this);
    txtLineNumber->setObjectName(QStringLiteral("txtLineNumber"));
    txtLineNumber->setAlignment(Qt::AlignRight);
    Twips::setGeometryTwips(txtLineNumber, 1455, 105, 825, 285);
    // The box stands after the label as the label's text is wide in the desktop's font.
    const int labelEnd = labLineNumber->geometry().right() + 1 + Twips::toPxX(60, this);
    if (txtLineNumber->x() < labelEnd) txtLineNumber->move(labelEnd, txtLineNumber->y());
    // Digits only, typed or pasted; Enter goes to the line and is not kept.
    txtLineNumber->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtLineNumber));
    connect(txtLineNumber, &QLineEdit::returnPressed, this, [this] { GoToLine(); });

    txtDocumentContent = new quilltext::CQuilltextCtrl(this);
    txtDocumentContent->setObjectName(QStringLiteral("txtDocumentContent"));
    txtDocumentContent->setLocked(true);
    txtDocumentContent->setLockColor(kWhite);
    Twips::setGeometryTwips(txtDocumentContent, 0, 465, 7065, 5000);
    connect(txtDocumentContent, &quilltext::CQuilltextCtrl::CursorMove, this, [this] { showLine(); });

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->addWidget(new QLabel(QStringLiteral("Line "), StatusBar1));
    panLine = new QLabel(StatusBar1);
    panLine->setObjectName(QStringLiteral("line"));
    StatusBar1->addWidget(panLine, 1);
}

frmDocumentZoom* frmDocumentZoom::ZoomDocument(const QString& sText, const QString& sFile, bool bHighLight, int lStart,
                                               int lLen, bool bOnTop, QWidget* objForm,
                                               quilltext::CQuilltextCtrl* txtCode, bool bWordWrap) {
    auto* zoom = new frmDocumentZoom(bOnTop ? objForm : nullptr, txtCode, bWordWrap);
    // Set before the load, which reads them.
    zoom->sZoomText = sText;
    zoom->bZoomHighlight = bHighLight;
    zoom->lZoomStart = lStart;
    zoom->lZoomLength = lLen;
    zoom->setWindowTitle(zoom->windowTitle() + QStringLiteral(" - ") + sFile);
    zoom->show();
    return zoom;
}

// Any failure here is shown to the user and ends the window. The close is queued, so it runs after
// the load has returned and not in the middle of it.
void frmDocumentZoom::Form_Load() {
    try {
        vellumkit::VellumUtility::PrepareForm(this);
        txtDocumentContent->setTabArrows(false);
        if (m_txtCode) txtDocumentContent->UseSpansFrom(m_txtCode);
        classSyntaxManager::Global().AddLinkedEditor(faceOf(txtDocumentContent));
        // Raised only once the link is made, so a load that fails earlier leaves closeEvent
        // nothing to remove.
        m_linked = true;
        txtDocumentContent->setText(QString());
        txtDocumentContent->setLockColor(kWhite);
        // In highlight mode the positions count characters of the unwrapped text.
        if (bZoomHighlight) {
            butWordWrap->setChecked(false);
            butWordWrap->setEnabled(false);
        } else {
            butWordWrap->setChecked(m_documentWrap);
        }
    } catch (...) {
        modShared::ShowErrorBox(platform::errorFromException(std::current_exception()).description());
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

// Each show before the first fill queues a call. The test is repeated inside the queued call, so a
// second one finds the editor filled and does nothing.
void frmDocumentZoom::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    if (bZoomActivated) return;
    // The first activation fills the editor once the window's pending events have run.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (bZoomActivated) return;
            QApplication::processEvents();
            UpdateDocumentContent();
            // Set after the fill: resizes that come while the window is still opening only lay out
            // the controls and do not wrap the text to a passing width.
            bZoomActivated = true;
        },
        Qt::QueuedConnection);
}

void frmDocumentZoom::UpdateDocumentContent() {
    QString text = sZoomText;
    if (butWordWrap->isChecked()) {
        // The editor counts its visible characters as it paints its new size.
        txtDocumentContent->viewport()->repaint();
        // WordWrap lowers this by 2, so 80 visible characters give pieces of at most 78.
        int width = txtDocumentContent->GetNumVisibleChars();
        text = WordWrap(sZoomText, width, false);
    }
    txtDocumentContent->setText(text);
    // The range is marked after setText, as its positions refer to the text just put in.
    if (bZoomHighlight) txtDocumentContent->Highlight(lZoomStart, lZoomLength, kRed);
}

// The editor takes the full width and the height left between the tool row and the status bar,
// never less than 0 in a very low window.
void frmDocumentZoom::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    const int statusHeight = Twips::toPxY(270, this);
    StatusBar1->setGeometry(0, height() - statusHeight, width(), statusHeight);
    txtDocumentContent->setGeometry(txtDocumentContent->x(), txtDocumentContent->y(), width(),
                                    std::max(0, height() - statusHeight - Twips::toPxY(500, this)));
    if (!bZoomActivated) return;
    try {
        // The refill replaces the whole text, so the caret's offset is read before it and set
        // again after it.
        const int caret = txtDocumentContent->SelStart();
        UpdateDocumentContent();
        txtDocumentContent->setSelStart(caret);
    } catch (...) {
    }
}

void frmDocumentZoom::GoToLine() {
    QString typed = txtLineNumber->text();
    if (typed.isEmpty()) return;
    while (typed.startsWith(QLatin1Char('0'))) typed.remove(0, 1);
    const int lines = txtDocumentContent->buffer().count();
    bool ok = true;
    const qlonglong number = typed.isEmpty() ? 0 : typed.size() > 10 ? -1 : typed.toLongLong(&ok);
    const int line = !ok || number < 0 || number > lines ? lines : number < 1 ? 1 : int(number);
    txtDocumentContent->setSelStart(txtDocumentContent->GetLinePosition(line));
    showLine();
    txtDocumentContent->setFocus();
}

void frmDocumentZoom::showLine() { panLine->setText(QString::number(txtDocumentContent->GetCursorLine())); }

void frmDocumentZoom::closeEvent(QCloseEvent* event) {
    // The link goes while the editor still exists. Clearing the flag keeps a second close event
    // from removing it twice.
    if (m_linked) classSyntaxManager::Global().RemoveLinkedEditor(faceOf(txtDocumentContent));
    m_linked = false;
    Form::closeEvent(event);
}

}  // namespace codeeditor
