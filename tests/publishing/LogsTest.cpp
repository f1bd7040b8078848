// The publication-log list and tree on a real project: the user's runs, top nodes added once,
// entries filled on first expansion from their packed fields, the node tags and keys, the
// commands each node offers, the report node, deleting logs, and a real run filling both.
#include "LogsFixture.h"

#include "publishing/LogFields.h"
#include "publishing/MessagePane.h"

using namespace lvtest;
using publishing::LogNodeKind;
namespace LogFields = publishing::LogFields;

namespace {
// Later runs are set as offsets from this time, so time order and insertion order agree.
const QDateTime kFirst(QDate(2026, 3, 1), QTime(10, 0, 0));
// A string of one null character, which separates both tag fields and link records. It is built
// from a QChar because a C string literal would end at the null and give an empty string.
const QString Z = QString(QChar(0));
}  // namespace

TEST(LogFields, TagsAndPackedRecords) {
    // The initialiser follows the order of the packed text: kind, object id, path, URL, log id.
    // The kind is written as its number, here 0.
    const LogFields::LogNodeTag top{LogNodeKind::PublishedTemplate, "12", "/site/a.htm", "http://h/a.htm", "40"};
    EXPECT_EQ(top.text(), "0" + Z + "12" + Z + "/site/a.htm" + Z + "http://h/a.htm" + Z + "40");
    const auto back = LogFields::LogNodeTag::parse(top.text());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->logId, "40");
    EXPECT_EQ(back->path, "/site/a.htm");
    // Tree nodes also carry tags that are no packed records, such as "dummy" or a report's RTF, so
    // parse has to refuse them. "07" and "+7" are here because a plain number conversion would
    // accept both as 7.
    for (const QString& notAKind : {QString(), QString("dummy"), QString("{\\rtf1 x}"), QString("3" + Z + "x"), QString("07"), QString("+7")})
        EXPECT_FALSE(LogFields::LogNodeTag::parse(notAKind)) << notAKind.toStdString();

    // Field n of each link record, in order.
    const auto fields = [](const QString& links, int n) {
        QStringList out;
        LogFields::ForEachRecord(links, LogFields::kLinks, [&](const LogFields::Record& r) { out << r.field(n).toString(); });
        return out;
    };
    // The second record is just "B", with no field separator in it: field 1 is the whole record
    // and field 5 doesn't exist.
    const QString two = linkRecord("A", "/s/a.htm") + Z + "B";
    EXPECT_EQ(fields(two, 5), (QStringList{"/s/a.htm", ""}));  // a missing field reads as ""
    EXPECT_EQ(fields(two, 1), (QStringList{"A", "B"}));
    // Every separator starts a record, an empty one too; an empty text has none.
    EXPECT_EQ(fields(Z + "B" + Z, 1), (QStringList{"", "B", ""}));
    EXPECT_TRUE(fields(QString(), 1).isEmpty());
}

TEST(LogFields, CommandStatesDoubleClicksAndDefinitions) {
    using S = LogFields::CommandStates;
    using D = LogFields::DoubleClick;
    struct Case {
        QString tag;
        S states;
        D dbl;
        QString key;
    };
    // Packs four fields and leaves out the log id, so tag(0, "3") is 0, 3, /f, u. The three
    // functions under test must manage without the fifth.
    auto tag = [](int kind, const QString& id = QString()) { return QString::number(kind) + Z + id + Z + "/f" + Z + "u"; };
    // The fourth flag is true in just those rows that have a definition key: kinds 0, 4 and 7.
    // Kind 4 gives a "pId=" key, the other two "tId=". The last three tags name no kind, so they
    // must yield default states, no double-click action and an empty key. A new kind needs a row
    // here with all three answers.
    const Case cases[] = {
        {tag(0, "3"), {true, true, true, true, true}, D::ShowInBrowser, "tId=3"},
        {tag(4, "5"), {false, false, true, true, true}, D::Nothing, "pId=5"},
        {tag(7, "6"), {false, false, true, true, true}, D::Nothing, "tId=6"},
        {tag(5), {false, false, true, false, true}, D::Launch, ""},
        {tag(9), {false, false, true, false, true}, D::Explore, ""},
        {tag(10), {false, false, true, false, true}, D::Explore, ""},
        {tag(6), {true, false, false, false, false}, D::ShowInBrowser, ""},
        {tag(8), {true, false, false, false, false}, D::ShowInBrowser, ""},
        {QString(), {}, D::Nothing, ""},
        {"dummy", {}, D::Nothing, ""},
        {"{\\rtf1 report}", {}, D::Nothing, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag.toStdString());
        EXPECT_EQ(LogFields::StatesFor(c.tag), c.states);
        EXPECT_EQ(LogFields::DoubleClickFor(c.tag), c.dbl);
        EXPECT_EQ(LogFields::DefinitionKey(c.tag), c.key);
    }
}

