/*
 * Lets publishing tests drive the real hub and engine without the application around them.
 * PublishingFixture builds the sample engine, the tools and the hub, then hands the hub the tree
 * and panes doubles by address. Calls from the hub land in these doubles, which answer from plain
 * fields a test sets beforehand and append some calls to one shared log, so the order between tree
 * and panes can be checked. The project tree also feeds the menu state, through ToolContext, with
 * the length of its publish history. Global application settings live exactly as long as a
 * fixture, so two fixtures must not overlap.
 */
#pragma once
// The publishing hub over a copy of a shipped sample bound to a real engine that publishes
// into a temporary folder, the main window's tools, and stand-ins for the project tree and
// the object panes that record what they are asked.
#include "mainwindow/IObjectPanes.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/MainImages.h"
#include "mainwindow/MainTools.h"
#include "mainwindow/MenuState.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineRunFixture.h"
#include "platform/toolbars/Tool.h"
#include "platform/toolbars/ToolBarManager.h"
#include "publishing/Publishing.h"
#include "store/MemoFields.h"
#include "store/classApplicationSettings.h"
#include "support/IdleToolContext.h"
#include "support/ScriptedInteraction.h"
#include "support/TempHome.h"

#include <QMainWindow>
#include <QMap>
#include <functional>

namespace lvtest {

// Lookups of an unknown key return a default node, so NodeType answers 4 and the text, tag and
// image are empty.
struct TreeNode {
    QString text;
    QString tag;
    QString image;
    int type = 4;
};

struct PubTree : mainwindow::IProjectTree {
    QStringList& log;
    lvengine::EngineTemplates* engine = nullptr;
    // Kept beside the map because QMap sorts by key, while this list keeps the order of the add
    // calls. NodeExists looks only at the map, so a test deletes a node by removing it there.
    QStringList order;  // the node collection
    QMap<QString, TreeNode> nodes;
    QString selected;
    struct Entry {
        QString key;
        QString name;
        bool browser;
    };
    // Newest entry last: LastPublishKey and LastPublishShowInBrowser read the end of the list.
    QList<Entry> history;
    QMap<QString, std::shared_ptr<lvengine::ParameterDictionary>> remembered;
    QString executionKey;
    explicit PubTree(QStringList& l) : log(l) {}

    void add(const QString& key, const QString& text, int type, const QString& image = QString()) {
        order << key;
        nodes[key] = {text, QString(), image, type};
    }

