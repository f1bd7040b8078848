// The publication logs at scale, on a project made for the run: the link check of a log of
// 10,000 documents (10 links each, 2,000 distinct local targets) against one of 100 documents,
// per link; the same check with the targets on a local FTP server, its messages in the message
// pane, against FtpClient::FileSize on the distinct targets over one connection; and ShowLog
// and LogAdded for 10,000 entries against 1,000, per entry. The ratios and their goals are
// printed at the end.
#include "support/IdleToolContext.h"
#include "support/LocalFtpServer.h"
#include "support/RatioReporter.h"

#include "mainwindow/MainImages.h"
#include "mainwindow/MainTools.h"
#include "mainwindow/MenuState.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineLogEntry.h"
#include "platform/engine/EngineMessage.h"
#include "platform/engine/EngineProject.h"
#include "platform/ftp/FtpClient.h"
#include "platform/system/Paths.h"
#include "platform/toolbars/ToolBarManager.h"
#include "publishing/InfoPane.h"
#include "publishing/Publishing.h"
#include "publishing/PublicationLogs.h"
#include "publishing/TargetFtp.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Targets whose number divides by 10 are left out on disk, so 200 of the 2,000 are missing.
constexpr int kTargets = 2000;
constexpr int kLinks = 10;
constexpr int kFtpTargets = 200;
// 200 documents of 10 links make 2,000 links on 200 targets. As 7 and 200 share no factor, the
// link formula hits each target exactly ten times.
constexpr int kFtpDocuments = 200;

// Made on the first call, which main does before anything else needs a path, and removed at the
// end of the process, after main has let go of the logs and the project.
QTemporaryDir& workDir() {
    static QTemporaryDir dir;
    return dir;
}

using Context = lvtest::IdleToolContext;

// The project with one run per log size, the local targets (every tenth one missing) and
// the window's controls the logs live on.
struct Logs {
    // Members are destroyed in reverse order, so the hub, the logs and the info pane go before the
    // controls, menus and project they were built on. Keep that order when adding a member.
    std::shared_ptr<lvengine::EngineProject> project = std::make_shared<lvengine::EngineProject>();
    QMainWindow window;
    platform::toolbars::ToolBarManager* tools;
    commoncontrols::ImageList iml;
    Context context;
    std::unique_ptr<mainwindow::MenuState> menus;
    QTabWidget tabs;
    QToolBar bar;
    QComboBox list;
    QToolBar logBar;
    commoncontrols::ImageList imlPublication;
    commoncontrols::TreeView tree;
    std::unique_ptr<publishing::InfoPane> info;
    publishing::TargetFtp ftp;
    std::unique_ptr<publishing::PublicationLogs> logs;
    std::unique_ptr<publishing::Publishing> hub;
    std::map<int, long long> runs;  // documents -> UserLog id
    // The UserLog id of the run whose links carry the "ftp:" prefix; it is kept apart from the
    // runs keyed by size.
    long long ftpRun = 0;
    std::unique_ptr<lvtest::LocalFtpServer> server;