TEST(PublicationLogs, ListsOnlyTheUsersRunsWithThePlaceholderFirst) {
    LogsFixture f;
    // Nobody's logs yet: no placeholder, and the commands do nothing.
    EXPECT_EQ(f.logs->FillPublishLogsSelected(false, false), 0);
    EXPECT_EQ(f.cmbPublishLogs.count(), 0);
    // An empty combo box has current index -1, so these three calls have no run to work on and
    // must simply return.
    f.logs->PubTreeDeleteAll();
    f.logs->PubTreeDeleteCurrent();
    f.logs->ComboClick();

    // Four runs under three names, two of them by "tester": the list should hold the placeholder
    // and two runs, 3 items.
    const long long r1 = f.addRun("tester", kFirst);
    f.addRun("someone else", kFirst.addSecs(5));
    const long long r2 = f.addRun("tester", kFirst.addSecs(60));
    f.addRun("x' OR '1'='1", kFirst.addSecs(70));
    f.addEntry(r2, {"Home", "/s/home.htm", "http://h/home.htm"});

    EXPECT_EQ(f.logs->FillPublishLogsSelected(false, false), 0);
    ASSERT_EQ(f.cmbPublishLogs.count(), 3);
    EXPECT_EQ(f.cmbPublishLogs.itemText(0), "(Publication Logs)");
    EXPECT_EQ(f.cmbPublishLogs.currentIndex(), 0);
    // The item data is the run's id, and the older run comes first, so r1 is at index 1 and r2 at
    // index 2.
    EXPECT_EQ(f.cmbPublishLogs.itemData(1).toLongLong(), r1);
    EXPECT_TRUE(f.rootTexts().isEmpty());

    // The newest run selected and shown; with the click suppressed the tree stays.
    EXPECT_EQ(f.logs->FillPublishLogsSelected(true, true), r2);
    EXPECT_TRUE(f.rootTexts().isEmpty());
    // r2 is already the current item from the call before, yet the tree has to fill now. Filling
    // therefore can't depend on the index changing.
    EXPECT_EQ(f.logs->FillPublishLogsSelected(true, false), r2);
    EXPECT_EQ(f.rootTexts(), QStringList{"Home"});
    // Refilled without bSelectLast, the chosen run stays chosen.
    EXPECT_EQ(f.logs->FillPublishLogsSelected(false, false), r2);

    // A user name that reads as SQL is only a name.
    objApplicationSettings->sUsername = "x' OR '1'='1";
    // Pasted into the SQL text, this name would make the condition true for all four runs and give
    // 5 items. Bound as a value it matches one run, which with the placeholder makes 2.
    f.logs->FillPublishLogsSelected(false, false);
    EXPECT_EQ(f.cmbPublishLogs.count(), 2);
}

