/*
 * Builds the main window and carries the program through start-up, the opening of a project, key
 * handling and shutdown. The constructor creates the controls and connects the toolbars. Form_Load
 * then creates the settings, restores the layout, prepares the syntax module and calls
 * StartOpenProject, which sets objTemplates and has the tree, publishing and search parts filled.
 * Those parts are pointers that can be null, so calls to them are guarded. closeEvent stores the
 * state and closes the project, and m_unloaded keeps a finished window from being shown,
 * previewing keys or closing twice.
 */
#include "mainwindow/frmMain.h"

#include "codewizards/frmFetchingInfo.h"
#include "controls/ucUpdateInfo.h"
#include "mainwindow/ICodeWizards.h"
#include "mainwindow/IObjectPanes.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/IProjectWizards.h"
#include "mainwindow/IPublishing.h"
#include "mainwindow/IReferenceUpdates.h"
#include "mainwindow/ITableView.h"
#include "mainwindow/ISearchReplace.h"
#include "mainwindow/ISyntaxModule.h"
#include "mainwindow/MainAccelerators.h"
#include "mainwindow/MainImages.h"
#include "mainwindow/MainTools.h"
#include "mainwindow/MenuLayoutFile.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/ProjectBackup.h"
#include "mainwindow/ProjectClosing.h"
#include "mainwindow/ProjectOpening.h"
#include "mainwindow/ProjectSettingsLock.h"
#include "mainwindow/SplitterDrag.h"
#include "mainwindow/StartupScreens.h"
#include "mainwindow/UpdateCheck.h"
#include "mainwindow/frmAbout.h"
#include "mainwindow/frmApplicationSettings.h"
#include "mainwindow/frmGauge.h"
#include "mainwindow/frmImportantNotice.h"
#include "mainwindow/frmNewExistingRecent.h"
#include "mainwindow/frmStartUp.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "editorcontrol/QuilltextDispatch.h"
#include "platform/commoncontrols/TabControl.h"
#include "platform/automation/PropertyBag.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/system/Help.h"
#include "platform/system/Paths.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/commoncontrols/ToolBar.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/toolbars/ToolBarManager.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"
#include "platform/ui/ProductTitle.h"
#include "store/GlobalRoutines.h"
#include "store/LookupLists.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"
#include "store/modShared.h"
#include "tree/classLumivardeClipboard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QXmlStreamReader>
#include <cmath>

using platform::ui::Twips;
using vellumkit::VellumFileName;
using vellumkit::VellumUtility;

