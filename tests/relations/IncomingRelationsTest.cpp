// Who uses an object: the scan over the stored code of every template and component, its
// progress and its Cancel, on a real project with the real parser.
#include "RelationsFixture.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumFileName.h"
#include "relations/RelationLists.h"
#include "relations/Relations.h"
#include "relations/ScanProgress.h"
#include "relations/frmGaugeRelationships.h"
#include "store/GaugeState.h"
#include "store/ObjectFileRows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

namespace {

using GlobalRoutines::GetIncomingRelations;

// Records what the scan shows; cancels after the row given.
class RecordingProgress : public relations::IScanProgress {
public:
    // A negative number lets the scan run to its end.
    int cancelAfter = -1;
    std::int32_t maximum = -1;
    QStringList shown;
    std::vector<std::int32_t> values;
    bool closed = false;
    void InitGauge(std::int32_t lMax, const QString& sTitle, const QString& sLabel, bool bCancelButton) override {
        // A bar cannot run from 0 to 0, so an empty range is kept as 1, as the real gauge window
        // does.
        maximum = lMax == 0 ? 1 : lMax;
        shown << sTitle << sLabel << (bCancelButton ? "cancel" : "no cancel");
    }
    // The value is noted before the cancel is raised, so the row that cancels is counted too. The
    // flag takes effect when the scan next asks Cancelled(). Unlike the real window, this one
    // leaves the caller's value as it is.
    void SetGauge(std::int32_t& lValue, const QString&) override {
        values.push_back(lValue);
        if (cancelAfter >= 0 && int(values.size()) >= cancelAfter) cancelled = true;
    }
    void CloseGauge() override { closed = true; }
    bool Cancelled() const override { return cancelled; }
    bool cancelled = false;
};

class IncomingRelations : public lvtest::RelationsFixture {
protected:
    void SetUp() override {
        RelationsFixture::SetUp();
        // The scan reports to this object instead of opening a window. What is handed over is a
        // plain pointer to a member of the fixture, so TearDown must take it back before the
        // fixture is destroyed.
        relations::setScanProgressForTests(&progress);
    }
    void TearDown() override {
        relations::setScanProgressForTests(nullptr);
        RelationsFixture::TearDown();
    }
    // Entries are separated by null characters; they become line breaks here so that a failed
    // comparison can be read. There is no separator after the last entry.
    static QString users(const QString& name, int kind) {
        return GetIncomingRelations(project(), QString(name), kind, true).replace(QChar(0), u'\n');
    }
    RecordingProgress progress;
};

TEST_F(IncomingRelations, UsersOfEachKind) {
    struct Case {
        const char* user;  // "T0", "T1", "T2": a template of that Type; "C": a component
        const char* code;
        const char* name;
        int kind;
        const char* entry;  // with "#" for the user's id; "" when it is no user
    };
    // An entry is key, name and the user's own kind: a template of Type 0, 2 or 1 gives 0, 1 or 3,
    // and a component gives 2. A minus before the id marks an indirect use. With id 12, for
    // example, "tId=-#|User|0" expects "tId=-12|User|0".
    const Case cases[] = {
        {"T0", "{{Link Template='HOME'}}", "Home", 0, "tId=#|User|0"},
        {"T2", "{{Publish Template='Home'}}", "home", 1, "tId=#|User|1"},
        {"T1", "x {{Menu}}", "Menu", 3, "tId=#|User|3"},
        {"C", "{{Menu}}", "Menu", 3, "cId=#|User|2"},
        // Nested uses are indirect; the first use found decides.
        {"T0", "{{Link Template='Page' Top=\"{{Menu}}\"}}", "Menu", 3, "tId=-#|User|0"},
        {"T0", "{{Link Template='Page' Top=\"{{Menu}}\"}}{{Menu}}", "Menu", 3, "tId=-#|User|0"},
        {"T0", "{{Menu}}{{Link Template='Page' Top=\"{{Menu}}\"}}", "Menu", 3, "tId=#|User|0"},
        {"T0", "{{If X=\"{{Link Template='Home'}}\"}}", "Home", 0, "tId=-#|User|0"},
        // Parameter values by their definitions' sub-list types.
        {"T0", "{{Link Template='Page' Target='Home'}}", "Home", 0, "tId=-#|User|0"},
        {"T0", "{{Link Template='Page' Scr='Script'}}", "Script", 1, "tId=-#|User|0"},
        {"T0", "{{Link Template='Page' Any='Home'}}", "Home", 0, "tId=-#|User|0"},
        {"T0", "{{Link Template='Page' Free='Home'}}", "Home", 0, ""},
        {"C", "{{Menu Item='Footer'}}", "Footer", 3, "cId=-#|User|2"},
        // A call whose nested code holds tags is still tested for its values.
        {"C", "{{Menu Item='Footer' X=\"{{Home}}\"}}", "Footer", 3, "cId=-#|User|2"},
        {"T0", "{{Link Template='Page' Pic='Logo'}}", "Logo", 2, "tId=-#|User|0"},
        {"T0", "{{Resource Name='logo'}}", "Logo", 2, "tId=#|User|0"},
        {"T0", "{{Link Template='Page' Db='Shop'}}", "Shop", 5, "tId=-#|User|0"},
        {"T0", "{{ForEachRecord Database='Shop' Table='t'}}", "Shop", 5, "tId=#|User|0"},
        // Letters beyond ASCII that fold to ASCII ones match them; a longer name does not.
        {"T0", "{{ForEachRecord Database='\u017Fhop' Table='t'}}", "Shop", 5, "tId=#|User|0"},
        {"T0", "{{ForEachRecord Database='Shop2' Table='Shop_'}} xShop", "Shop", 5, ""},
        {"T0", "{{Set X=\"{{GetField Database='shop'}}\"}}", "Shop", 5, "tId=-#|User|0"},
        // A tag that cannot be read is passed, not the row.
        {"T0", "{{Link Template='Home' X=}}{{Link Template='Home'}}", "Home", 0, "tId=#|User|0"},
        {"T0", "{{Link Template='Homepage'}} Home", "Home", 0, ""},
        // Only a tag as the parse finds it uses the name: not text, a comment, another tag's
        // value, or what follows a tag that does not close; a use after those counts.
        {"T0", "Menu {{Footer}}", "Menu", 3, ""},
        {"T0", "Menu {{Footer}} {{menu}}", "Menu", 3, "tId=#|User|0"},
        {"T0", "{{! {{Menu}} !}}", "Menu", 3, ""},
        {"T0", "{{! {{Menu}} !}}{{Menu}}", "Menu", 3, "tId=#|User|0"},
        {"T0", "{{! no end }}{{Menu}}", "Menu", 3, "tId=#|User|0"},
        {"T0", "{{Set X='Menu'}}", "Menu", 3, ""},
        {"T0", "{{Set X='Menu'}}{{Footer Y='Menu'}}{{MENU}}", "Menu", 3, "tId=#|User|0"},
        {"T0", "{{Set X='}}{{Menu}}'}}", "Menu", 3, ""},
        {"T0", "{{Set X='}}{{Link Template=\"Home\"}}'}}", "Home", 0, "tId=-#|User|0"},
        {"T0", "{{Set X='a}} {{Menu}}", "Menu", 3, ""},
        {"T0", "{{Menu}} {{Set X='a}}", "Menu", 3, "tId=#|User|0"},
        {"T0", "{{MenuBar}}{{Menu2 Item='Menux'}}{{Footer}}Menu", "Menu", 3, ""},
        {"T0", "{{MenuBar}}{{Menu}}", "Menu", 3, "tId=#|User|0"},
        {"T0", "{{Footer}}{{Menu", "Menu", 3, ""},
        {"T0", "{{Footer}}{{Menu}}", "Menu", 3, "tId=#|User|0"},
        {"T0", "{{Link Template='Home'}}", "", 0, ""},
        {"T0", "{{Link Template='Home'}}", "Home", 4, ""},
    };
    // Each case stores one user, scans the whole project for it and deletes it again. The
    // comparison is with the complete result, so a use wrongly found in one of the project's other
    // rows fails the case as well.
    for (const auto& c : cases) {
        const QString user = QString::fromUtf8(c.user);
        const bool component = user == "C";
        // The digit after the T is the template's Type.
        const int id = component ? addComponent("User", QString::fromUtf8(c.code))
                                 : addTemplate("User", user.mid(1).toInt(), QString::fromUtf8(c.code));
        QString expected = QString::fromUtf8(c.entry);
        expected.replace(u'#', QString::number(id));
        EXPECT_EQ(users(QString::fromUtf8(c.name), c.kind), expected) << c.code << " / " << c.name;
        auto rs = component ? project().Components() : project().Templates();
        // Seek works on the current index, so the index is chosen first. Without the delete, this
        // user would turn up in the results of the cases after it.
        rs->setIndex(QStringLiteral("IndexId"));
        rs->Seek(QStringLiteral("="), {id});
        rs->Delete();
    }
}

// The expected position is not written down but taken from Qt's own case-blind search, so
// IndexOfName must agree with it on hits, on misses and on a start beyond the end of the text.
TEST(NameSearch, FindsWhatACaseBlindSearchFinds) {
    struct Case {
        const char16_t* text;
        const char16_t* name;
        qsizetype from;
    };
    // Some cases are traps for a quick comparison. The characters ` and @ differ in the same
    // single bit as a small and a capital letter, so ignoring that bit would find "@page2" at 16,
    // where the right answer is 30. U+017F folds to s and U+212A to k, so a search for plain ASCII
    // letters alone would miss them. In the case starting from 17, the name begins at 16 and must
    // not be found.
    const Case cases[] = {
        {u"{{Menu}}", u"MENU", 0},
        {u"{{menu}} {{Menu}}", u"Menu", 3},
        {u"{{Men}}u", u"Menu", 0},
        {u"x Menu", u"menu", 2},
        {u"x Menu", u"menu", 3},
        {u"Menu", u"Menu", 9},
        {u"MMenu", u"Menu", 0},
        {u"{{ſhop}} {{Key}}", u"Shop", 0},
        {u"{{ſhop}} {{Key}}", u"key", 0},
        {u"{{ShÖp}} {{shöp}}", u"Shöp", 0},
        {u"{{SHOP_2}}", u"shop_2", 0},
        {u"{{Shop}}", u"", 3},
        {u"", u"a", 0},
        // Longer texts, taken eight characters at a time: hits on either side of each eighth
        // character, at the very end, cut off by the end, and names not starting with a letter.
        {u"0123456789abcdef{{MENU}}", u"menu", 0},
        {u"mmmmmmmmmmmmmmmmmmmmmmmM", u"Mm", 0},
        {u"aaaaaaaaaaaaaaaaaaaaaaaM", u"m", 0},
        {u"xxxxxxxxxxxxxxxxMenuxxxxxxxx", u"menu", 17},
        {u"qqqqqqqqqqqqqqqqqqqqqqqqqqqqMen", u"Menu", 0},
        {u"xxxxxxxxxxxxxxxx_PAGE", u"_page", 0},
        {u"xxxxxxxxxxxxxxxx`page2 ?PAGE2 @PAGE2", u"@page2", 0},
        {u"abcdefgh12xx2abcdefgh", u"2a", 0},
        {u"xxxxxxx\u212Aey xxxxxxxxxx KEY", u"KEY", 0},
        {u"xxxxxxx\u017F\u017F xxxxxxxxxx ss", u"SS", 1},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text), name = QString::fromUtf16(c.name);
        // An empty name is found at the place the search starts from, 3 in the case above, and not
        // reported as missing.
        EXPECT_EQ(relations::IndexOfName(text, name, c.from), text.indexOf(name, c.from, Qt::CaseInsensitive))
            << text.toStdString() << " / " << name.toStdString() << " from " << c.from;
    }
}