TEST(PublicationLogs, TopNodesAreAddedOnceAndFilledOnFirstExpansion) {
    LogsFixture f;
    const long long run = f.addRun("tester", kFirst);
    const QString report = "{\\rtf1\\ansi Something failed\\par }";
    // An entry with all packed fields filled, each level with its own separator: 6 between
    // parameters and 7 between name and value, 0 between links, 4 between a link's fields and 8
    // inside its parameters, 3 for the resource and 5 for the copied file. Type 1, object id 3 and
    // the extension "_en" follow.
    const long long full = f.addEntry(
        run, {"Home", "/s/home.htm", "http://h/home.htm", report,
              QStringList{"lang" + QString(QChar(7)) + "en", "n" + QString(QChar(7)) + "2"}.join(QChar(6)),
              linkRecord("About", "/s/about.htm", "9", "p" + QString(QChar(8)) + "1") + QChar(0) + linkRecord("Gone", "/s/gone.htm"),
              QStringList{"logo.png", "img/logo.png", "http://h/img/logo.png", "/s/img/logo.png", "4"}.join(QChar(3)),
              QStringList{"style.css", "css/style.css", "/src/style.css", "/s/css/style.css"}.join(QChar(5)), 1, 3, "_en"});
    const long long bare = f.addEntry(run, {"Plain", "/s/plain.htm", "http://h/plain.htm"});

    // These three calls reach Home twice and Plain three times, and still just two top nodes may
    // result.
    f.logs->ShowLog(run, 0, true);
    f.logs->ShowLog(run, 0, false);
    f.logs->ShowLog(0, bare, false);
    EXPECT_EQ(f.rootTexts(), (QStringList{"Home_en", "Plain"}));
    // One entry by its id, as after each document of a run: added at the end, once; an id
    // with no row adds nothing.
    const long long later = f.addEntry(run, {"Later", "/s/later.htm", "http://h/later.htm"});
    f.logs->ShowLog(0, later, false);
    f.logs->ShowLog(0, later, false);
    f.logs->ShowLog(0, later + 100, false);
    EXPECT_EQ(f.rootTexts(), (QStringList{"Home_en", "Plain", "Later"}));
    EXPECT_EQ(f.tvwPublicationLog.find(LogFields::TopKey(later))->Image(), "template");
    // The object id is Entry's default 1, and the row's own id closes the tag.
    EXPECT_EQ(f.tvwPublicationLog.find(LogFields::TopKey(later))->Tag().toString(),
              "0" + Z + "1" + Z + "/s/later.htm" + Z + "http://h/later.htm" + Z + QString::number(later));
    // Later is taken out of the table and the tree alike, so the checks below deal with two
    // entries again.
    f.db().Execute("DELETE FROM PublishLog WHERE ID = ?", 0, {later});
    f.tvwPublicationLog.Remove(LogFields::TopKey(later));
    auto* home = f.tvwPublicationLog.find(LogFields::TopKey(full));
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->Image(), "templateserverscript");
    EXPECT_EQ(home->Tag().toString(), "0" + Z + "3" + Z + "/s/home.htm" + Z + "http://h/home.htm" + Z + QString::number(full));
    // The single dummy child makes the node expandable before its details have been read. Filling
    // removes it: the texts after the expansion no longer include it.
    ASSERT_EQ(home->Children(), 1);
    EXPECT_EQ(home->Child()->Key(), LogFields::TopKey(full) + "dummy");
    EXPECT_EQ(home->Child()->Tag().toString(), "dummy");

    // The signal is emitted by hand, which runs the same handler as opening the node would.
    emit f.tvwPublicationLog.Expand(*home);
    EXPECT_EQ(LogsFixture::childTexts(*home), (QStringList{"Filename: /s/home.htm", "URL: http://h/home.htm", "Warnings and Errors",
                                                            "Parameters", "Links", "Resources", "Copied files"}));
    // Group keys count up from 1 for the window's lifetime; the links group has its own key.
    QStringList keys;
    for (const auto* c : home->childNodes()) keys << c->Key();
    EXPECT_EQ(keys, (QStringList{"_1", "_2", "_3", "_4", LogFields::TopKey(full) + "Links", "_5", "_6"}));
    // The children follow the order of the texts above, so index 2 is the report, 3 the
    // parameters, 4 the links, 5 the resources and 6 the copied files.
    const auto* reportNode = home->childNodes()[2];
    EXPECT_TRUE(reportNode->Bold());
    EXPECT_EQ(reportNode->ForeColor(), 255u);
    // The tag is the raw RTF, not a packed record, which is why LogNodeTag::parse must turn such
    // text down.
    EXPECT_EQ(reportNode->Tag().toString(), report);
    EXPECT_EQ(LogsFixture::childTexts(*home->childNodes()[3]), (QStringList{"lang: en", "n: 2"}));
    const auto* about = home->childNodes()[4]->childNodes()[0];
    // Kind 7 with the link's template id 9 and its file. The URL field stays empty; the address
    // appears as a child node instead.
    EXPECT_EQ(about->Tag().toString(), "7" + Z + "9" + Z + "/s/about.htm" + Z + "");
    EXPECT_EQ(LogsFixture::childTexts(*about), (QStringList{"Parameters", "URL: http://h/About"}));
    EXPECT_EQ(LogsFixture::childTexts(*about->childNodes()[0]), QStringList{"p: 1"});
    const auto* logo = home->childNodes()[5]->childNodes()[0];
    // The path is the resource's fourth field, the full file name, not the relative "img/logo.png"
    // shown as its destination.
    EXPECT_EQ(LogFields::LogNodeTag::parse(logo->Tag().toString())->path, "/s/img/logo.png");
    EXPECT_EQ(LogsFixture::childTexts(*logo), (QStringList{"Destination: img/logo.png", "URL: http://h/img/logo.png"}));
    const auto* copied = home->childNodes()[6]->childNodes()[0];
    // The copied file's own node points at the source, the third field of its record.
    EXPECT_EQ(LogFields::LogNodeTag::parse(copied->Tag().toString())->path, "/src/style.css");
    // The destination node carries the destination file, so Explore and Launch act on it.
    EXPECT_EQ(LogFields::LogNodeTag::parse(copied->childNodes()[0]->Tag().toString())->path, "/s/css/style.css");
    // Filled once: expanding again adds nothing.
    emit f.tvwPublicationLog.Expand(*home);
    EXPECT_EQ(home->Children(), 7);

    auto* plain = f.tvwPublicationLog.find(LogFields::TopKey(bare));
    emit f.tvwPublicationLog.Expand(*plain);
    EXPECT_EQ(LogsFixture::childTexts(*plain), (QStringList{"Filename: /s/plain.htm", "URL: http://h/plain.htm"}));
    // The counter goes on from Home's _6. Neither the nodes below Home's groups nor its second
    // expansion used up a number.
    EXPECT_EQ(plain->childNodes()[0]->Key(), "_7");

    // An entry deleted behind the tree goes when its node is expanded.
    f.logs->ShowLog(run, 0, true);
    f.db().Execute("DELETE FROM PublishLog WHERE ID = ?", 0, {bare});
    auto* gone = f.tvwPublicationLog.find(LogFields::TopKey(bare));
    ASSERT_NE(gone, nullptr);
    emit f.tvwPublicationLog.Expand(*gone);
    EXPECT_FALSE(f.logs->LogNodeExists(LogFields::TopKey(bare)));
    EXPECT_EQ(f.rootTexts(), QStringList{"Home_en"});
}