namespace {

// The one error number that start-up survives. Form_Load reports it and goes on with the next
// step, while other errors close the window.
constexpr int kErrSettingsRead = 64001;

// Form_Load sets this pointer, not the constructor, so instance() gives null until loading begins.
// Being a QPointer, it also turns null by itself when the window is destroyed.
QPointer<frmMain>& theMainWindow() {
    static QPointer<frmMain> window;
    return window;
}

// The installer has to be stored before a window is constructed, because the constructor calls it
// once, as its last act. By then the controls, the dispatcher and the menu state exist for the
// subsystems to attach to.
std::function<void(frmMain&)>& subsystemInstaller() {
    static std::function<void(frmMain&)> installer;
    return installer;
}

QString& commandLineOverride() {
    static QString text;
    return text;
}
// Kept apart from the text so that an empty override counts as given: CommandLine() then returns
// an empty string instead of falling back to the real arguments.
bool& commandLineOverridden() {
    static bool set = false;
    return set;
}

// The addresses the web commands open: settings, with the program's own defaults.
QFrame* splitterBar(QWidget* parent, const char* name, Qt::CursorShape cursor) {
    auto* bar = new QFrame(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setCursor(cursor);
    bar->setFrameShape(QFrame::NoFrame);
    return bar;
}


}  // namespace

// The order of the steps counts. The image list and the tools come before the MenuState that
// refers to them, the tab pages before the editors placed on them, and the splitter bars before
// the SplitterDrag that moves them. Nothing here reads the settings, which do not exist until
// Form_Load creates them.
frmMain::frmMain(QWidget* parent)
    : FormMainWindow(parent),
      m_dispatcher([this] { return bSettingToolState(); }),
      m_edit(static_cast<mainwindow::IEditHost&>(*this)),
      m_keys(static_cast<mainwindow::IEditHost&>(*this), m_edit) {
    setObjectName(QStringLiteral("frmMain"));
    // Closing the window also deletes it, so it must be created with new and not on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(platform::ui::ProductTitle());
    resize(Twips::toPxX(9615, this), Twips::toPxY(6780, this));

    imlMain = new commoncontrols::ImageList(this);
    imlMain->setObjectName(QStringLiteral("imlMain"));
    mainwindow::MainImages::Fill(*imlMain);
    MainToolbars = new platform::toolbars::ToolBarManager(*this);
    MainToolbars->setObjectName(QStringLiteral("MainToolbars"));
    MainToolbars->Install(mainwindow::MainTools::Definitions());
    mainwindow::MainAccelerators::Install(*MainToolbars);
    m_menuState = std::make_unique<mainwindow::MenuState>(*MainToolbars, *imlMain,
                                                         static_cast<mainwindow::IToolStateContext&>(*this));

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    imlGoto = new commoncontrols::ImageList(this);
    imlGoto->setObjectName(QStringLiteral("imlGoto"));
    mainwindow::MainImages::FillGoto(*imlGoto);
    tlbGoto = new commoncontrols::ToolBar(client);
    tlbGoto->setObjectName(QStringLiteral("tlbGoto"));
    tlbGoto->setOrientation(Qt::Vertical);
    tlbGoto->setImageList(imlGoto);
    Twips::setGeometryTwips(tlbGoto, 0, 0, 300, 3600);
    tvwProject = new commoncontrols::TreeView(client);
    tvwProject->setObjectName(QStringLiteral("tvwProject"));
    tvwProject->setImageList(imlMain);
    lvwRoot = new commoncontrols::ListView(client);
    lvwRoot->setObjectName(QStringLiteral("lvwRoot"));
    lvwRoot->setSmallIcons(imlMain);
    lvwRoot->setVisible(false);
    contTemplateComponent = new QFrame(client);
    contTemplateComponent->setObjectName(QStringLiteral("contTemplateComponent"));
    contTemplateComponent->setFrameShape(QFrame::StyledPanel);
    imgSplitterVertical = splitterBar(client, "imgSplitterVertical", Qt::SplitHCursor);
    imgSplitterHorizontal = splitterBar(client, "imgSplitterHorizontal", Qt::SplitVCursor);
    imgSplitterHorizontalParams = splitterBar(contTemplateComponent, "imgSplitterHorizontalParams", Qt::SplitVCursor);
    tabCode = new commoncontrols::TabControl(contTemplateComponent);
    tabCode->setObjectName(QStringLiteral("tabCode"));
    // The order of the captions fixes the page indexes: txtCode is placed on page 0 and
    // txtPreprocessedCode on page 2. A caption inserted before either of them would put the editor
    // on the wrong page.
    for (const char* caption : {"Code", "Comments", "Running Code"}) tabCode->AddTab(QString::fromLatin1(caption));
    txtCode = new quilltext::CQuilltextCtrl(tabCode->widget(0));
    txtCode->setObjectName(QStringLiteral("txtCode"));
    // The Edit commands reach the editor through its automation interface.
    m_codeEditor = std::make_shared<quilltext::QuilltextDispatch>(txtCode);
    connectCodeEditor();
    txtPreprocessedCode = new quilltext::CQuilltextCtrl(tabCode->widget(2));
    txtPreprocessedCode->setObjectName(QStringLiteral("txtPreprocessedCode"));
    txtPreprocessedCode->setLocked(true);
    connectHyperlinks(txtCode);
    connectHyperlinks(txtPreprocessedCode);
    for (QWidget* editor : {static_cast<QWidget*>(txtCode), static_cast<QWidget*>(txtPreprocessedCode)})
        Twips::setGeometryTwips(editor, 60, 60, 4000, 3000);
    imlRE = new commoncontrols::ImageList(this);
    imlRE->setObjectName(QStringLiteral("imlRE"));
    mainwindow::MainImages::FillEditor(*imlRE);
    labDragDrop = new QLabel(QStringLiteral("dragdrop"), client);
    labDragDrop->setObjectName(QStringLiteral("labDragDrop"));
    labDragDrop->setVisible(false);
    mainwindow::MainImages::FillDragPictures(*labDragDrop);
    tabDebugInfo = new QTabWidget(client);
    tabDebugInfo->setObjectName(QStringLiteral("tabDebugInfo"));
    // ResetInterfaceForProject hides the page at index 1, "Browser", by its number, so a change of
    // order here must be followed there.
    for (const char* caption : {"Messages", "Browser", " Document Content", "Identifiers", "Output So Far", "Call Stack"})
        tabDebugInfo->addTab(new QWidget(tabDebugInfo), QString::fromLatin1(caption));
    tabDebugInfo->setVisible(false);
    Twips::setGeometryTwips(imgSplitterVertical, mainwindow::MainLayout::kDefaultVerSplitbarPos, 0, 90, 4000);
    Twips::setGeometryTwips(imgSplitterHorizontalParams, 0, mainwindow::MainLayout::kDefaultParamSplitbarPos, 4000,
                            mainwindow::MainLayout::kParamsSplitterHeight);
    Twips::setGeometryTwips(tabDebugInfo, 30, mainwindow::MainLayout::kDefaultHorSplitbarPos, 4000, 1500);

    // The helper gets functions instead of values, so a drag reads the layout as it stands at that
    // moment and not as it was at construction. Without a laid-out info pane m_lastLayout.info is
    // empty, and the top of its bar is given as 0.
    m_splitters = new mainwindow::SplitterDrag(
        {this, imgSplitterVertical, imgSplitterHorizontal, imgSplitterHorizontalParams, contTemplateComponent,
         [this] { return clientHeightTwips(); }, [this] { Form_Resize(); }, [this] { m_editPane.horBarMoved = true; },
         [this] { return m_lastLayout.codeTab.top; },
         [this] { return m_lastLayout.info ? m_lastLayout.info->debugPaneBar.top : 0; },
         [this] { return MainToolbars->Tools(QStringLiteral("mnuViewInfoPane")).State() != 0; }},
        this);

    // The status bar's five panels, by their keys; the subsystems fill, show and hide them.
    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    for (const char* key : {"user", "published", "location", "anim", "inprogress"}) {
        auto* panel = new QLabel(status);
        panel->setObjectName(QString::fromLatin1(key));
        // The stretch factor of 1 gives the spare width of the status bar to the location panel,
        // while the other four keep a factor of 0.
        status->addWidget(panel, QLatin1String(key) == QLatin1String("location") ? 1 : 0);
    }
    panLocation = status->findChild<QLabel*>(QStringLiteral("location"));
    panUser = status->findChild<QLabel*>(QStringLiteral("user"));
    panUser->setText(QStringLiteral("Not edited"));
    setStatusBar(status);

    ucUpdateInfo1 = new ucUpdateInfo(client);
    ucUpdateInfo1->setObjectName(QStringLiteral("ucUpdateInfo1"));
    ucUpdateInfo1->setVisible(false);
    ucUpdateInfo1->ReadProperties(
        automation::PropertyBag::readFormData(QStringLiteral(":/forms/frmMain.json")).at(QStringLiteral("ucUpdateInfo1")));
    m_updateCheck = new UpdateCheck(ucUpdateInfo1, this);
    m_updateCheck->showWaitingWindow = [this] { frmFetchingInfo::ShowWaiting(this); };
    m_updateCheck->closeWaitingWindow = [] { frmFetchingInfo::CloseWaiting(); };

    connect(MainToolbars, &platform::toolbars::ToolBarManager::ToolClick, this,
            [this](platform::toolbars::Tool& tool) { m_dispatcher.ToolClick(tool); });
    connect(MainToolbars, &platform::toolbars::ToolBarManager::ComboChange, this,
            [this](platform::toolbars::Tool& tool) { platform::tryStep([&] { MainToolbars_ComboChange(tool); }); });
    connect(MainToolbars, &platform::toolbars::ToolBarManager::ToolDropDown, this,
            [this](platform::toolbars::Tool& tool, float x, float y) {
                platform::tryStep([&] { MainToolbars_ToolDropDown(tool, x, y); });
            });
    buildDispatchTable();
    // Holds a command back when the project is read-only and the command writes to it. Both
    // questions are asked when the rule runs, so it follows whichever project is open then.
    m_dispatcher.setHeldRule(
        [](const QString& key) { return GlobalRoutines::ProjectIsReadOnly() && GlobalRoutines::CommandWritesProject(key); });
    // The dispatcher alone knows which commands are pending, and this rule lets the menu state ask
    // it, so that both agree on what stays disabled.
    m_menuState->setPendingRule([this](const QString& key) { return m_dispatcher.IsPending(key); });
    // The window previews every key before the focused control.
    qApp->installEventFilter(this);
    if (subsystemInstaller()) subsystemInstaller()(*this);
}

void frmMain::setSubsystemInstaller(std::function<void(frmMain&)> installer) {
    subsystemInstaller() = std::move(installer);
}

// The pointer is cleared only if it still refers to this window, so destroying one window does not
// unregister another that has loaded since.
frmMain::~frmMain() {
    if (theMainWindow() == this) theMainWindow() = nullptr;
}

frmMain* frmMain::instance() { return theMainWindow(); }

// The first argument is the program itself and is dropped. Joining the rest with blanks puts
// together a path given without quotes: the two arguments "My" and "Project" become "My Project".
QString frmMain::CommandLine() {
    if (commandLineOverridden()) return commandLineOverride();
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty()) args.removeFirst();
    return args.join(QLatin1Char(' '));
}