TEST_F(IncomingRelations, CodeNestedDeeperThanARunGoesPassesThatTag) {
    // The tag around 100,000 levels is passed as a tag that cannot be read; a use beside it
    // is found, and 200 levels are read to the last.
    const auto nested = [](int levels, const char* inner) {
        // The opening parts are repeated first and the closing parts after the inner code, which
        // builds the nesting without recursion. The inner tag is one level more, so 199 here makes
        // 200 levels.
        return QStringLiteral("{{Footer X=\"").repeated(levels) + QString::fromUtf8(inner) +
               QStringLiteral("\"}}").repeated(levels);
    };
    struct Case {
        QString code;
        const char* entry;
    };
    // In the second case the entry has no minus: the deep tag gave nothing, and the use beside it
    // stands at the top level. In the third the use is inside other tags and therefore indirect.
    const Case cases[] = {
        {nested(100000, "{{Link Template='Home'}}"), ""},
        {nested(100000, "{{Link Template='Home'}}") + QStringLiteral("{{Link Template='Home'}}"), "tId=#|User|0"},
        {nested(199, "{{Link Template='Home'}}"), "tId=-#|User|0"},
    };
    for (const auto& c : cases) {
        const int id = addTemplate("User", 0, c.code);
        EXPECT_EQ(users(QStringLiteral("Home"), 0), QString::fromUtf8(c.entry).replace(u'#', QString::number(id)))
            << c.code.size();
        // The row is removed so that the next case finds its own user alone.
        auto rs = project().Templates();
        rs->setIndex(QStringLiteral("IndexId"));
        rs->Seek(QStringLiteral("="), {id});
        rs->Delete();
    }
}