TEST(PublicationLogs, NodeClicksSetTheCommandsAndTheReportKeepsThePanesText) {
    LogsFixture f;
    const long long run = f.addRun("tester", kFirst);
    const long long id = f.addEntry(run, {"Home", "/nowhere/home.htm", "http://h/home.htm", "{\\rtf1\\ansi Broken tag\\par }",
                                          QString(), linkRecord("About", "/nowhere/about.htm")});
    f.logs->ShowLog(run, 0, true);
    auto* home = f.tvwPublicationLog.find(LogFields::TopKey(id));
    // The entry has no parameters, so that group is absent and the children are Filename 0, URL 1,
    // report 2 and Links 3.
    emit f.tvwPublicationLog.Expand(*home);
    auto& pane = *f.info->rtxtMessages;
    pane.setText("Earlier messages");

    f.click(home->childNodes()[2]);
    EXPECT_TRUE(pane.Text().contains("Broken tag"));
    EXPECT_EQ(f.tabDebugInfo.currentIndex(), publishing::InfoPane::MessagesTab);
    // A second report click in a row keeps the pane's own text saved.
    f.click(home->childNodes()[2]);
    f.click(home->childNodes()[0]);
    EXPECT_EQ(pane.Text(), "Earlier messages");
    // The caret returns to the end of the restored text as well.
    EXPECT_EQ(pane.SelStart(), static_cast<int>(pane.Text().size()));

    const auto* about = home->childNodes()[3]->childNodes()[0];
    f.click(const_cast<commoncontrols::Node*>(about));
    EXPECT_FALSE(f.enabled("mnuViewShowInBrowser"));
    // Enabled although the test never creates /nowhere/about.htm: the states follow from the tag.
    EXPECT_TRUE(f.enabled("mnuViewExplore"));
    EXPECT_TRUE(f.enabled("mnuViewGoToDefinition"));
    EXPECT_FALSE(f.info->Button("showinbrowser")->isEnabled());
    EXPECT_TRUE(f.info->Button("launch")->isEnabled());
    f.click(home->childNodes()[1]);  // a group node: nothing offered
    for (const char* key : {"mnuViewShowInBrowser", "mnuViewShowInLumivarde", "mnuViewExplore", "mnuViewGoToDefinition", "mnuViewLaunch"})
        EXPECT_FALSE(f.enabled(key)) << key;

    // The right button selects, clicks and offers the pop-up only for a node with a tag.
    f.logs->GoToLogObjectDefinition();
    EXPECT_TRUE(f.log.contains("ClickSelectedNode '' 1 0"));
    // Selects without a click, which shows that the command reads the selection when it is called.
    // The key's 7 is linkRecord's default template id.
    f.tvwPublicationLog.setSelectedItem(const_cast<commoncontrols::Node*>(about));
    f.logs->GoToLogObjectDefinition();
    EXPECT_TRUE(f.log.contains("ClickSelectedNode 'tId=7' 1 0"));
}