void frmMain::setCommandLineForTests(const QString& commandLine) {
    commandLineOverride() = commandLine;
    commandLineOverridden() = true;
}

// The dispatcher receives a callback to this method before m_menuState has been created, so a
// missing menu state has to count as not setting a tool.
bool frmMain::bSettingToolState() const { return m_menuState && m_menuState->bSettingToolState(); }

// StartOpenProject sets objTemplates once a project has been started, so a null engine also means
// that no project has been opened.
bool frmMain::engineExists() const { return objTemplates != nullptr; }
bool frmMain::engineRunning() const { return objTemplates && objTemplates->IsRunning(); }

namespace {
// The main window's controls that the Edit commands know, by their names.
mainwindow::ActiveControl controlByName(const QString& name) {
    using mainwindow::ActiveControl;
    // A name missing from this table gives Other, which activeWidget takes as a sign to look
    // further up the parents. A new control that the Edit commands should know needs an entry here
    // under its exact object name.
    static const QHash<QString, ActiveControl> names = {
        {"txtCode", ActiveControl::CodeEditor},         {"rtxtComments", ActiveControl::Comments},
        {"rtxtResourceComments", ActiveControl::ResourceComments},
        {"txtDescription", ActiveControl::Description}, {"lvwParameters", ActiveControl::Parameters},
        {"tvwProject", ActiveControl::ProjectTree},     {"lvwRoot", ActiveControl::ObjectList},
        {"txtLineNumber", ActiveControl::LineNumber},   {"dbTable", ActiveControl::TableGrid},
        {"picTable", ActiveControl::TableGrid},         {"tvwPublicationLog", ActiveControl::PublicationLog},
    };
    return names.value(name, ActiveControl::Other);
}
}  // namespace

