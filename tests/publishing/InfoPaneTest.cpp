// The info pane offscreen: its tabs and buttons, opening and closing through the window's
// hooks, the refusal in a small window, the document view with its size limits, word wrap
// and the line-number box.
#include "PublishingFixture.h"

#include "editorcontrol/CQuilltextCtrl.h"
#include "publishing/DocumentRendering.h"
#include "publishing/InfoPane.h"
#include "publishing/MessagePane.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

using namespace lvtest;
using publishing::DocumentRendering;

namespace {

// Builds a document tag: path, NUL, then the text. The total covers all three, so with the 15
// characters of the path tagOf(20000) holds 19984 characters of fill. A total below 16 would leave
// a negative count.
QString tagOf(qsizetype total, QChar fill = 'x') {
    const QString path = "/site/page.html";
    return path + QChar(0) + QString(total - path.size() - 1, fill);
}

struct PaneFixture : PublishingFixture {
    // The four widgets are declared before the pane that takes their addresses, so they exist when
    // it is built and are destroyed after it.
    QTabWidget tabDebugInfo;
    QToolBar tlbDebugPane;
    QComboBox cmbPublishLogs;
    QToolBar tlbPublishLogs;
    publishing::InfoPane info{{&tabDebugInfo, &tlbDebugPane, &cmbPublishLogs, &tlbPublishLogs}, menus};
    // Read by the innerHeight hook at each call, so a test can shrink the window after the fixture
    // is built. 6000 is enough for the pane to open.
    int height = 6000;
    // Names of the window hooks in the order the pane calls them.
    QStringList band;
    PaneFixture() {
        // The order of the two actions counts, because the tests reach them by index: 0 is remove,
        // 1 is refresh.
        tlbPublishLogs.addAction("remove")->setObjectName("remove");
        tlbPublishLogs.addAction("refresh")->setObjectName("refresh");
        info.hooks.innerHeight = [this] { return height; };
        info.hooks.openBand = [this] { band << "open"; };
        info.hooks.closeBand = [this] { band << "close"; };
        info.hooks.layout = [this] { band << "layout"; };
        hub.setInfoPane(&info);
    }
};

}  // namespace

TEST(InfoPane, TabsAndButtons) {
    PaneFixture f;
    QStringList captions;
    for (int i = 0; i < f.tabDebugInfo.count(); ++i) captions << f.tabDebugInfo.tabText(i);
    EXPECT_EQ(captions, (QStringList{"Messages", "Browser", "Document Content", "Identifiers", "Output So Far", "Call Stack"}));
    // The Browser tab is present but hidden. It still takes up index 1, so Document Content stays
    // at 2 and Identifiers at 3.
    EXPECT_FALSE(f.tabDebugInfo.isTabVisible(1));
    QStringList keys;
    for (QAction* a : f.tlbDebugPane.actions()) keys << a->objectName();
    EXPECT_EQ(keys, (QStringList{"debugpane", "debug", "network", "searchresults", "collapse", "showinbrowser",
                                 "gotodefinition", "launch", "explore", "refreshsearch", "zoomrelationships"}));
    EXPECT_EQ(f.info.Button("debugpane")->toolTip(), "Close Info Pane (Ctrl-D)");
    EXPECT_FALSE(f.info.Button("network")->isEnabled());  // the relationships view comes later
    EXPECT_EQ(f.info.lvwCallStack->headerItem()->text(1), "Parameters");
    EXPECT_EQ(f.info.lvwIdentifiers->headerItem()->text(0), "Identifier");
    EXPECT_EQ(f.info.rtxtMessages->objectName(), "rtxtMessages");
}