    Logs() {
        // Comes first because addRun writes into this project's database.
        project->CreateProject(vellumkit::VellumFileName(workDir().filePath("Logs.lmd")));
        GlobalRoutines::objProject() = project;
        QDir().mkpath(workDir().filePath("site"));
        // Opening for writing creates an empty file, and the temporary QFile closes it at once.
        // t0, t10, t20 and so on are skipped, so the check meets missing targets too.
        for (int t = 0; t < kTargets; ++t)
            if (t % 10 != 0) QFile(target(t)).open(QIODevice::WriteOnly);
        // Document 3, link 2 gives 21 + 26 = 47, so t47.htm, which exists; document 1, link 1
        // gives 20, a missing one. The 10,000 documents hit each target 50 times, while the 100
        // documents reach no further than t810.
        for (int documents : {100, 1000, 10000}) runs[documents] = addRun(documents, [](int d, int l) {
            return target((d * 7 + l * 13) % kTargets);
        });
        // The server must run before the profile below is filled, since its port is asked from it.
        // It leaves out the same tenth as the local files.
        server = std::make_unique<lvtest::LocalFtpServer>();
        for (int t = 0; t < kFtpTargets; ++t)
            if (t % 10 != 0) server->put(QStringLiteral("site/t%1.htm").arg(t), "x");
        ftpRun = addRun(kFtpDocuments, [](int d, int l) { return QStringLiteral("ftp:/site/t%1.htm").arg((d * 7 + l * 13) % kFtpTargets); });
        auto profile = project->Profiles().CurrentProfile();
        profile->setFTPServer("127.0.0.1");
        profile->setFTPPort(server->port());
        profile->setFTPUsername(lvtest::LocalFtpServer::kUser);
        profile->setFTPPassword(lvtest::LocalFtpServer::kPassword);
        profile->setPassiveConnection(true);

        window.setCentralWidget(new QWidget);
        tools = new platform::toolbars::ToolBarManager(window);
        tools->Install(mainwindow::MainTools::Definitions());
        mainwindow::MainImages::Fill(iml);
        menus = std::make_unique<mainwindow::MenuState>(*tools, iml, context);
        // The keys need pictures of the right size, not their content. QPixmap needs the
        // application object, so Logs can be made only after main has created it.
        for (const char* key : {"project", "resources", "components", "subbycomponent", "links", "parameters", "general",
                                "files", "question", "template", "templateserverscript", "lt"})
            imlPublication.Add(key, QPixmap(16, 16));
        tree.setImageList(&imlPublication);
        // Made before the logs, which take it as an argument; both work on the same list, log bar
        // and tree.
        info = std::make_unique<publishing::InfoPane>(publishing::InfoPane::Controls{&tabs, &bar, &list, &logBar, &tree}, *menus);
        logs = std::make_unique<publishing::PublicationLogs>(publishing::PublicationLogs::Controls{&list, &logBar, &tree}, *info,
                                                              *menus, ftp);
        // The check's messages go to the message pane through the publishing hub, as in the window.
        hub = std::make_unique<publishing::Publishing>(*menus, *tools, &window);
        hub->setInfoPane(info.get());
        // The lambda keeps this, so the object must stay where it was built, as it does in the
        // holder's unique_ptr.
        logs->hooks.message = [this](const QString& title, int status, const QString& text) {
            lvengine::EngineMessage m;
            m.setTitle(title);
            m.setStatus(status);
            m.setMessage(text);
            hub->ShowMessage(m);
        };
        // Answers no at all times, so that a check runs through to its last link.
        logs->hooks.stopRequested = [] { return false; };
    }
    static QString target(int t) { return workDir().filePath(QStringLiteral("site/t%1.htm").arg(t)); }

    // Adds one UserLog row, then one PublishLog row per document pointing to it, and returns the
    // id of the first. The callback gets the document and link numbers and supplies the link's
    // target.
    long long addRun(int documents, const std::function<QString(int, int)>& link) {
        auto& db = *project->Database();
        const long long run = db.AddRow("UserLog", {{"User", QStringLiteral("bench")}, {"TimeStamp", QDateTime::currentDateTime()}});
        // One transaction for all documents: 10,000 rows would otherwise be committed one by one.
        db.Execute("BEGIN");
        for (int d = 0; d < documents; ++d) {
            QStringList records;
            // A link is five fields joined by character 4, the second of them empty and the last
            // the target. The ten records are then joined by character 0 in the Links column, so
            // neither character may occur in a field.
            for (int l = 0; l < kLinks; ++l)
                records << QStringList{QStringLiteral("link%1").arg(l), QString(), QStringLiteral("http://h/%1").arg(l), "1", link(d, l)}
                               .join(QChar(4));
            db.AddRow("PublishLog", {{"UserLogId", run}, {"TemplateType", 0}, {"Name", QStringLiteral("doc%1").arg(d)},
                                     {"ParamExtension", QString()}, {"ObjectId", 1}, {"FileName", QStringLiteral("/s/doc%1.htm").arg(d)},
                                     {"URL", QString()}, {"Report", QString()}, {"Parameters", QString()},
                                     {"Links", records.join(QChar(0))}, {"Resources", QString()}, {"Files", QString()}});
        }
        db.Execute("COMMIT");
        return run;
    }
    // Selects the run in the list and shows its tree.
    void choose(long long run) {
        // The list is filled first because findData looks among the entries already there, by the
        // run id each one carries. An id that is not listed gives -1, which leaves nothing
        // selected.
        logs->FillPublishLogsSelected(false, false);
        list.setCurrentIndex(list.findData(run));
        logs->ComboClick();
    }
};

