// Objects dropped into the code editor of the main window as the program makes it: the drop
// pop-ups are the window's own tools, whose chosen entry runs through the dispatcher; the
// record loop reads real content databases (an SQLite file and an ODBC source of the test
// fixture); drags arrive as Qt drag events carrying the program's payload.
#include "SyntaxProgramFixture.h"
#include "codeeditor/CodeDrops.h"
#include "codeeditor/syntax/classKeywords.h"
#include "codeeditor/syntax/classSpan.h"
#include "codeeditor/syntax/classSpanGroup.h"
#include "codeeditor/syntax/classSyntaxManager.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/FakeSubsystems.h"
#include "mainwindow/IDatabaseWizards.h"
#include "platform/dao/Recordset.h"
#include "platform/commoncontrols/TabControl.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/toolbars/ToolBarManager.h"
#include "store/EditLocks.h"
#include "store/MiscInterfaceFunctions.h"
#include "platform/ui/DragContext.h"
#include "platform/ui/Twips.h"
#include "store/MemoFields.h"
#include "store/classApplicationSettings.h"
#include "support/ContentDatabaseRow.h"
#include "support/OdbcFixture.h"

#include <QMimeData>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

// Texts read as texts in the failures.
void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

using platform::ui::NodePayload;

struct DropTree : lvtest::FakeTree {
    using FakeTree::FakeTree;
    int NodeType(const QString& key) const override { return key == QLatin1String("tId=4") ? 1 : 0; }
    void SelectCurrentNode() override { log << "SelectCurrentNode"; }
    void EndDrag() override { log << "EndDrag"; }
};

// The Database Table wizard, answering with the database and table it was started on.
struct TableWizard : mainwindow::IDatabaseWizards {
    QStringList ServedKeys() const override { return {"mnuWizardDatabaseTable"}; }
    QString ConstructDatabaseLookup() override { return {}; }
    QString StartForEachRecord(const QString& sDatabase, const QString& sTable) override {
        return "wizard on " + sDatabase + "." + sTable;
    }
};

void exec(const QString& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

class CodeDropsTest : public lvtest::CodeWindowFixture {
protected:
    void SetUp() override {
        CodeWindowFixture::SetUp();
        tree.subSpace = 0;
        window->setProjectTree(&tree);
        drops = module->drops();
        ASSERT_TRUE(drops);

        // Content databases: an SQLite file beside the project, the same data behind the ODBC
        // source, and another file the ODBC login names in its password.
        const QString folder = QFileInfo(project).absolutePath();
        exec(folder + "/shop.db",
             "CREATE TABLE Products (Id INTEGER PRIMARY KEY, Name VARCHAR(50), \"Unit Price\" DOUBLE);"
             "CREATE VIEW Cheap AS SELECT Name, \"Unit Price\" FROM Products WHERE \"Unit Price\" < 10;");
        ASSERT_TRUE(QFile::copy(folder + "/shop.db", odbc.databasePath()));
        exec(odbc.folder() + "/other.db", "CREATE TABLE Products (Secret VARCHAR(10));");
        addDatabase("Shop", 0, "", "shop.db", "");
        addDatabase("Gone", 0, "", "missing.db", "");
        addDatabase("Remote", 1, "LumivardeTest", "", "x;Database=" + odbc.folder() + "/other.db;");
        addDatabase("Nowhere", 1, "NoSuchSource", "", "TopSecret");
        // A comment for the component PageFooter (id 2).
        const auto rs = GlobalRoutines::objProject()->Components();
        ASSERT_TRUE(MiscInterfaceFunctions::SeekExistingRecord(*rs, 2, false));
        rs->Edit();
        GlobalRoutines::WriteMemoField(QStringLiteral("{\\rtf1 The footer.}"), rs->Fields("CommentRTF"));
        rs->Update();
    }
    void TearDown() override {
        if (window) window->setProjectTree(nullptr);
        setForcedCase(0);
        CodeWindowFixture::TearDown();
    }
    void addDatabase(const QString& name, int type, const QString& dsn, const QString& file, const QString& password) {
        lvtest::AddContentDatabase(*GlobalRoutines::objProject(), name, type, dsn, file, password);
    }
    static void setForcedCase(int force) {
        if (auto html = classSyntaxManager::Global().group("HTML"))
            if (auto tags = html->dicSpans.Value("htmltags"))
                if (auto keywords = tags->dicKeySets.Value("htmlkeywords")) keywords->setForceKeyword(force);
    }
    void setDelimiters(const QString& start, const QString& end) {
        GlobalRoutines::objProject()->setTagStart(start);
        GlobalRoutines::objProject()->setTagEnd(end);
    }
    NodePayload treeNode(const QString& key, const QString& text, const QString& parent = {}, bool query = false) {
        NodePayload p = NodePayload::Make(*window->tvwProject, {key});
        p.text = text;
        p.parentText = parent;
        p.isQuery = query;
        return p;
    }
    QString code(int componentId) {
        const auto rs = GlobalRoutines::objProject()->Components();
        MiscInterfaceFunctions::SeekExistingRecord(*rs, componentId, false);
        return rs->Fields("Code").Value().toString();
    }

    lvtest::OdbcFixture odbc;
    DropTree tree{log};
    codeeditor::CodeDrops* drops = nullptr;
};

}  // namespace