TEST_F(IncomingRelations, OrderProgressAndOwnRow) {
    // Templates first, then components, in table order; the object's own row is scanned.
    const int a = addTemplate("A", 0, "{{Menu}}");
    const int b = addComponent("B", "{{Menu}}");
    const int menu = 1;
    // The Menu component is changed to call itself, which makes it a user of its own name.
    auto rs = project().Components();
    rs->setIndex(QStringLiteral("IndexId"));
    rs->Seek(QStringLiteral("="), {menu});
    rs->Edit();
    GlobalRoutines::WriteMemoField(QStringLiteral("{{Menu}}"), rs->Fields("Code"));
    rs->Update();
    // Menu comes before B because it is the earlier row of the components, although B was given
    // its code first. A leads because templates are walked before components.
    EXPECT_EQ(users(QStringLiteral("Menu"), 3),
              QStringLiteral("tId=%1|A|0\ncId=1|Menu|2\ncId=%2|B|2").arg(a).arg(b));
    EXPECT_EQ(progress.shown, QStringList({"Relationships", "Scanning code", "cancel"}));
    // The range is the number of rows to read, 5 templates and 3 components, with the two added
    // here included. The bar moves once for each row, whether or not the row is a user, and starts
    // at 1.
    EXPECT_EQ(progress.maximum, 5 + 3);
    EXPECT_EQ(progress.values, std::vector<std::int32_t>({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(progress.closed);
}

TEST_F(IncomingRelations, CancelEarlyAndLateGivesNothing) {
    addComponent("B", "{{Menu}}");
    addTemplate("A", 0, "{{Menu}}");
    // Of the 8 rows, 1 cancels at the start and 8 on the last one, when users have already been
    // found. Even then the result is empty, so a caller does not get a partial list.
    for (const int after : {1, 8}) {
        // The recorder is reset in place, so the pointer given to the scan in SetUp stays valid.
        progress = RecordingProgress();
        progress.cancelAfter = after;
        EXPECT_EQ(users(QStringLiteral("Menu"), 3), QString()) << after;
        // The number of values equals the row that cancelled, which shows that no further row was
        // started.
        EXPECT_EQ(int(progress.values.size()), after);
        EXPECT_TRUE(progress.closed);
    }
}

TEST_F(IncomingRelations, EmptyProjectHasABarOfOne) {
    project().Database()->Execute(QStringLiteral("DELETE FROM Templates;"));
    project().Database()->Execute(QStringLiteral("DELETE FROM Components;"));
    // With no rows there is no step to report, but the progress is still opened, with a range of
    // 1.
    EXPECT_EQ(users(QStringLiteral("Home"), 0), QString());
    EXPECT_EQ(progress.maximum, 1);
    EXPECT_TRUE(progress.values.empty());
}

TEST_F(IncomingRelations, ExternalObjectsAreReadFromTheirFiles) {
    // The file's code counts; a file that cannot be read leaves the cached code.
    add(project().Templates(), {{"Name", "FromFile"}, {"Type", 0}, {"Code", "cached"}, {"IsExternal", true},
                                {"ExternalFilename", "fromfile.lmvt"}});
    auto rs = project().Templates();
    vellumkit::VellumFileName file;
    // The order matters: the file is written first and the row's code changed afterwards, so the
    // two differ. The new code calls Footer; finding no user of Footer shows that the file was
    // read and not the row.
    ASSERT_TRUE(GlobalRoutines::WriteObjectFile(*rs, file, false, true));
    rs->Edit();
    GlobalRoutines::WriteMemoField(QStringLiteral("{{Footer}}"), rs->Fields("Code"));
    rs->Update();
    // No file is written for this one, so its cached {{Menu}} is what counts.
    const int missing = add(project().Templates(), {{"Name", "NoFile"}, {"Type", 0}, {"Code", "{{Menu}}"},
                                                    {"IsExternal", true}, {"ExternalFilename", "missing.lmvt"}});
    EXPECT_EQ(users(QStringLiteral("Footer"), 3), QString());
    EXPECT_EQ(users(QStringLiteral("Menu"), 3), QStringLiteral("tId=%1|NoFile|0").arg(missing));
}

TEST_F(IncomingRelations, AFailedScanIsRaised) {
    // The walk meets a user whose name cannot be read: the progress closes and the failure
    // reaches the caller.
    project().Database()->Execute(QStringLiteral("UPDATE Components SET Code='{{Menu}}' WHERE Name='Menu';"));
    // The Menu component now calls itself, so the scan finds a user there and needs its name for
    // the entry. With the column renamed, reading the name fails in the middle of the walk instead
    // of before it.
    project().Database()->Execute(QStringLiteral("ALTER TABLE Components RENAME COLUMN Name TO Nom;"));
    EXPECT_ANY_THROW(users(QStringLiteral("Menu"), 3));
    // The progress must be closed on the way out of a failure too, or its window would stay open
    // after the scan.
    EXPECT_TRUE(progress.closed);
}

// The program's own progress window.
class GaugeWindow : public lvtest::RelationsFixture {
protected:
    void TearDown() override {
        // A test that stops early can leave the gauge open, and it would then be found by the next
        // test. The deferred deletes are delivered before the project is taken down, so the window
        // is gone by then.
        if (frmGaugeRelationships::Loaded()) frmGaugeRelationships::CloseGauge();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RelationsFixture::TearDown();
    }
};

TEST_F(GaugeWindow, CancelAndEscEndTheScan) {
    for (int i = 0; i < 20; ++i) addTemplate(QStringLiteral("T%1").arg(i), 0, QStringLiteral("{{Menu}}"));
    for (const bool esc : {false, true}) {
        bool sawWindow = false;
        // The scan blocks this thread until it ends, so the click is queued beforehand and runs
        // when the scan lets events through with its window open.
        QTimer::singleShot(0, [&] {
            frmGaugeRelationships* gauge = frmGaugeRelationships::Loaded();
            // A failed assertion here leaves the lambda and not the test. sawWindow is therefore
            // checked after the scan, which also catches a timer that did not run in time.
            ASSERT_NE(gauge, nullptr);
            sawWindow = gauge->isVisible();
            EXPECT_TRUE(bGaugeShown);
            EXPECT_EQ(gauge->windowTitle(), QStringLiteral("Relationships"));
            EXPECT_EQ(gauge->labTitle->text(), QStringLiteral("Scanning code"));
            if (esc) QTest::keyClick(gauge, Qt::Key_Escape);
            else QTest::mouseClick(gauge->butCancel, Qt::LeftButton);
        });
        EXPECT_EQ(GetIncomingRelations(project(), QStringLiteral("Menu"), 3, true), QString()) << esc;
        EXPECT_TRUE(sawWindow);
        // After a cancel the window and the shared flag are both cleared, so the next scan can
        // start afresh.
        EXPECT_EQ(frmGaugeRelationships::Loaded(), nullptr);
        EXPECT_FALSE(bGaugeShown);
    }
    // Not cancelled: every user.
    EXPECT_EQ(GetIncomingRelations(project(), QStringLiteral("Menu"), 3, true).count(QChar(0)), 19);
}

TEST_F(GaugeWindow, Geometry) {
    // The maximum of 0 is raised to 1.
    frmGaugeRelationships::InitGauge(0, QStringLiteral("Updating Code"), QStringLiteral("Preparing..."), true);
    frmGaugeRelationships* gauge = frmGaugeRelationships::Loaded();
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->width(), platform::ui::Twips::toPxX(4545, gauge));
    EXPECT_EQ(gauge->height(), platform::ui::Twips::toPxY(1095, gauge));
    EXPECT_EQ(gauge->gaLoading->maximum(), 1);
    // A value above the maximum is brought down to it, and the caller's own variable is changed
    // from 7 to 1, since it is passed by reference. The text given replaces the label set at the
    // start.
    std::int32_t value = 7;
    frmGaugeRelationships::SetGauge(value, QStringLiteral("Home"));
    EXPECT_EQ(value, 1);
    EXPECT_EQ(gauge->labTitle->text(), QStringLiteral("Home"));
    frmGaugeRelationships::CloseGauge();
    EXPECT_EQ(frmGaugeRelationships::Loaded(), nullptr);
}

}  // namespace