TEST(InfoPane, OpensClosesAndIsRefusedInASmallWindow) {
    PaneFixture f;
    f.hub.ShowDebugPane();
    EXPECT_TRUE(f.info.IsOpen());
    EXPECT_EQ(f.tools->Tools("mnuViewInfoPane").State(), 1);
    EXPECT_TRUE(f.info.Button("debug")->isChecked());
    EXPECT_TRUE(f.info.Button("collapse")->isEnabled());
    EXPECT_FALSE(f.info.Button("refreshsearch")->isEnabled());
    // The band is opened before the layout is done, so that the layout can reckon with it.
    EXPECT_EQ(f.band, (QStringList{"open", "layout"}));
    // Every message of a run asks for the debug view: once it shows, nothing is laid out again.
    f.info.ShowDebug();
    f.hub.ShowDebugPane();
    EXPECT_EQ(f.band, (QStringList{"open", "layout"}));
    // The log bar's refresh only while a run works and the selector holds logs.
    EXPECT_FALSE(f.tlbPublishLogs.actions()[1]->isEnabled());

    // The pane's close button.
    f.info.Button("debugpane")->trigger();
    // Closing by the pane's own button must also reset the state of the menu tool, otherwise View
    // > Info Pane would still show as pressed.
    EXPECT_FALSE(f.info.IsOpen());
    EXPECT_EQ(f.tools->Tools("mnuViewInfoPane").State(), 0);
    EXPECT_FALSE(f.tabDebugInfo.isVisibleTo(nullptr));
    // The first two entries belong to the opening; mid(2) leaves what the closing added.
    EXPECT_EQ(f.band.mid(2), (QStringList{"close", "layout"}));

    // View > Info Pane follows its tool's state.
    f.tools->Tools("mnuViewInfoPane").setState(1);
    f.hub.ViewInfoPane();
    EXPECT_TRUE(f.info.IsOpen());
    f.tools->Tools("mnuViewInfoPane").setState(0);
    f.hub.ViewInfoPane();
    EXPECT_FALSE(f.info.IsOpen());

    // Opening is refused at 4599 and the tool's state stays 0, so the menu does not claim a pane
    // that is not there. Every opening above took place at 6000.
    f.height = 4599;
    f.hub.ShowDebugPane();
    EXPECT_FALSE(f.info.IsOpen());
    EXPECT_EQ(f.tools->Tools("mnuViewInfoPane").State(), 0);
}

TEST(InfoPane, ARunStartsOnTheMessagesWithTheLogSelectorDisabled) {
    PaneFixture f;
    // The pane starts on the Identifiers tab with a leftover row, so the switch to Messages and
    // the clearing are real changes.
    f.tabDebugInfo.setCurrentIndex(3);
    f.info.lvwIdentifiers->addTopLevelItem(new QTreeWidgetItem({"x", "1"}));
    f.info.BeginRun();
    EXPECT_EQ(f.tabDebugInfo.currentIndex(), 0);
    EXPECT_FALSE(f.cmbPublishLogs.isEnabled());
    // During a run the selector and its remove button are off and refresh is on; EndRun turns the
    // selector on and refresh off again.
    EXPECT_FALSE(f.tlbPublishLogs.actions()[0]->isEnabled());
    EXPECT_TRUE(f.tlbPublishLogs.actions()[1]->isEnabled());
    // The identifiers are emptied by the hub's call, which is checked on its own after BeginRun.
    f.hub.ClearDebugInfo(false);
    EXPECT_EQ(f.info.lvwIdentifiers->topLevelItemCount(), 0);
    f.info.EndRun();
    EXPECT_TRUE(f.cmbPublishLogs.isEnabled());
    EXPECT_FALSE(f.tlbPublishLogs.actions()[1]->isEnabled());
    // With the setting, a run opens the pane on its debug view.
    objApplicationSettings->bShowDebugPaneOnStart = true;
    const int id = f.addTemplate("Page", "p");
    f.tree.selected = "tId=" + QString::number(id);
    f.hub.ProcessStartEngine(-1, false, QString(), false);
    EXPECT_TRUE(f.info.IsOpen());
}