TEST_F(CodeDropsTest, EveryDropEntryGivesItsTextUnderEitherDelimitersAndCase) {
    const QString footerCode = code(2);
    const QString loopHead = "\r\n{ForEachRecord Database='Shop' Table='Products'}\r\n";
    struct Case {
        const char* popup;
        const char* entry;
        std::function<QString(codeeditor::CodeDrops&)> drop;
        // The expected text with { } for the tag delimiters, and < > around a word written in
        // the forced HTML case; literal: the text as it stands.
        QString expected;
        bool literal = false;
    };
    const QString q = "\"";
    const Case cases[] = {
        {"mnuDropLinkPopup", "mnuLink1", [](auto& d) { return d.GetDropLink("About"); }, "{Link Template=\"About\""},
        {"mnuDropLinkPopup", "mnuLink3", [](auto& d) { return d.GetDropLink("About"); },
         "<<A HREF=\">{Link Template=\"About\"\"><</A>>"},
        {"mnuDropResourcePopup", "mnuResource1", [](auto& d) { return d.GetDropResource("Logo"); },
         "{Resource Name=\"Logo\"}"},
        {"mnuDropResourcePopup", "mnuResource2", [](auto& d) { return d.GetDropResource("Logo"); },
         "{ResourceHeight Name=\"Logo\"}"},
        {"mnuDropResourcePopup", "mnuResource3", [](auto& d) { return d.GetDropResource("Logo"); },
         "{ResourceWidth Name=\"Logo\"}"},
        {"mnuDropResourcePopup", "mnuResource4", [](auto& d) { return d.GetDropResource("Logo"); },
         "{ResourceTooltip Name=\"Logo\"}"},
        {"mnuDropResourcePopup", "mnuResource5", [](auto& d) { return d.GetDropResource("Logo"); },
         "<<IMG SRC=\">{Resource Name=\"Logo\"}\" <HEIGHT=\">{ResourceHeight Name=\"Logo\"}\" "
         "<WIDTH=\">{ResourceWidth Name=\"Logo\"}\" <BORDER=\"0\"> <ALT=\">{ResourceTooltip Name=\"Logo\"}\">"},
        {"mnuDropComponentPopup", "mnuInsertComponentRef",
         [](auto& d) { return d.GetDropComponent("PageFooter", false, "cId=2"); }, "{PageFooter"},
        {"mnuDropComponentPopup", "mnuInsertCode", [](auto& d) { return d.GetDropComponent("PageFooter", false, "cId=2"); },
         footerCode, true},
        {"mnuDropComponentPopup", "mnuInsertComment",
         [](auto& d) { return d.GetDropComponent("PageFooter", true, "cId=2"); }, "{\\rtf1 The footer.}", true},
        // A component whose row has gone inserts nothing.
        {"mnuDropComponentPopup", "mnuInsertCode", [](auto& d) { return d.GetDropComponent("Gone", false, "cId=99"); },
         ""},
        {"mnuDropTablePopup", "mnuTable1", [](auto& d) { return d.GetDropTable("Products", "Shop", false); }, "Products"},
        {"mnuDropTablePopup", "mnuTable2", [](auto& d) { return d.GetDropTable("Products", "Shop", false); },
         loopHead + "\t{Field Name='Id'}\r\n\t{Field Name='Name'}\r\n\t{Field Name='Unit Price'}\r\n{EndForEach}\r\n"},
        // The Database Table wizard is not there: its entry does nothing.
        {"mnuDropTablePopup", "mnuTable3", [](auto& d) { return d.GetDropTable("Products", "Shop", false); }, ""},
        // Dismissed.
        {"mnuDropLinkPopup", "", [](auto& d) { return d.GetDropLink("About"); }, ""},
        {"mnuDropResourcePopup", "", [](auto& d) { return d.GetDropResource("Logo"); }, ""},
        {"mnuDropComponentPopup", "", [](auto& d) { return d.GetDropComponent("PageFooter", false, "cId=2"); }, ""},
        {"mnuDropTablePopup", "", [](auto& d) { return d.GetDropTable("Products", "Shop", false); }, ""},
    };
    const struct {
        const char* start;
        const char* end;
    } delimiters[] = {{"{{", "}}"}, {"[[", "]]"}};
    for (const auto& [ts, te] : delimiters) {
        setDelimiters(ts, te);
        for (int force : {1, 2}) {
            setForcedCase(force);
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.entry) + " " + ts + " case " + std::to_string(force));
                QString expected = c.literal ? c.expected : QString();
                bool html = false;
                for (const QChar ch : c.literal ? QString() : c.expected) {
                    if (ch == u'{') expected += ts;
                    else if (ch == u'}') expected += te;
                    else if (ch == u'<' && !html) html = true;
                    else if (ch == u'>' && html) html = false;
                    else expected += html ? (force == 1 ? ch.toUpper() : ch.toLower()) : ch;
                }
                lvtest::ScopedInteraction interaction;
                interaction->expectPopup(c.popup, c.entry);
                EXPECT_EQ(c.drop(*drops), expected);
            }
        }
    }
    // With the Database Table wizard there, the last entry opens it on the table.
    TableWizard wizard;
    window->setDatabaseWizards(&wizard);
    EXPECT_TRUE(module->Serves("mnuTable3"));
    {
        lvtest::ScopedInteraction interaction;
        interaction->expectPopup("mnuDropTablePopup", "mnuTable3");
        window->MainToolbars->Tools("mnuTable3").setEnabled(true);
        EXPECT_EQ(drops->GetDropTable("Products", "Shop", false), "wizard on Shop.Products");
    }
    window->setDatabaseWizards(nullptr);
    EXPECT_FALSE(module->Serves("mnuTable3"));

    // The table's entry shows the table being dropped, after another table's drop too.
    lvtest::ScopedInteraction interaction;
    interaction->expectPopup("mnuDropTablePopup", "");
    drops->GetDropTable("Cheap", "Shop", true);
    EXPECT_EQ(window->MainToolbars->Tools("mnuTable1").Caption(), "Cheap");
}