// Climbs from the focused widget to the first parent whose name is in the table. If the focus is
// in an unnamed child of txtCode, the result is txtCode. The climb stops at this window, and a
// known control that belongs to another window gives null.
QWidget* frmMain::activeWidget() const {
    // The known control the focus is in: the focused widget or the control it is part of.
    for (QWidget* w = QApplication::focusWidget(); w && w != this; w = w->parentWidget())
        if (controlByName(w->objectName()) != mainwindow::ActiveControl::Other) return w->window() == this ? w : nullptr;
    return nullptr;
}

mainwindow::ActiveControl frmMain::activeControl() const {
    const QWidget* w = activeWidget();
    return w ? controlByName(w->objectName()) : mainwindow::ActiveControl::Other;
}

// The clipboard object is created when it is first asked for. clipboardEmpty and clipboardKind
// test the pointer themselves, so asking about the clipboard creates nothing and reports empty or
// kind 0.
tree::classLumivardeClipboard& frmMain::copyClipboard() {
    if (!m_copyClipboard) m_copyClipboard = std::make_unique<tree::classLumivardeClipboard>();
    return *m_copyClipboard;
}

bool frmMain::clipboardEmpty() const { return !m_copyClipboard || m_copyClipboard->IsEmpty(); }
int frmMain::clipboardKind() const { return m_copyClipboard ? m_copyClipboard->eType : 0; }
// Without a tree the answer is -1, while the similar getters below fall back to false, an empty
// list or 0.
int frmMain::subSpace() const { return m_tree ? m_tree->SubSpace() : -1; }
bool frmMain::searchInitialized() const { return m_search && m_search->Initialized(); }
QStringList frmMain::listSelectedKeys() const { return m_tree ? m_tree->ListSelectedKeys() : QStringList(); }
int frmMain::publishHistoryCount() const { return m_publishing ? m_publishing->PublishHistoryCount() : 0; }


void frmMain::selectTreeNode(const QString& key) {
    // A node already selected is not opened again.
    if (m_tree && m_tree->SelectedKey() != key) m_tree->ClickSelectedNode(key, false, false);
}

// ---- load and activation -------------------------------------------------------------------

void frmMain::Form_Load() {
    // Registered before the first step, so code called by the steps can already reach this window
    // through instance().
    theMainWindow() = this;
    bool failed = false;
    // Runs one start-up step and catches what it throws, which lets the steps below read as a
    // plain list. After a settings error the next step still runs. After any other error
    // bInitFailed and failed are set, the window closes and the remaining steps are skipped.
    // m_unloadFromCode is set before close() so that closeEvent does not store user state or close
    // the project.
    const auto step = [&](const std::function<void()>& f) {
        if (failed) return;
        try {
            f();
        } catch (const std::exception&) {
            const platform::Error e = platform::errorFromException(std::current_exception());
            VellumUtility::HourglassOff();
            GlobalRoutines::CloseStartupScreens();
            if (e.number() == kErrSettingsRead) {
                platform::ui::MsgBox(QStringLiteral("An error occurred reading the application settings."),
                                     platform::ui::mb::Exclamation, platform::ui::ProductTitle());
                return;
            }
            platform::ui::MsgBox(QStringLiteral("An error occurred during the application initialization. Reinstall "
                                                "Lumivarde or contact your vendor.\r\n") +
                                     e.description(),
                                 platform::ui::mb::Critical, platform::ui::ProductTitle());
            bInitFailed = true;
            failed = true;
            m_unloadFromCode = true;
            close();
        }
    };
    step([&] { QApplication::processEvents(); });
    step([&] { bStartupScreenShown = true; });
    step([&] { VellumUtility::HourglassOn(); });
    step([&] { QDir::setCurrent(platform::Paths::ProgramFolder()); });
    step([&] {
        // The steps below use this object without testing it, so it has to be created before them.
        objApplicationSettings = std::make_shared<classApplicationSettings>();
        objApplicationSettings->ReadSettings();
    });
    step([&] { MainToolbars->setActive(false); });
    step([&] { RestoreWindowPosition(); });
    step([&] {
        // The info-pane splitter takes its stored place once the window has its real size
        // (restoreInfoPaneSplitter, at the first show); the layout leaves it alone until then.
        if (objApplicationSettings->lHorSplitbarPos > 0)
            Twips::setGeometryTwips(imgSplitterHorizontal, mainwindow::MainLayout::kHorSplitterLeft,
                                    objApplicationSettings->lHorSplitbarPos, Twips::width(imgSplitterHorizontal),
                                    mainwindow::MainLayout::kHorSplitterHeight);
        RestoreMenus();
    });
    step([&] { MainToolbars->setActive(true); });
    step([&] { m_updateCheck->InitCheckInfo(); });
    step([&] {
        if (m_syntax)
            m_syntax->InitGroups(platform::Paths::ProgramFolder() + QStringLiteral("/syntax"),
                                 hostedControl(QStringLiteral("txtCode")),
                                 findChild<commoncontrols::ImageList*>(QStringLiteral("imlRE")));
    });
    step([&] {
        if (!m_syntax) return;
        // The start-up window may be gone although the flag says it was shown, so the pointer is
        // tested as well and a null label is passed on.
        frmStartUp* startUp = bStartupScreenShown ? frmStartUp::instance() : nullptr;
        m_syntax->ActivateAll(startUp ? startUp->labSyntax : nullptr);
    });
    step([&] { objApplicationSettings->lStartupCount += 1; });
    step([&] {
        if (m_syntax) m_syntax->SetGroupStates();
    });
    step([&] {
        if (!m_syntax) return;
        for (const char* name : {"txtDocumentContent", "txtPreprocessedCode", "txtOutputSoFar"})
            if (QWidget* editor = hostedControl(QString::fromLatin1(name))) m_syntax->AddLinkedEditor(editor);
    });
    // setProperty with a name that the class does not declare would only add a dynamic property
    // with no effect, so the editor is asked first whether it has TabArrows.
    step([&] {
        // The editors leave the Tab key to the window's own use of it.
        for (const char* name : {"txtCode", "txtDocumentContent", "txtPreprocessedCode", "txtOutputSoFar"})
            if (QWidget* editor = hostedControl(QString::fromLatin1(name));
                editor && editor->metaObject()->indexOfProperty("TabArrows") >= 0)
                editor->setProperty("TabArrows", false);
    });
    step([&] {
        if (!m_syntax) return;
        if (objApplicationSettings->bShowSystemIdentifiers) m_syntax->EnableSystemIdentifiers();
        else m_syntax->DisableSystemIdentifiers();
    });
    // The first case that fits decides. With the notice due, it is shown and StartOpenProject gets
    // no file. With an empty command line and bOpenLastProject off, it gets no file either.
    // Otherwise it gets objProjectFile, which holds the last project unless the command line
    // replaces its path. When nothing is opened, the program ends.
    step([&] {
        bool opened = false;
        const QString commandLine = CommandLine();
        if (objApplicationSettings->bShowConvertMessage && objApplicationSettings->FileHistoryHasLMV()) {
            GlobalRoutines::CloseStartupScreens();
            VellumUtility::HourglassOff();
            frmConvert(this).showModal();
            // The notice changes bShowConvertMessage in memory only, so the settings are written
            // here to keep a ticked "Don't show" for the next start.
            objApplicationSettings->WriteSettings();
            VellumUtility::HourglassOn();
            opened = StartOpenProject(nullptr, true);
        } else if (commandLine.isEmpty() && !objApplicationSettings->bOpenLastProject) {
            opened = StartOpenProject(nullptr, true);
        } else {
            if (!commandLine.isEmpty()) objApplicationSettings->objProjectFile->setPath(commandLine);
            opened = StartOpenProject(objApplicationSettings->objProjectFile, true);
        }
        if (!opened) TerminateApplication();
    });
    step([&] { CloseLoadingGauge(); });
    step([&] { CheckXML(); });
    VellumUtility::HourglassOff();
}

