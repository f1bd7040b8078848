// The document zoom window in the main window as the program makes it: highlight mode marks
// the range and keeps the text unwrapped, word wrap follows the window's width, the line box
// goes to a line (a number past the end or too long for a number to the last, 0 to the
// first), and releasing the zoom documents closes every window, each leaving the syntax
// manager's linked editors.
#include "SyntaxProgramFixture.h"
#include "codeeditor/frmDocumentZoom.h"
#include "codeeditor/syntax/classSyntaxManager.h"
#include "editorcontrol/CEditorStyles.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "editorcontrol/TextBuffer.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using codeeditor::frmDocumentZoom;

namespace {

class DocumentZoom : public lvtest::SyntaxProgramFixture {
protected:
    void SetUp() override {
        SyntaxProgramFixture::SetUp();
        ASSERT_TRUE(start(project));
    }
    void TearDown() override {
        for (const auto& zoom : opened)
            if (zoom) zoom->close();
        SyntaxProgramFixture::TearDown();
    }
    frmDocumentZoom* open(const QString& text, bool highlight, int start, int length, bool wrap) {
        frmDocumentZoom* zoom = frmDocumentZoom::ZoomDocument(text, "page.html", highlight, start, length, highlight,
                                                              window, window->txtCode, wrap);
        opened << zoom;
        EXPECT_TRUE(QTest::qWaitFor([&] { return zoom->activated(); }));
        return zoom;
    }
    static QStringList linesOf(const frmDocumentZoom& zoom) {
        return zoom.txtDocumentContent->Text().split(QStringLiteral("\r\n"));
    }
    static qsizetype longest(const QStringList& lines) {
        qsizetype n = 0;
        for (const QString& line : lines) n = std::max(n, line.size());
        return n;
    }
    std::size_t linkedEditors() const { return classSyntaxManager::Global().dicLinkedEditors.size(); }

    QList<QPointer<frmDocumentZoom>> opened;
};

QString longWords(int words) {
    QStringList list;
    for (int i = 0; i < words; ++i) list << QStringLiteral("word%1").arg(i);
    return list.join(QLatin1Char(' '));
}

}  // namespace

TEST_F(DocumentZoom, HighlightModeMarksTheRangeInRedAndNeverWraps) {
    QStringList lines;
    for (int i = 0; i < 300; ++i) lines << QStringLiteral("<row n=\"%1\"/> ").arg(i) + longWords(30);
    const QString text = lines.join(QStringLiteral("\r\n"));
    const int start = int(text.indexOf(QStringLiteral("<row n=\"250\"")));
    frmDocumentZoom* zoom = open(text, true, start, 4, false);
    EXPECT_EQ(zoom->windowTitle(), "Zoom Document - page.html");
    EXPECT_EQ(zoom->parentWidget(), static_cast<QWidget*>(window.data()));
    EXPECT_FALSE(zoom->butWordWrap->isEnabled());
    EXPECT_FALSE(zoom->butWordWrap->isChecked());
    EXPECT_TRUE(zoom->txtDocumentContent->Locked());
    EXPECT_EQ(zoom->txtDocumentContent->Text(), text);
    EXPECT_EQ(zoom->txtDocumentContent->styles().highlightColor(), 255u);
    EXPECT_GT(zoom->txtDocumentContent->firstVisibleLine(), 200);
    // Unowned outside highlight mode.
    EXPECT_EQ(open("x", false, 0, 0, false)->parentWidget(), nullptr);
}

TEST_F(DocumentZoom, WordWrapFollowsTheWindowsWidthAndTheButtonBringsBackTheLines) {
    const QString text = longWords(200) + QStringLiteral("\r\nshort");
    frmDocumentZoom* zoom = open(text, false, 0, 0, true);
    EXPECT_TRUE(zoom->butWordWrap->isEnabled());
    ASSERT_TRUE(zoom->butWordWrap->isChecked());  // as the document view's button
    const int wide = zoom->txtDocumentContent->GetNumVisibleChars();
    ASSERT_GT(wide, 10);
    EXPECT_GT(linesOf(*zoom).size(), 3);
    EXPECT_LE(longest(linesOf(*zoom)), wide - 2);
    // Narrower: the text is wrapped again to the new width, the caret's number kept.
    zoom->txtDocumentContent->setSelStart(30);
    zoom->resize(zoom->width() / 2, zoom->height());
    const int narrow = zoom->txtDocumentContent->GetNumVisibleChars();
    ASSERT_LT(narrow, wide);
    EXPECT_LE(longest(linesOf(*zoom)), narrow - 2);
    EXPECT_GT(longest(linesOf(*zoom)), narrow - 12);
    EXPECT_EQ(zoom->txtDocumentContent->SelStart(), 30);
    // The button off: the text as handed over, caret at the start.
    zoom->butWordWrap->trigger();
    EXPECT_EQ(zoom->txtDocumentContent->Text(), text);
    EXPECT_EQ(zoom->txtDocumentContent->SelStart(), 0);
    // Opened while the document view does not wrap.
    EXPECT_FALSE(open(text, false, 0, 0, false)->butWordWrap->isChecked());
}