TEST_F(CodeDropsTest, TheComponentPopUpOffersTheCommentOnlyOnTheCommentsTab) {
    for (bool comment : {false, true}) {
        lvtest::ScopedInteraction interaction;
        interaction->expectPopup("mnuDropComponentPopup", "");
        drops->GetDropComponent("PageFooter", comment, "cId=2");
        auto& tools = *window->MainToolbars;
        EXPECT_EQ(tools.Tools("mnuInsertComponentRef").Visible(), !comment);
        EXPECT_TRUE(tools.Tools("mnuInsertCode").Visible());
        EXPECT_EQ(tools.Tools("mnuInsertComment").Visible(), comment);
    }
}

TEST_F(CodeDropsTest, TheRecordLoopReadsTheContentDatabaseReadOnly) {
    setDelimiters("{{", "}}");
    const QString nameAndPrice = "\t{{Field Name='Name'}}\r\n\t{{Field Name='Unit Price'}}\r\n{{EndForEach}}\r\n";
    const QString allThree = "\t{{Field Name='Id'}}\r\n" + nameAndPrice;
    const struct {
        const char* database;
        const char* table;
        bool query;
        QString fields;  // "" for no block
        bool missingFile;
    } cases[] = {
        {"Shop", "Products", false, allThree, false},
        {"Shop", "Cheap", true, nameAndPrice, false},
        {"Shop", "NoSuchTable", false, "", false},
        {"NoSuchDatabase", "Products", false, "", false},
        {"Gone", "Products", false, "", true},
        // The ";" in the password adds no attribute: the loop lists the source's own table.
        {"Remote", "Products", false, allThree, false},
        {"Remote", "Cheap", true, nameAndPrice, false},
        {"Nowhere", "Products", false, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.database) + "." + c.table);
        lvtest::ScopedInteraction interaction;
        if (c.missingFile) interaction->expectMessage("This database cannot be found.");
        const QString block = codeeditor::GetForEachRecordConstruct(c.table, c.database, c.query);
        const QString expected =
            c.fields.isEmpty() ? QString()
                               : QStringLiteral("\r\n{{ForEachRecord Database='%1' Table='%2'}}\r\n").arg(c.database, c.table) +
                                     c.fields;
        EXPECT_EQ(block, expected);
        for (const auto& m : interaction->messages()) EXPECT_FALSE(m.text.contains("TopSecret")) << m.text.toStdString();
    }
    // The file was only read.
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(project).absolutePath() + "/shop.db-journal"));
}