// Loading takes place before the base class shows anything, so the program can start up, or give
// up, while the window is still invisible.
void frmMain::setVisible(bool visible) {
    if (visible) ensureLoaded();
    // A window that unloaded itself during its load is never shown.
    if (visible && m_unloaded) return;
    FormMainWindow::setVisible(visible);
    if (visible && objApplicationSettings && m_geometry.Shown(*objApplicationSettings)) {
        // The splitter has to be in its place before Form_Resize, which arranges the panes.
        restoreInfoPaneSplitter();
        Form_Resize();
    }
}

void frmMain::Form_Activate() {
    GlobalRoutines::CloseStartupScreens();
    // Activation happens each time the user comes back to the window, so the update check is
    // passed on only while its flag asks for it.
    if (m_updateCheck->bGetInfoOnActivate) {
        MainToolbars->setActive(true);
        m_updateCheck->Form_Activate();
    }
}

void frmMain::HelpCheckForUpdate() { m_updateCheck->HelpCheckForUpdate(); }

bool frmMain::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return FormMainWindow::event(e);
}

void frmMain::CheckXML() {
    // The program parses XML itself; a sample with a stylesheet instruction proves it.
    QXmlStreamReader reader(QStringLiteral("<?xml version=\"1.0\"?><?xml-stylesheet type=\"text/xsl\" href=\"s.xsl\"?>"
                                           "<catalog><cd><title>Sample</title></cd></catalog>"));
    while (!reader.atEnd()) reader.readNext();
}

void frmMain::RestoreMenus() {
    // The two steps are wrapped separately, so a menu layout that cannot be restored does not keep
    // the pending commands from being disabled.
    platform::tryStep([&] { mainwindow::MenuLayoutFile::Restore(*MainToolbars); });
    platform::tryStep([&] { DisablePendingCommands(); });
}

// ---- opening a project ---------------------------------------------------------------------