// Made on first use and ended before the application, which its widgets need.
std::unique_ptr<Logs>& logsHolder() {
    static std::unique_ptr<Logs> logs;
    return logs;
}
// The first call pays for creating the project and its logs. The benchmarks call it ahead of their
// loops, which keeps that cost out of the times.
Logs& theLogs() {
    auto& logs = logsHolder();
    if (!logs) logs = std::make_unique<Logs>();
    return *logs;
}

std::map<int, double> g_perLink;   // documents -> seconds per link
std::map<int, double> g_perEntry;  // entries -> seconds per entry
std::vector<double> g_ftpCheck, g_ftpSizes;

// Zero means that no time was kept yet, which is also what the maps give for a new key. Runs of 5,
// 4 and 6 leave 4.
void keepFastest(double& slot, double seconds) {
    if (slot == 0 || seconds < slot) slot = seconds;
}

void LocalLinkCheck(benchmark::State& state) {
    Logs& l = theLogs();
    const int documents = static_cast<int>(state.range(0));
    // The size must be one the constructor made a run for, as a map lookup with another number
    // would add the id 0. The run is chosen once, so all iterations check the same tree.
    l.choose(l.runs[documents]);
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        l.logs->CheckLinks();
        // Half a second for 10,000 documents is 0.5 / 100,000 links, or 5 microseconds per link.
        keepFastest(g_perLink[documents], t.nsecsElapsed() / 1e9 / (documents * kLinks));
    }
}

// In turns, so that a change of the machine's load falls on both: the check on a freshly
// filled log tree (its documents not yet expanded, as after a run), and FileSize alone on the
// distinct targets over a new connection.
void FtpLinkCheckAgainstFileSize(benchmark::State& state) {
    Logs& l = theLogs();
    for (auto _ : state) {
        l.choose(l.ftpRun);
        // Drops the connection left from the turn before, so the check has to connect within its
        // time, just as the plain client does below.
        l.ftp.Disconnect();
        QElapsedTimer t;
        t.start();
        l.logs->CheckLinks();
        g_ftpCheck.push_back(t.nsecsElapsed() / 1e9);

        platform::ftp::FtpClient client;
        client.setHost("127.0.0.1");
        client.setPort(l.server->port());
        client.setUser(lvtest::LocalFtpServer::kUser);
        client.setPassword(lvtest::LocalFtpServer::kPassword);
        // The client is set up before the clock restarts, so its time holds the connection and the
        // size requests.
        t.restart();
        client.Connect();
        // Asks once for each of the 200 targets, the missing ones included. The check has 2,000
        // links to the same targets, so it can come near this time only by not asking the server
        // again for each link.
        for (int i = 0; i < kFtpTargets; ++i) benchmark::DoNotOptimize(client.FileSize(QStringLiteral("/site/t%1.htm").arg(i)));
        g_ftpSizes.push_back(t.nsecsElapsed() / 1e9);
    }
}