    QStringList ServedKeys() const override { return {}; }
    bool InitTreeProject(bool, std::int32_t&, bool) override { return true; }
    void SaveTreeState() override {}
    bool NodeExists(const QString& key) const override { return nodes.contains(key); }
    // The selection moves only for a non-empty key with sel false; otherwise the old one stays.
    // The callback receives the resulting selection, not the key passed in: with "a" selected, a
    // click on "b" with sel true still reports "a".
    void ClickSelectedNode(const QString& key, bool focus, bool sel) override {
        if (!key.isEmpty() && !sel) selected = key;
        log << QStringLiteral("ClickSelectedNode '%1' %2 %3").arg(key).arg(focus).arg(sel);
        if (onClick) onClick(selected);
    }
    std::function<void(const QString&)> onClick;
    QString SelectedKey() const override { return selected; }
    void EnsureSelectedVisible() override {}
    int SubSpace() const override { return 0; }
    void FillClipboard(bool, tree::classLumivardeClipboard&) override {}
    void ProcessPasteTemplate(const tree::classLumivardeClipboard&, std::int32_t, bool, bool) override {}
    void ProcessPasteComponent(const tree::classLumivardeClipboard&, std::int32_t, bool) override {}
    bool EditDeleteObject(const tree::classLumivardeClipboard*) override { return false; }
    void EditProperties() override {}
    void Back() override {}
    void Forward() override {}
    QString NodeText(const QString& key) const override { return nodes.value(key).text; }
    QString NodeTag(const QString& key) const override { return nodes.value(key).tag; }
    void SetNodeTag(const QString& key, const QString& tag) override {
        // The check matters because operator[] would create a missing node, and NodeExists would
        // then report it.
        if (nodes.contains(key)) nodes[key].tag = tag;
    }
    QString NodeImage(const QString& key) const override { return nodes.value(key).image; }
    void SetNodeImage(const QString& key, const QString& image) override {
        if (nodes.contains(key)) nodes[key].image = image;
    }
    QStringList NodeKeys() const override { return order; }
    int NodeType(const QString& key) const override { return nodes.value(key).type; }
    void AddPublishHistory(const QString& key, const QString& name, bool browser) override {
        history.append({key, name, browser});
    }
    QString LastPublishKey() const override { return history.isEmpty() ? QString() : history.last().key; }
    bool LastPublishShowInBrowser() const override { return !history.isEmpty() && history.last().browser; }
    int PublishHistoryCount() const override { return static_cast<int>(history.size()); }
    std::shared_ptr<lvengine::ParameterDictionary> RememberedParameters(const QString& key) const override {
        // Gives a null pointer when nothing was remembered for the key.
        return remembered.value(key);
    }
    void RememberParameters(const QString& key, std::shared_ptr<lvengine::ParameterDictionary> values) override {
        remembered[key] = std::move(values);
    }
    QString ExecutionKey() const override { return executionKey; }
    void SetExecutionKey(const QString& key) override { executionKey = key; }
    // The image rules of the tree, enough for the tests: execution point, breakpoint, plain.
    QString TemplateImageKey(dao::Recordset& row, bool ignore) const override {
        const int id = row.Fields("Id").Value().toInt();
        const bool script = row.Fields("Type").Value().toInt() == 1;
        // The execution point wins over a breakpoint on the same row. With Id 12, executionKey
        // "tId=12" and a breakpoint set, the answer is "executionpoint"; with ignore true both
        // marks are skipped and the plain image comes back.
        if (!ignore && executionKey == "tId=" + QString::number(id)) return "executionpoint";
        if (!ignore && engine && engine->Breakpoints().Exists(0, id)) return script ? "scriptbreakpoint" : "templatebreakpoint";
        return script ? "script" : "template";
    }
    QString ComponentImageKey(dao::Recordset& row, bool ignore) const override {
        const int id = row.Fields("Id").Value().toInt();
        // Tested before ignore is looked at, so for components ignore holds back only the
        // breakpoint image. Breakpoints are looked up under kind 1 here and kind 0 for templates,
        // which keeps equal Ids apart.
        if (executionKey == "cId=" + QString::number(id)) return "executionpoint";
        if (!ignore && engine && engine->Breakpoints().Exists(1, id)) return "componentbreakpoint";
        return "component";
    }
};

struct PubPanes : mainwindow::IObjectPanes {
    QStringList& log;
    bool inUse = false;
    // Set to false to imitate an object that cannot be released: ReleaseCurrentObject then returns
    // false and inUse keeps its value.
    bool saves = true;
    // What the ask dialog answers for each call, in order; null is a cancel.
    QList<std::shared_ptr<lvengine::ParameterDictionary>> answers;
    // One entry per GetParameters call; a call without remembered values adds an empty list, so
    // the size is the number of asks.
    QList<QStringList> asked;  // the remembered values it was given, "name=value"
    QString title;
    explicit PubPanes(QStringList& l) : log(l) {}

    QStringList ServedKeys() const override { return {}; }
    bool ReleaseCurrentObject(bool keep, bool save) override {
        log << QStringLiteral("ReleaseCurrentObject %1 %2").arg(keep).arg(save);
        if (saves) inUse = false;
        return saves;
    }
    void LockInput() override { log << "LockInput"; }
    bool UseSelectedObject(int) override { return false; }
    int ParameterCount() const override { return 0; }
    void EditCutParameter() override {}
    void CopyParameter() override {}
    void EditPasteParameter() override {}
    void EditDeleteParameter(const std::shared_ptr<dao::Recordset>&) override {}
    void EditParameterProperties(const std::shared_ptr<dao::Recordset>&) override {}
    bool ObjectInUse() const override { return inUse; }
    void SetBringIntoUseImage() override {}
    void SetTitlePicture(const QString& image) override { title = image; }
    // Takes the next answer off the front of the queue. Once the queue is empty, further calls
    // return null and count as cancels: with one answer queued, the second ask is cancelled.
    std::shared_ptr<lvengine::ParameterDictionary> GetParameters(const QString&,
                                                                 const lvengine::ParameterDictionary* r) override {
        QStringList given;
        if (r)
            for (const auto& p : r->Items()) given << p->Name() + "=" + p->Value();
        asked << given;
        log << "GetParameters";
        return answers.isEmpty() ? nullptr : answers.takeFirst();
    }
};

// Values as the ask dialog hands them over.
inline std::shared_ptr<lvengine::ParameterDictionary> values(std::initializer_list<std::pair<QString, QString>> list) {
    auto d = std::make_shared<lvengine::ParameterDictionary>();
    // The key is lower-cased while the parameter keeps its spelling: "Title" is stored under
    // "title" but still reports the name "Title".
    for (const auto& [name, value] : list) d->Add(name.toLower(), std::make_shared<lvengine::EngineParameter>(name, value));
    return d;
}

// An idle window whose publish history is the tree's.
struct ToolContext : IdleToolContext {
    const PubTree& tree;
    explicit ToolContext(const PubTree& t) : tree(t) {}
    int publishHistoryCount() const override { return tree.PublishHistoryCount(); }
};

// Declaration order is initialization order and must be kept: log precedes the doubles that hold a
// reference to it, sample precedes engine and rec, and window, tools, imlMain and context precede
// menus, which precedes hub. Destruction runs in reverse, so the hub goes before what it points
// to.
struct PublishingFixture {
    TempHome home;
    ScopedInteraction ui;
    QStringList log;
    EngineSample sample;
    // Shares the engine held by value in sample: the deleter does nothing, so sample remains the
    // owner and a copy of this pointer must not be used after the fixture is gone.
    std::shared_ptr<lvengine::EngineTemplates> engine;
    PubTree tree{log};
    PubPanes panes{log};
    QMainWindow window;
    platform::toolbars::ToolBarManager* tools;
    commoncontrols::ImageList imlMain;
    ToolContext context{tree};
    mainwindow::MenuState menus;
    publishing::Publishing hub;
    EngineRecorder rec;