TEST(DocumentRendering, LargeDocumentsAreAskedOnceAndLongLinesReplaced) {
    TempHome home;
    ScopedInteraction ui;
    // The length is that of the whole tag, path and separator included, not of the text alone.
    EXPECT_EQ(DocumentRendering::MeasureTag(tagOf(20000)).length, 20000);
    struct Case {
        qsizetype total;
        bool wrap;
        bool asks;
        bool shown;
    } cases[] = {{20000, false, false, true}, {20001, false, true, true}, {20001, true, true, true}};
    for (const Case& c : cases) {
        // Lines of 100 characters.
        QString text;
        // The head is three characters long and counts towards the total, so a case of 20000 gets
        // 19997 characters of text. Every hundredth character is a line break, which keeps the
        // average line far below the limit of the long-line notice and leaves the size as the only
        // thing tested.
        const QString head = "/f" + QString(QChar(0));
        while (head.size() + text.size() < c.total) text += (text.size() % 100 == 99) ? QChar('\r') : QChar('x');
        DocumentRendering r;
        r.SetDocument(head + text);
        if (c.asks) ui->expectMessage("You are about to preview a very large document.", platform::ui::Yes);
        // The wrapping function is called only when wrap is set; its "wrapped:" prefix makes that
        // visible. The size question comes either way, at 20001 but not at 20000.
        const auto shown = r.Render(c.wrap, 80, [](const QString& t, int) { return "wrapped:" + t; });
        ASSERT_TRUE(shown) << c.total;
        EXPECT_EQ(shown->startsWith("wrapped:"), c.wrap);
        // Rendering again (a resize) asks no more.
        EXPECT_TRUE(r.Render(c.wrap, 80, {}));
    }
    // No: nothing is shown, and a resize does not ask again; a new preview asks again.
    DocumentRendering r;
    // A text made of line breaks alone has no long lines, so only the size can hold it back.
    r.SetDocument(tagOf(25000, '\r'));
    ui->expectMessage("very large document", platform::ui::No);
    EXPECT_FALSE(r.Render(false, 80, {}));
    EXPECT_FALSE(r.Render(false, 80, {}));
    // The same tag is set again: the remembered No belongs to one SetDocument, not to the content.
    r.SetDocument(tagOf(25000, '\r'));
    ui->expectMessage("very large document", platform::ui::No);
    EXPECT_FALSE(r.Render(false, 80, {}));

    // Average line length above 1000: the notice unless wrapped.
    DocumentRendering longLines;
    // Two lines of 1500 characters average well over 1000, while the tag as a whole stays far
    // below the size that raises the question.
    longLines.SetDocument("/f" + QString(QChar(0)) + QString(1500, 'y') + "\r" + QString(1500, 'y'));
    EXPECT_EQ(*longLines.Render(false, 80, {}), DocumentRendering::kLongLinesNotice);
    EXPECT_EQ(*longLines.Render(true, 80, [](const QString&, int) { return QString("w"); }), "w");
    DocumentRendering atLimit;
    // Without a NUL nothing counts as text, so the thousand characters are neither shown nor
    // measured as a long line. The result is an empty string, which differs from the missing
    // result of an object that never got a document, checked below.
    atLimit.SetDocument(QString(1000, 'z'));  // no separator: an empty text
    EXPECT_EQ(*atLimit.Render(false, 80, {}), QString());
    EXPECT_FALSE(DocumentRendering().Render(false, 80, {}));
}

TEST(InfoPane, DocumentViewAndLineNumberBox) {
    PaneFixture f;
    QStringList zoomed;
    f.info.hooks.zoomDocument = [&](const QString& text, const QString& file) { zoomed << file + ":" + text; };
    f.info.ZoomClick("zoom");  // empty view: nothing
    EXPECT_TRUE(zoomed.isEmpty());
    QString text;
    for (int i = 1; i <= 20; ++i) text += (i > 1 ? "\r\n" : "") + QString("line %1").arg(i);
    f.info.SetDocument("/site/a.html" + QString(QChar(0)) + text);
    EXPECT_EQ(f.info.txtDocumentContent->Text().toStdString(), text.toStdString());
    f.info.ZoomClick("zoom");
    EXPECT_EQ(zoomed, QStringList{"/site/a.html:" + text});

    // The handler works like a key filter: it sets a refused key to 0. Only keys that survive are
    // appended, as an edit box would do, so 'a' and 'x' vanish and "12" remains.
    for (const char c : {'a', '1', 'x', '2'}) {
        int key = c;
        f.info.LineNumberKeyPress(key);
        if (key) f.info.txtLineNumber->setText(f.info.txtLineNumber->text() + QChar(key));
    }
    EXPECT_EQ(f.info.txtLineNumber->text(), "12");
    int enter = 13;
    f.info.LineNumberKeyPress(enter);
    // Enter is consumed as well, and it moves the cursor to the start of the line whose number
    // stands in the box.
    EXPECT_EQ(enter, 0);
    EXPECT_EQ(f.info.txtDocumentContent->SelStart(), f.info.txtDocumentContent->GetLinePosition(12));
    EXPECT_EQ(f.info.txtDocumentContent->GetCursorLine(), 12);
    f.info.txtLineNumber->clear();
    const int before = f.info.txtDocumentContent->SelStart();
    // The previous call set the variable to 0, so it needs the Enter code again. With an empty box
    // the cursor must stay where it is.
    enter = 13;
    f.info.LineNumberKeyPress(enter);
    EXPECT_EQ(f.info.txtDocumentContent->SelStart(), before);
}