void ShowLogAndLogAdded(benchmark::State& state) {
    Logs& l = theLogs();
    const int entries = static_cast<int>(state.range(0));
    const long long run = l.runs[entries];
    std::vector<long long> ids;
    // The ids are read before the clock starts, so this query is not part of the time per entry.
    const auto rs = l.project->Database()->OpenRecordset("SELECT ID FROM PublishLog WHERE UserLogId = ?", 0, 0, {run});
    for (; !rs->Eof(); rs->MoveNext()) ids.push_back(rs->Fields(0).Value().toLongLong());
    // A setting of the whole process, turned on before the first entry is handed over.
    objApplicationSettings->bContinuousPubTreeUpdate = true;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        l.logs->ShowLog(run, 0, true);
        // Empties the tree that ShowLog just filled, so that LogAdded builds it up again from
        // nothing, entry by entry.
        l.logs->ClearLogTree();
        for (long long id : ids) {
            lvengine::EngineLogEntry entry;
            // The entry carries nothing but its log id, so whatever else the handler shows has to
            // come from the stored row.
            entry.setLogId(static_cast<int>(id));
            l.logs->objTemplates_LogAdded(entry);
        }
        // The time covers both ways of filling the tree: 20 ms for 1,000 entries counts as 20
        // microseconds per entry.
        keepFastest(g_perEntry[entries], t.nsecsElapsed() / 1e9 / entries);
    }
}

}  // namespace

// The sizes given here and for ShowLogAndLogAdded are the keys the summary in main looks up, so
// change them together.
BENCHMARK(LocalLinkCheck)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(FtpLinkCheckAgainstFileSize)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(ShowLogAndLogAdded)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    // Set before QApplication is made, which reads it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Moves the program's home into the temporary directory before the settings or the project are
    // created.
    platform::Paths::SetHomeForTests(workDir().filePath("home"));
    QApplication app(argc, argv);
    // Must exist before the benchmarks run, since they write through this pointer.
    objApplicationSettings = std::make_shared<classApplicationSettings>();
    objApplicationSettings->sUsername = QStringLiteral("bench");
    objApplicationSettings->bCheckLinks = true;
    objApplicationSettings->bShowFTPMessages = false;
    objApplicationSettings->bDeleteMessageLog = true;
    objApplicationSettings->lNumMessageMax = 3000;
    benchmark::Initialize(&argc, argv);
    // The fastest run of each kind, per link and per entry, as the benchmarks kept them.
    lvbench::RatioReporter reporter([](const lvbench::RunTimes&) {
        // A size that did not run, for example because of a filter, reads as 0 here; the ratio is
        // then printed as 0 and nothing is divided by zero.
        const double linkRatio = g_perLink[100] > 0 ? g_perLink[10000] / g_perLink[100] : 0;
        const double entryRatio = g_perEntry[1000] > 0 ? g_perEntry[10000] / g_perEntry[1000] : 0;
        const double ftpCheck = lvbench::Median(g_ftpCheck), ftpSizes = lvbench::Median(g_ftpSizes);
        const double ftpRatio = ftpSizes > 0 ? ftpCheck / ftpSizes : 0;
        std::printf("ShowLog and LogAdded per entry: 10,000 entries %.1f us, 1,000 entries %.1f us, ratio %.2f (goal: at most 1.3)\n",
                    g_perEntry[10000] * 1e6, g_perEntry[1000] * 1e6, entryRatio);
        std::printf("FTP link check of %d documents %.3f s, FileSize on the %d targets %.3f s (medians of %zu), ratio %.2f "
                    "(goal: at most 1.2)\n",
                    kFtpDocuments, ftpCheck, kFtpTargets, ftpSizes, g_ftpCheck.size(), ftpRatio);
        std::printf("link check per link: 10,000 documents %.2f us, 100 documents %.2f us, ratio %.2f (goal: at most 1.3)\n",
                    g_perLink[10000] * 1e6, g_perLink[100] * 1e6, linkRatio);
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The widgets in Logs have to go while the application still exists. The project is shared by
    // Logs and the global pointer, so both must be released for it to end here, ahead of its
    // directory.
    logsHolder().reset();
    GlobalRoutines::objProject().reset();
    return 0;
}