TEST_F(CodeDropsTest, DroppedNodesInsertTheirReferenceAtTheCaret) {
    setDelimiters("{{", "}}");
    quilltext::CQuilltextCtrl* txtCode = window->txtCode;
    const struct {
        NodePayload payload;
        int subSpace;
        const char* popup;
        const char* entry;
        QString result;  // "|" is the caret
        bool used;       // the object was taken into use
    } cases[] = {
        // A parameter takes its list text without the leading blanks.
        {[&] {
             NodePayload p = NodePayload::Make(*window->tvwProject, {"paramTitle"});
             p.sourceName = "lvwParameters";
             p.text = " Title";
             return p;
         }(),
         0, nullptr, nullptr, "ab%(Title)|\r\ncd", true},
        // A folder inserts nothing and shows no pop-up.
        {treeNode("mapt3", "Pages"), 0, nullptr, nullptr, "ab|\r\ncd", false},
        // A content database: its name alone.
        {treeNode("dbId=1", "Shop"), 0, nullptr, nullptr, "abShop|\r\ncd", true},
        // A publication script on a template: the Publish tag without a pop-up, closed by the hint.
        {treeNode("tId=4", "PublishSite"), 0, nullptr, nullptr, "ab{{Publish Template=\"PublishSite\"}}|\r\ncd", true},
        // A template on a publication script likewise.
        {treeNode("tId=1", "Home"), 1, nullptr, nullptr, "ab{{Publish Template=\"Home\"}}|\r\ncd", true},
        // A template on a template: the link pop-up; the hint writes the required parameters.
        {treeNode("tId=3", "NewsItem"), 0, "mnuDropLinkPopup", "mnuLink1",
         "ab{{Link Template=\"NewsItem\" Item=\"\"}}|\r\ncd", true},
        {treeNode("tId=3", "NewsItem"), 3, "mnuDropLinkPopup", "mnuLink3",
         "ab<a href=\"{{Link Template=\"NewsItem\" Item=\"\"}}|\"></a>\r\ncd", true},
        // A template on a resource pane inserts nothing.
        {treeNode("tId=3", "NewsItem"), 2, nullptr, nullptr, "ab|\r\ncd", false},
        {treeNode("pId=1", "Logo"), 0, "mnuDropResourcePopup", "mnuResource2",
         "ab{{ResourceHeight Name=\"Logo\"}}|\r\ncd", true},
        {treeNode("cId=2", "PageFooter"), 0, "mnuDropComponentPopup", "mnuInsertComponentRef",
         "ab{{PageFooter}}|\r\ncd", true},
        {treeNode("tbId=Products", "Products", "Shop"), 0, "mnuDropTablePopup", "mnuTable1", "abProducts|\r\ncd", true},
        // A dismissed pop-up inserts nothing and takes nothing into use.
        {treeNode("pId=1", "Logo"), 0, "mnuDropResourcePopup", "", "ab|\r\ncd", false},
    };
    setForcedCase(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(shown().toStdString() + " <- " + c.payload.keys.value(0).toStdString());
        lvtest::ScopedInteraction interaction;
        if (c.popup) interaction->expectPopup(c.popup, c.entry);
        tree.subSpace = c.subSpace;
        panes.inUse = false;
        txtCode->setLocked(true);
        txtCode->setText("ab\r\ncd");
        txtCode->setSelStart(2);
        log.clear();
        drops->InsertDragObject(c.payload);
        EXPECT_EQ(shown(), c.result);
        EXPECT_EQ(log.contains("UseSelectedObject 1"), c.used);
    }
    // An object that cannot be taken into use gets nothing, after its pop-up.
    lvtest::ScopedInteraction interaction;
    interaction->expectPopup("mnuDropResourcePopup", "mnuResource1");
    panes.allowUse = false;
    panes.inUse = false;
    txtCode->setText("ab\r\ncd");
    txtCode->setSelStart(2);
    drops->InsertDragObject(treeNode("pId=1", "Logo"));
    EXPECT_EQ(shown(), "ab|\r\ncd");
}