bool frmMain::StartOpenProject(std::shared_ptr<VellumFileName> objFilename, bool bWithVisuals) {
    auto& settings = *objApplicationSettings;
    // Undoes the disabling of the window and the busy cursor. Each return below calls it first,
    // and a new one must do the same, or the window would stay disabled.
    const auto restore = [this] {
        setEnabled(true);
        VellumUtility::HourglassOff();
    };
    try {
        // A given file object is taken over, not copied, so the later setPath on objProjectFile
        // also changes the object the caller passed in.
        if (!objFilename) settings.objProjectFile->setPath(QStringLiteral("'"));
        else settings.objProjectFile = objFilename;
        VellumUtility::HourglassOn();
        // Read after HourglassOn, so it includes this method's own call. If the level is 2 here
        // and StartProject brings it down to 0, the loop below switches the cursor on until it is
        // back at 2.
        const int busyLevel = platform::ui::hourglassLevel();
        setEnabled(false);
        // The new engine stays in a local variable until StartProject succeeds, so a cancelled or
        // failed start leaves the present objTemplates untouched.
        auto engine = std::make_shared<lvengine::EngineTemplates>();
        mainwindow::IProjectWizards* newProject =
            m_wizards && m_wizards->Serves(QStringLiteral("mnuFileNewProject")) ? m_wizards : nullptr;
        if (!GlobalRoutines::StartProject(settings.objProjectFile, *engine, newProject, this)) {
            restore();
            return false;
        }
        // The chooser and its messages switched the busy cursor off; the load goes on busy.
        while (platform::ui::hourglassLevel() < busyLevel) VellumUtility::HourglassOn();
        objTemplates = engine;
        auto& project = *GlobalRoutines::objProject();
        // A read-only project stays as it is: a copy of it at the start keeps nothing new, and
        // a damaged one would push a good backup out.
        if (settings.bBackupAtStartup && !project.IsReadOnly()) {
            // The backup is made while both projects are closed. They have to be open again before
            // the record counts and the tree below read from them.
            m_projects.CloseBothProjects();
            MiscInterfaceFunctions::BackupProject(false);
            m_projects.ReopenBothProjects();
        }
        // The path comes from the opened project and not from the request, because the user may
        // have picked the file in the chooser. It goes to the recent list and becomes the project
        // that is opened next time.
        settings.AddFile(project.ProjectFile().FullPath());
        settings.objProjectFile->setPath(project.ProjectFile().FullPath());

        // The total of these four tables is the tree's share of the gauge. A further 30 percent,
        // f, is reserved for the work after the tree and is spent in four parts of q.
        const std::int32_t n = GlobalRoutines::CountRecords(project, QStringLiteral("Templates")) +
                               GlobalRoutines::CountRecords(project, QStringLiteral("Components")) +
                               GlobalRoutines::CountRecords(project, QStringLiteral("Resources")) +
                               GlobalRoutines::CountRecords(project, QStringLiteral("Databases"));
        // Both roundings take a half to the even neighbour.
        const auto f = static_cast<std::int32_t>(std::nearbyint(n * 0.3));
        // With n = 100, f is 30 and q is 7.5 rounded to 8, so the gauge runs to 130. Four parts
        // add 32, and a count of 100 would end at 132. frmGauge limits such an overshoot to its
        // maximum.
        const auto q = static_cast<std::int32_t>(std::nearbyint(f / 4.0));
        InitLoadingGauge(n + f, settings.objProjectFile->ShortenedPath(30));
        QApplication::processEvents();
        QWidget* txtCode = hostedControl(QStringLiteral("txtCode"));
        if (m_syntax) {
            for (const char* view : {"txtDocumentContent", "txtOutputSoFar", "txtPreprocessedCode"})
                if (QWidget* w = hostedControl(QString::fromLatin1(view)); w && txtCode) m_syntax->UseSpansFrom(w, txtCode);
            m_syntax->InitLumivardeKeysets();
        }

        std::int32_t lGaugeValue = 0;
        if (m_tree && !m_tree->InitTreeProject(true, lGaugeValue, true)) {
            restore();
            return false;
        }
        lGaugeValue += q;
        SetLoadingGauge(lGaugeValue);
        if (m_syntax) {
            constexpr std::uint32_t kButtonFace = 0x8000000Fu, kWhite = 0xFFFFFFu;
            for (const auto& [name, color] : {std::pair{"txtPreprocessedCode", kButtonFace}, std::pair{"txtCode", kButtonFace},
                                              std::pair{"txtDocumentContent", kWhite}, std::pair{"txtOutputSoFar", kWhite}})
                if (QWidget* w = hostedControl(QString::fromLatin1(name))) m_syntax->SetLockColor(w, color);
        }

        lGaugeValue += q;
        SetLoadingGauge(lGaugeValue);
        if (m_syntax) {
            m_syntax->SyncDestinations();
            m_syntax->SyncProfileIdentifiers();
        }
        if (m_publishing) m_publishing->FillProfiles();
        if (m_search) m_search->ProjectOpened(project);

        lGaugeValue += q;
        SetLoadingGauge(lGaugeValue);
        ResetInterfaceForProject(bWithVisuals);
        UpdateFileMenu();
        m_menuState->DisableMenu(QStringLiteral("mnuPublishPublishAgain"));
        if (m_tree) m_tree->NewHistory();
        if (m_publishing) m_publishing->NewPublishHistory();
        if (m_tree) m_tree->ClearTreeInfo();
        // Written before the user's own state is read, so the new path and the recent list are
        // kept even if a later step fails.
        settings.WriteSettings();
        QString profile, lastKey;
        // A user who cannot be added (a full disk) still works on the project: the state is
        // stored when it can be.
        if (!project.ReadUserState(settings.sUsername, &profile, &lastKey))
            platform::tryStep([&] { project.AddUser(settings.sUsername, QString()); });
        // An empty profile leaves the project's current one in place. A stored profile changes it
        // after the list was filled further up, so the list has to be filled again.
        if (!profile.isEmpty()) {
            project.setCurrentProfile(profile);
            if (m_publishing) m_publishing->FillProfiles();
        }
        if (m_publishing) m_publishing->FillPublishLogs(false, false);
        copyClipboard().Reset();

        lGaugeValue += q;
        SetLoadingGauge(lGaugeValue);
        if (m_syntax) m_syntax->SetLumivardeTagDelimiters(project.TagStart(), project.TagEnd());
        if (m_tree) {
            // Returns to the node the user last worked on. A key that no longer exists, or one
            // that begins with "tb", is not reopened, and the empty key is clicked instead, as in
            // ResetInterfaceForProject.
            if (!lastKey.isEmpty() && m_tree->NodeExists(lastKey) && !lastKey.startsWith(QStringLiteral("tb")))
                m_tree->ClickSelectedNode(lastKey, false, false);
            else
                m_tree->ClickSelectedNode(QString(), false, true);
            if (!m_tree->SelectedKey().isEmpty()) m_tree->EnsureSelectedVisible();
        }
        if (m_publishing) m_publishing->FTPDisconnect();
        restore();
        return true;
    } catch (const std::exception&) {
        // Errors end here and become a message and a false result, so callers need no handler of
        // their own. Form_Load answers false by ending the program.
        modShared::ShowOperationError(QStringLiteral("An error occurred while attempting to open the project."),
                                      platform::errorFromException(std::current_exception()).description());
        restore();
        return false;
    }
}