    explicit PublishingFixture(const QString& relative = QStringLiteral("Samples/HelloWorld.lmd"))
        : sample(relative, QStringLiteral("Local")),
          engine(std::shared_ptr<lvengine::EngineTemplates>(&sample.engine, [](lvengine::EngineTemplates*) {})),
          tools(makeTools(window)),
          menus(*tools, imlMain, context),
          hub(menus, *tools, &window),
          rec(sample.engine) {
        // Replaces the global settings with known values, so results don't depend on the user's
        // own.
        objApplicationSettings = std::make_shared<classApplicationSettings>();
        objApplicationSettings->sUsername = QStringLiteral("tester");
        objApplicationSettings->bDeleteMessageLog = true;
        objApplicationSettings->lNumMessageMax = 3000;
        objApplicationSettings->lNumberOfLogs = 4;
        objApplicationSettings->bShowFTPMessages = true;
        mainwindow::MainImages::Fill(imlMain);
        // The runs publish into the temporary folder and ask no confirmation.
        auto profile = sample.engine.Project()->Profiles().CurrentProfile();
        profile->setServerLocation(sample.site);
        profile->setConfirmPublication(false);
        sample.engine.Project()->SaveSettings();
        tree.engine = &sample.engine;
        // The hub is connected last, once the settings, images and profile are in place. Tests may
        // disconnect a part again by passing null, as for the project tree.
        hub.setEngine(engine);
        hub.setProjectTree(&tree);
        hub.setObjectPanes(&panes);
    }
    ~PublishingFixture() { objApplicationSettings.reset(); }

    // Static because it runs in the initializer list, where tools must exist before menus and hub
    // take a reference to it; it uses nothing but the already built window.
    static platform::toolbars::ToolBarManager* makeTools(QMainWindow& w) {
        w.setCentralWidget(new QWidget);
        auto* t = new platform::toolbars::ToolBarManager(w);
        t->Install(mainwindow::MainTools::Definitions());
        return t;
    }
    bool enabled(const QString& key) const { return tools->Tools(key).Enabled(); }

    // Adds a template folder (or, with scripts, a publication-script folder) under the parent.
    int addFolder(const QString& name, int parent, bool scripts = false) {
        const auto rs = scripts ? sample.engine.Project()->MakeFolders() : sample.engine.Project()->TemplateFolders();
        rs->AddNew();
        rs->Fields("Name").setValue(name);
        rs->Fields("FolderId").setValue(parent);
        // Read while the new record is still being edited, since in DAO Update does not leave the
        // added record current.
        const int id = rs->Fields("Id").Value().toInt();
        rs->Update();
        return id;
    }
    // Adds a template or script with the code in the folder; its node goes into the tree.
    int addTemplate(const QString& name, const QString& code, int folder = 0, int type = 0,
                    const QString& parameters = QString()) {
        // Qualified because this member hides the free function of the same name. That call
        // creates the row; the rest of the method finds it again by Id and fills in the folder and
        // parameters.
        const int id = lvtest::addTemplate(sample.engine, name, code, type);
        const auto rs = sample.engine.Project()->Templates();
        rs->setIndex("IndexId");
        // Seek works on the current index, so the index is chosen first, and Edit must come before
        // the field values are set.
        rs->Seek("=", {id});
        rs->Edit();
        rs->Fields("FolderId").setValue(folder);
        rs->Fields("AddParametersToFilename").setValue(false);
        GlobalRoutines::WriteMemoField(parameters, rs->Fields("Parameters"));
        rs->Update();
        // The key has the form TemplateImageKey compares with executionKey. A script with Id 12
        // becomes node "tId=12" of type 1 with image "script"; other types are entered as type 0
        // with image "template".
        tree.add("tId=" + QString::number(id), name, type == 1 ? 1 : 0, type == 1 ? "script" : "template");
        return id;
    }
};

}  // namespace lvtest