TEST_F(CodeDropsTest, DragsArriveThroughTheWindowAndAnotherProcessIsRefused) {
    setDelimiters("{{", "}}");
    quilltext::CQuilltextCtrl* txtCode = window->txtCode;
    QWidget* surface = txtCode->viewport();
    txtCode->resize(400, 300);
    txtCode->setText("first line\r\nsecond");
    txtCode->setSelStart(0);
    const auto send = [&](const NodePayload& payload, QEvent::Type type, QPoint at) {
        QMimeData data;
        data.setData(NodePayload::MimeType(), payload.Encode());
        if (type == QEvent::Drop) {
            QDropEvent e(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(surface, &e);
            return e.isAccepted();
        }
        QDragMoveEvent e(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier, type);
        QApplication::sendEvent(surface, &e);
        return e.isAccepted();
    };
    const NodePayload database = treeNode("dbId=1", "Shop");
    // Over the last line the caret follows the pointer, and the drop is taken there.
    const QPoint second(30, surface->height() - 5);
    EXPECT_TRUE(send(database, QEvent::DragEnter, second));
    EXPECT_TRUE(send(database, QEvent::DragMove, second));
    const int caret = txtCode->SelStart();
    EXPECT_GT(caret, int(QString("first line\r\n").size()));
    EXPECT_TRUE(send(database, QEvent::Drop, second));
    EXPECT_EQ(txtCode->Text().mid(caret, 4), "Shop");
    EXPECT_TRUE(log.contains("EndDrag"));

    // The object list's drags are not taken here.
    NodePayload listItem = database;
    listItem.sourceName = "lvwRoot";
    EXPECT_FALSE(send(listItem, QEvent::DragMove, second));

    // A payload of another process reaches no handler.
    NodePayload foreign = database;
    foreign.processId += 1;
    const QString before = txtCode->Text();
    log.clear();
    EXPECT_FALSE(send(foreign, QEvent::DragMove, second));
    EXPECT_FALSE(send(foreign, QEvent::Drop, second));
    EXPECT_EQ(txtCode->Text(), before);
    EXPECT_TRUE(log.isEmpty());

    // The drags show the two pictures of the hidden label labDragDrop.
    const QObject* label = window->findChild<QObject*>("labDragDrop");
    ASSERT_TRUE(label);
    EXPECT_FALSE(static_cast<const QWidget*>(label)->isVisible());
    for (const char* picture : {"MouseIcon", "DragIcon"})
        EXPECT_EQ(label->property(picture).value<QPixmap>().size(), QSize(32, 32)) << picture;

    // The tab strip takes no drop.
    QMimeData data;
    data.setData(NodePayload::MimeType(), database.Encode());
    QDragMoveEvent over(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->tabCode->tabBar(), &over);
    EXPECT_FALSE(over.isAccepted());
}