// The start-up window shows the progress as long as it exists, and frmGauge takes over otherwise.
// SetLoadingGauge makes the same choice with the same test, so the two conditions have to be kept
// alike.
void frmMain::InitLoadingGauge(std::int32_t lTotal, const QString& sTitle) {
    if (bStartupScreenShown && frmStartUp::instance()) frmStartUp::instance()->InitGauge(lTotal);
    else frmGauge::instance().InitGauge(lTotal, this, sTitle);
}

// The value is passed by reference down to the gauge, which may lower it to its maximum. The
// counter in StartOpenProject then goes on from the lowered value.
void frmMain::SetLoadingGauge(std::int32_t& lValue) {
    if (bStartupScreenShown && frmStartUp::instance()) frmStartUp::instance()->SetGauge(lValue);
    else frmGauge::instance().SetGauge(lValue);
}

// Uses loaded() and not instance(), which would create a gauge just to close it. Calling this with
// no gauge open does nothing.
void frmMain::CloseLoadingGauge() {
    if (bGaugeShown && frmGauge::loaded()) frmGauge::loaded()->CloseGauge();
}

void frmMain::ResetInterfaceForProject(bool bWithVisuals) {
    // The window position is restored only when visuals are asked for, so a caller can change
    // projects without moving the window.
    if (bWithVisuals) RestoreWindowPosition();
    m_menuState->SetMenuImages();
    if (m_panes) m_panes->LockInput();
    if (m_tree) m_tree->ClickSelectedNode(QString(), false, true);
    HideDebugPane();
    if (m_publishing) m_publishing->ClearDebugInfo(true);
    tabDebugInfo->setTabVisible(1, false);
    const auto& project = *GlobalRoutines::objProject();
    setWindowTitle(project.ProjectFile().ShortenedPath(40) +
                   (project.IsReadOnly() ? QStringLiteral(" (read-only)") : QString()) + QStringLiteral(" - ") +
                   platform::ui::ProductTitle());
    DisablePendingCommands();
    // A pending key stays disabled (MenuState never enables one).
    m_menuState->EnableMenu(QStringLiteral("mnuInsertTemplate"), true);
    m_menuState->EnableMenu(QStringLiteral("mnuEditDelete"), true);
    DisablePendingCommands();
}

// The filter sits on the application, so it sees the events of other windows and of objects that
// are not widgets too. The tests below narrow them to a loaded window that has not unloaded and to
// its own focused control.
bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    // Key preview: a key for this window reaches Form_KeyDown once, before its focused
    // control (a key the control leaves goes on to its parents without a second preview).
    codePaneEvent(watched, event);
    // Qt sends ShortcutOverride before it triggers a shortcut. Accepting it cancels the shortcut,
    // and the key then arrives at the control as an ordinary key press.
    if (event->type() == QEvent::ShortcutOverride && isLoaded() && !m_unloaded) {
        // A menu command's key that the focused control uses itself reaches that control.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this && widget == QApplication::focusWidget() &&
            mainwindow::MainAccelerators::KeptByControl(activeControl(), widget->objectName(),
                                                        *static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && isLoaded() && !m_unloaded) {
        auto* widget = qobject_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        // A key that the control ignores is sent on to its parents, but those are not the focus
        // widget and so do not match again. With nothing focused, the window itself receives the
        // key and is the one that matches.
        if (widget && widget->window() == this && (widget == focus || (!focus && widget == this))) {
            auto* key = static_cast<QKeyEvent*>(event);
            platform::ui::KeyArgs args{platform::ui::vbKeyCode(key), platform::ui::vbShiftOf(key->modifiers())};
            // A code of 0 on the way in is a key without a code to offer, and it passes on without
            // a preview. A code of 0 on the way out means that Form_KeyDown used the key, so the
            // control does not get it.
            if (args.KeyCode != 0) {
                Form_KeyDown(args);
                if (args.KeyCode == 0) return true;
            }
        }
    }
    return FormMainWindow::eventFilter(watched, event);
}