TEST_F(DocumentZoom, TheLineBoxGoesToTheLineTypedAndClampsWhatLiesOutside) {
    QStringList lines;
    for (int i = 1; i <= 40; ++i) lines << QStringLiteral("line %1").arg(i);
    frmDocumentZoom* zoom = open(lines.join(QStringLiteral("\r\n")), false, 0, 0, false);
    struct Case {
        const char* typed;
        int line;
    };
    const Case cases[] = {{"7", 7},   {"40", 40},  {"41", 40}, {"999999", 40}, {"99999999999999999999999", 40},
                          {"0", 1},   {"000", 1}, {"0000000000007", 7},  {"1", 1},   {"a2b", 2}};
    for (const Case& c : cases) {
        zoom->txtDocumentContent->setSelStart(zoom->txtDocumentContent->GetLinePosition(20));
        zoom->txtLineNumber->clear();
        // Only digits are taken.
        QTest::keyClicks(zoom->txtLineNumber, QLatin1String(c.typed));
        QTest::keyClick(zoom->txtLineNumber, Qt::Key_Return);
        EXPECT_EQ(zoom->txtDocumentContent->GetCursorLine(), c.line) << c.typed;
        EXPECT_EQ(zoom->txtDocumentContent->SelStart(), zoom->txtDocumentContent->GetLinePosition(c.line)) << c.typed;
        EXPECT_EQ(zoom->panLine->text(), QString::number(c.line)) << c.typed;
    }
    // Enter in an empty box does nothing.
    zoom->txtDocumentContent->setSelStart(zoom->txtDocumentContent->GetLinePosition(5));
    zoom->txtLineNumber->clear();
    QTest::keyClick(zoom->txtLineNumber, Qt::Key_Return);
    EXPECT_EQ(zoom->txtDocumentContent->GetCursorLine(), 5);
    EXPECT_TRUE(zoom->txtLineNumber->text().isEmpty());
}

// The label stands whole before the line box, however wide the desktop's font makes its text.
TEST_F(DocumentZoom, TheLineNumberLabelIsNotCoveredByTheBox) {
    const QFont desktop = QApplication::font();
    for (const int pixels : {0, 13, 18, 24}) {
        QFont font = desktop;
        if (pixels > 0) font.setPixelSize(pixels);
        QApplication::setFont(font);
        frmDocumentZoom* zoom = open(QStringLiteral("text"), false, 0, 0, false);
        const QRect label = zoom->labLineNumber->geometry();
        EXPECT_GE(label.width(), zoom->labLineNumber->fontMetrics().horizontalAdvance(QStringLiteral("Line number")))
            << pixels;
        EXPECT_LT(label.right(), zoom->txtLineNumber->geometry().left()) << pixels;
        zoom->close();
    }
    QApplication::setFont(desktop);
}

TEST_F(DocumentZoom, ReleasingTheZoomDocumentsClosesEveryWindowAndItsLinkedEditor) {
    const std::size_t before = linkedEditors();
    mainwindow::ISyntaxModule* module = window->syntaxModuleSeam();
    ASSERT_NE(module, nullptr);
    module->ZoomDocument("first", "one.html", false, 0, 0, false, nullptr, false);
    module->ZoomDocument("<a>second</b>", "[XML/XSL Data]", true, 3, 6, true, window, false);
    QList<QPointer<frmDocumentZoom>> zooms;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* zoom = qobject_cast<frmDocumentZoom*>(w); zoom && zoom->isVisible()) zooms << zoom;
    ASSERT_EQ(zooms.size(), 2);
    EXPECT_EQ(linkedEditors(), before + 2);
    // Linked, a window's editor takes the code editor's formats and spans.
    EXPECT_EQ(zooms[0]->txtDocumentContent->styles().spanCount(), window->txtCode->styles().spanCount());
    module->ReleaseZoomDocuments();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(zooms[0]);
    EXPECT_FALSE(zooms[1]);
    EXPECT_EQ(linkedEditors(), before);
    EXPECT_TRUE(window->isVisible());
}