TEST(PublicationLogs, DeletingLogs) {
    LogsFixture f;
    const long long r1 = f.addRun("tester", kFirst);
    const long long r2 = f.addRun("tester", kFirst.addSecs(60));
    f.addEntry(r1, {"A", "/s/a.htm", "u"});
    f.addEntry(r2, {"B", "/s/b.htm", "u"});
    f.logs->FillPublishLogsSelected(false, false);
    // The placeholder chosen: neither command does anything.
    f.logs->PubTreeDeleteCurrent();
    f.logs->PubTreeDeleteAll();
    EXPECT_EQ(f.cmbPublishLogs.count(), 3);

    f.cmbPublishLogs.setCurrentIndex(1);
    f.logs->ComboClick();
    EXPECT_EQ(f.rootTexts(), QStringList{"A"});
    // Deletes the chosen run with no question queued. The list is then rebuilt and r2 moves from
    // index 2 to index 1.
    f.logs->PubTreeDeleteCurrent();
    EXPECT_TRUE(f.rootTexts().isEmpty());
    EXPECT_EQ(f.cmbPublishLogs.count(), 2);
    EXPECT_EQ(f.cmbPublishLogs.itemData(1).toLongLong(), r2);

    // A run has to be chosen first, because with the placeholder current the command returns
    // before asking, as checked above.
    f.cmbPublishLogs.setCurrentIndex(1);
    f.logs->ComboClick();
    // The answer is queued before the call that asks. With No, the placeholder and r2 both stay.
    f.ui->expectMessage("Are you sure you want to delete all publication logs?", platform::ui::No);
    f.logs->PubTreeDeleteAll();
    EXPECT_EQ(f.cmbPublishLogs.count(), 2);
    f.ui->expectMessage("Are you sure you want to delete all publication logs?", platform::ui::Yes);
    f.logs->PubTreeDeleteAll();
    // Once no run is left the placeholder goes too, so the count is 0, not 1.
    EXPECT_EQ(f.cmbPublishLogs.count(), 0);
    EXPECT_TRUE(f.rootTexts().isEmpty());
    // An empty result means both queued questions were really asked.
    EXPECT_EQ(f.ui->pending(), "");
}

TEST(PublicationLogs, TheBarsButtons) {
    LogsFixture f;
    const long long run = f.addRun("tester", kFirst);
    f.addEntry(run, {"A", "/s/a.htm", "u"});
    // Selects the run but suppresses the click, leaving the tree empty. If "refresh" did act while
    // idle, "A" would appear and the next check would fail.
    f.logs->FillPublishLogsSelected(true, true);
    // "refresh" while idle does nothing; "remove" offers the deletions.
    f.logs->ButtonClick("refresh");
    EXPECT_TRUE(f.rootTexts().isEmpty());
    f.logs->ButtonClick("remove");
    EXPECT_EQ(f.popups, QStringList{"mnuPublicationTree"});
}

TEST(PublicationLogs, ARunFillsTheListAndTheTreeAsItGoes) {
    LogsFixture f;
    objApplicationSettings->bCheckLinks = false;
    const int id = f.sample.id("PublishSite");
    // The key has the same "tId=" form that DefinitionKey returns, here with the sample template's
    // real id.
    f.tree.add("tId=" + QString::number(id), "PublishSite", 1, "script");
    f.tree.selected = "tId=" + QString::number(id);
    // Returns once the run is over, so the checks can follow directly.
    f.hub.ProcessStartEngine(-1, false, QString(), false);
    ASSERT_EQ(f.cmbPublishLogs.count(), 2);
    // Index 1 is the new run itself, not the placeholder at 0.
    EXPECT_EQ(f.cmbPublishLogs.currentIndex(), 1);
    // Counts rows of all runs, so the comparison holds while this run's entries are the only ones
    // in the table.
    const auto rows = f.db().OpenRecordset("SELECT COUNT(*) FROM PublishLog", dao::dbOpenSnapshot);
    EXPECT_EQ(static_cast<int>(f.tvwPublicationLog.rootNodes().size()), rows->Fields(0).Value().toInt());
    // Without this check, a run that logged nothing would pass the comparison above as 0 equal to
    // 0.
    EXPECT_FALSE(f.tvwPublicationLog.rootNodes().empty());
}