bool frmMain::UseSettings() { return ProjectSettingsLock::UseSettings(*GlobalRoutines::objProject()); }

void frmMain::ReleaseSettings() { ProjectSettingsLock::ReleaseSettings(*GlobalRoutines::objProject()); }

// A new object is built for each command from the pointers as they are now, so parts that were
// attached after construction are included. Do not keep the result for later use.
mainwindow::ProjectSettingsCommands frmMain::settingsCommands() {
    return mainwindow::ProjectSettingsCommands(
        {m_publishing, m_references, m_syntax, m_tree, m_panes, [this] { CloseLoadingGauge(); }});
}

void frmMain::CheckIdentifiers() { settingsCommands().CheckIdentifiers(); }

void frmMain::FileProjectSettings(int& mode, const QString& sIdentifierToEdit) {
    settingsCommands().FileProjectSettings(mode, sIdentifierToEdit);
}

void frmMain::WizardObjectBrowser() {
    if (m_codeWizards) m_codeWizards->ShowObjectBrowser();
}

// Ends the program from code. The flag must be set before close(), because closeEvent runs inside
// that call and then leaves out the user state, the writing of the settings and the closing of the
// project.
void frmMain::TerminateApplication() {
    GlobalRoutines::CloseStartupScreens();
    if (m_syntax) m_syntax->ReleaseZoomDocuments();
    if (m_references) m_references->ReleaseWindows();
    m_unloadFromCode = true;
    close();
}

// ---- closing -------------------------------------------------------------------------------

void frmMain::closeEvent(QCloseEvent* e) {
    using platform::tryStep;
    // A window that has unloaded already (its load gave up) runs no closing step again: its
    // deletion may be pending, and the events let through below would carry it out.
    if (m_unloaded) {
        e->accept();
        return;
    }
    tryStep([] { GlobalRoutines::WriteLogLine(QStringLiteral("Form_QueryUnload, start")); });
    // A running engine refuses the close before anything has been stored or released, so the
    // window simply carries on.
    if (objTemplates && objTemplates->IsRunning()) {
        e->ignore();
        m_unloadFromCode = false;  // a later close comes from the user again
        return;
    }
    // A window that closes before it has loaded has no position or layout worth storing, so this
    // whole block is skipped for it.
    if (isLoaded() && objApplicationSettings) {
        // Each step has its own tryStep, so one that fails does not stop those after it. The
        // position is stored first, while the window is still on screen.
        tryStep([&] { StoreWindowPosition(); });
        tryStep([&] {
            // Runs before the menu layout is saved, so the layout is stored with the syntax
            // colouring command switched off, matching the window that has just been unloaded.
            if (MainToolbars->Tools(QStringLiteral("mnuViewSyntaxColoring")).State() != 1) return;
            if (m_syntax) m_syntax->UnloadSyntaxWindow();
            m_menuState->SetMenuState(QStringLiteral("mnuViewSyntaxColoring"), 0);
        });
        tryStep([&] { mainwindow::MenuLayoutFile::Save(*MainToolbars); });
        tryStep([&] {
            // Hidden and processed at once, so the window disappears for the user while the slower
            // closing work goes on.
            hide();
            QApplication::processEvents();
        });
        // Applies when the user closes the window with a project open. The current object is
        // released first and the user state stored next, since both come before CloseProject. A
        // close made by TerminateApplication or by a failed start-up skips all four steps.
        if (!m_unloadFromCode && objTemplates) {
            tryStep([&] {
                if (bObjectInUse && m_panes) m_panes->ReleaseCurrentObject(false, true);
            });
            tryStep([&] { StoreUserInfo(); });
            tryStep([&] { objApplicationSettings->WriteSettings(); });
            tryStep([&] { MiscInterfaceFunctions::CloseProject(m_tree, objTemplates, m_wizards); });
        }
        tryStep([&] {
            if (m_syntax) m_syntax->ReleaseZoomDocuments();
            if (m_references) m_references->ReleaseWindows();
        });
        tryStep([&] { EndFind(); });
    }
    tryStep([] { GlobalRoutines::WriteLogLine(QStringLiteral("Form_QueryUnload, destroying ftp object")); });
    // Stands outside the block above, so a connection is also ended when the window never finished
    // loading.
    tryStep([&] {
        if (m_publishing) m_publishing->FTPDisconnect();
    });
    tryStep([] { GlobalRoutines::WriteLogLine(QStringLiteral("Form_QueryUnload, end")); });
    // The log is closed after the last line has been written to it, so new log lines belong above
    // this step.
    tryStep([] { GlobalRoutines::CloseLogFile(); });
    // The window object lives on until its deferred deletion. From here m_unloaded keeps
    // setVisible, the key preview and a second close from using it, and instance() returns null.
    m_unloaded = true;
    theMainWindow() = nullptr;
    e->accept();
}
