/*
 * Sets up a working publication log view without a main window and lets tests drive and read it.
 * The constructor builds the info pane over the bare widgets, then the logs object over that pane,
 * and hands both to the base fixture's hub. Tests write run and entry rows straight into the
 * sample project's database, let the logs object read them, and compare the combo box and tree as
 * lists of texts. Lambdas in the hooks take the place of the window: they record messages and
 * pop-up keys, or do nothing.
 */
#pragma once
// The publication view of the info pane over the hub's fixture: the log list, its bar and
// the log tree offscreen, the window's FTP connection, and the messages handed over as the
// engine's. Log rows can be written directly for exact packed fields.
#include "PublishingFixture.h"

#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "publishing/InfoPane.h"
#include "publishing/PublicationLogs.h"
#include "publishing/TargetFtp.h"
#include "store/ProjectObject.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QTabWidget>
#include <QToolBar>

namespace lvtest {

// Members are destroyed in reverse order, so logs goes before ftp and info, on which it was built,
// and these go before the widgets whose addresses they were given. Keep that order when adding a
// member.
struct LogsFixture : PublishingFixture {
    QTabWidget tabDebugInfo;
    QToolBar tlbDebugPane;
    QComboBox cmbPublishLogs;
    QToolBar tlbPublishLogs;
    commoncontrols::ImageList imlPublication;
    commoncontrols::TreeView tvwPublicationLog;
    std::unique_ptr<publishing::InfoPane> info;
    publishing::TargetFtp ftp;
    std::unique_ptr<publishing::PublicationLogs> logs;
    QStringList messages;  // "status title: text"
    QStringList popups;

    LogsFixture() {
        tlbPublishLogs.addAction("remove")->setObjectName("remove");
        tlbPublishLogs.addAction("refresh")->setObjectName("refresh");
        // Tests compare a node's image by key, so the pictures themselves don't matter.
        for (const char* key : {"project", "resources", "components", "subbycomponent", "links", "parameters", "general",
                                "files", "question", "template", "templateserverscript", "lt"})
            imlPublication.Add(key, QPixmap(16, 16));
        tvwPublicationLog.setImageList(&imlPublication);
        info = std::make_unique<publishing::InfoPane>(
            publishing::InfoPane::Controls{&tabDebugInfo, &tlbDebugPane, &cmbPublishLogs, &tlbPublishLogs, &tvwPublicationLog},
            menus);
        info->hooks.innerHeight = [] { return 8000; };
        info->hooks.openBand = [] {};
        info->hooks.closeBand = [] {};
        info->hooks.layout = [] {};
        hub.setInfoPane(info.get());
        // Needs info to exist already, because it is dereferenced here.
        logs = std::make_unique<publishing::PublicationLogs>(
            publishing::PublicationLogs::Controls{&cmbPublishLogs, &tlbPublishLogs, &tvwPublicationLog}, *info, menus, ftp);
        // Captures this, so the engine is looked up when the hook runs, not when it is set.
        logs->hooks.engine = [this] { return engine; };
        logs->hooks.message = [this](const QString& title, int status, const QString& text) {
            // Title "Stop", status 0 and text "x" are recorded as "0 Stop: x".
            messages << QStringLiteral("%1 %2: %3").arg(status).arg(title, text);
        };
        logs->hooks.showPopup = [this](const QString& key) { popups << key; };
        logs->hooks.stopRequested = [this] { return hub.bStopRequested; };
        logs->setProjectTree(&tree);
        hub.setPublicationLogs(logs.get());
        hub.setPublishTarget(&ftp);
        GlobalRoutines::objProject() = sample.engine.Project();
    }
    // Runs before the members and the base's sample are destroyed, so the global slot doesn't
    // carry this project into the next test.
    ~LogsFixture() { GlobalRoutines::objProject().reset(); }

    dao::Database& db() { return *sample.engine.Project()->Database(); }
    // A run of the user at the time; its UserLog id.
    long long addRun(const QString& user, const QDateTime& when) {
        return db().AddRow("UserLog", {{"User", user}, {"TimeStamp", when}});
    }
    // The packed fields take ready-made strings, so a test chooses the separators itself. Left-out
    // trailing arguments give empty texts, type 0 and object 1.
    struct Entry {
        Entry(QString n, QString f, QString u, QString rep = {}, QString par = {}, QString lnk = {}, QString res = {},
              QString fil = {}, int t = 0, int obj = 1, QString ext = {})
            : name(std::move(n)), fileName(std::move(f)), url(std::move(u)), report(std::move(rep)), parameters(std::move(par)),
              links(std::move(lnk)), resources(std::move(res)), files(std::move(fil)), type(t), objectId(obj),
              paramExtension(std::move(ext)) {}
        QString name;
        QString fileName;
        QString url;
        QString report;
        QString parameters;
        QString links;
        QString resources;
        QString files;
        int type = 0;
        int objectId = 1;
        // Shown straight after the name in the tree: "Home" with "_en" reads "Home_en".
        QString paramExtension;
    };
    long long addEntry(long long run, const Entry& e) {
        return db().AddRow("PublishLog", {{"UserLogId", run},
                                          {"TemplateType", e.type},
                                          {"Name", e.name},
                                          {"ParamExtension", e.paramExtension},
                                          {"ObjectId", e.objectId},
                                          {"FileName", e.fileName},
                                          {"URL", e.url},
                                          {"Report", e.report},
                                          {"Parameters", e.parameters},
                                          {"Links", e.links},
                                          {"Resources", e.resources},
                                          {"Files", e.files}});
    }
    QStringList listTexts() const {
        QStringList out;
        for (int i = 0; i < cmbPublishLogs.count(); ++i) out << cmbPublishLogs.itemText(i);
        return out;
    }
    // Keeps the tree's order and repeats, so one comparison also catches a doubled or misplaced
    // node.
    QStringList rootTexts() const {
        QStringList out;
        for (const auto* n : tvwPublicationLog.rootNodes()) out << n->Text();
        return out;
    }
    static QStringList childTexts(const commoncontrols::Node& n) {
        QStringList out;
        for (const auto* c : n.childNodes()) out << c->Text();
        return out;
    }
    // Selects the node the way a click does.
    void click(commoncontrols::Node* node) {
        // Selecting comes first because GoToLogObjectDefinition works from the tree's selection,
        // not from the last click.
        tvwPublicationLog.setSelectedItem(node);
        logs->NodeClick(node);
    }
};

// A link record of the Links field: text, parameters, URL, template id, file.
inline QString linkRecord(const QString& text, const QString& file, const QString& id = "7", const QString& params = QString()) {
    return QStringList{text, params, "http://h/" + text, id, file}.join(QChar(4));
}

}  // namespace lvtest
