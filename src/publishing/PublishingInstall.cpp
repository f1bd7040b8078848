/*
 * Builds the publishing subsystem for a main window and wires its parts together. One object, a
 * child of the window, holds the info pane, the publishing hub, the FTP target, the publication
 * logs and the profile selector. The install function first creates these, then gives them
 * callbacks into the window and into the hub, so that the pane, the logs and the profiles reach
 * the window without holding it themselves. It also sets up the status bar's publish panels,
 * animation and timer. The hub is handed to the window last, when its parts are set.
 */
#include "publishing/PublishingInstall.h"

#include "mainwindow/IProjectTree.h"
#include "mainwindow/ISyntaxModule.h"
#include "mainwindow/MainLayout.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/MenuState.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/pictures/AnimatedPicture.h"
#include "platform/ui/Twips.h"
#include "publishing/InfoPane.h"
#include "publishing/ProfileSelector.h"
#include "publishing/PublicationLogs.h"
#include "publishing/Publishing.h"
#include "publishing/TargetFtp.h"
#include "ShippedPictures.h"
#include "store/classApplicationSettings.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include "platform/engine/EngineMessage.h"

namespace publishing {

using platform::ui::Twips;

namespace {

// The widget is created hidden and belongs to its parent. The object name is its lookup name, so
// it must stay as spelled.
template <typename W>
W* control(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setVisible(false);
    return w;
}

// Owns the pane and the hub for the window's lifetime.
class PublishingInstallation : public QObject {
public:
    // The pane comes first because the logs take their controls from it. The static helpers called
    // here can run while the members are still being built, since they use only their arguments.
    explicit PublishingInstallation(frmMain& window)
        : QObject(&window),
          pane(controlsOf(window), window.menuState(), this),
          hub(window.menuState(), *window.MainToolbars, &window, this),
          logs(logControls(pane), pane, window.menuState(), ftp, this),
          profiles(*window.MainToolbars) {}

    static InfoPane::Controls controlsOf(frmMain& window) {
        QWidget* client = window.centralWidget();
        InfoPane::Controls c;
        c.tabDebugInfo = window.tabDebugInfo;
        c.tlbDebugPane = control<QToolBar>(client, "tlbDebugPane");
        c.cmbPublishLogs = control<QComboBox>(client, "cmbPublishLogs");
        c.imlMain = window.imlMain;
        c.tlbPublishLogs = control<QToolBar>(client, "tlbPublishLogs");
        InfoPane::PictureBar(*c.tlbPublishLogs);
        const std::pair<const char*, const char*> logButtons[] = {{"remove", "Remove the current log"},
                                                                  {"refresh", "Refresh the publication tree"}};
        // The key serves both as the picture's key in the main image list and as the action's
        // object name. A key without a picture still gets its button, with an empty icon.
        for (const auto& [key, tip] : logButtons) {
            const QString k = QString::fromLatin1(key);
            QAction* a = c.tlbPublishLogs->addAction(window.imlMain->contains(k) ? window.imlMain->Icon(k) : QIcon(),
                                                     QString::fromLatin1(tip));
            a->setObjectName(k);
            a->setToolTip(QString::fromLatin1(tip));
        }
        // Called after the loop, when both buttons are on the bar.
        InfoPane::FitBar(*c.tlbPublishLogs);
        auto* tree = control<commoncontrols::TreeView>(client, "tvwPublicationLog");
        tree->setImageList(publicationImages(window, tree));
        c.tvwPublicationLog = tree;
        return c;
    }

    // imlPublication: its keys in list order, drawn with the main list's pictures.
    static commoncontrols::ImageList* publicationImages(frmMain& window, QObject* owner) {
        auto* list = new commoncontrols::ImageList(owner);
        list->setObjectName(QStringLiteral("imlPublication"));
        const std::pair<const char*, const char*> keys[] = {
            {"project", "project"},     {"resources", "resources"},   {"components", "components"},
            {"subbycomponent", "component"}, {"links", "links"},      {"parameters", "parameter"},
            {"general", "file"},        {"files", "files"},           {"question", "definition"},
            {"template", "template"},   {"templateserverscript", "templateserverscript"}, {"lt", "file"}};
        // The first name is the key in this list, the second the picture's key in the main list:
        // "general" and "lt" both show "file".
        for (const auto& [key, picture] : keys) {
            const QString main = QString::fromLatin1(picture);
            // A missing picture is added as an empty pixmap rather than skipped, so that the key
            // exists and the later entries keep their places.
            list->Add(QString::fromLatin1(key), window.imlMain->contains(main) ? window.imlMain->Picture(main) : QPixmap());
        }
        return list;
    }

    static PublicationLogs::Controls logControls(const InfoPane& pane) {
        PublicationLogs::Controls c;
        c.cmbPublishLogs = pane.controls().cmbPublishLogs;
        c.tlbPublishLogs = pane.controls().tlbPublishLogs;
        // The cast is unchecked and holds only because controlsOf creates this control as a
        // commoncontrols::TreeView. Changing the type there means changing it here.
        c.tvwPublicationLog = static_cast<commoncontrols::TreeView*>(pane.controls().tvwPublicationLog);
        return c;
    }

    // Members are built in the order declared here, whatever the initializer list says. The logs
    // receive the pane and the FTP target, so both must stay above them.
    InfoPane pane;
    Publishing hub;
    TargetFtp ftp;
    PublicationLogs logs;
    ProfileSelector profiles;
};

}  // namespace

// Needs the window's image list, tool bars, status bar, project tree and object panes in place.
// Each call builds a whole new set of parts, so it belongs once per window.
void InstallPublishing(frmMain& window) {
    // The window owns this object as its parent. The references below point to its members, not to
    // locals, so the callbacks may keep them after this function returns.
    auto* installation = new PublishingInstallation(window);
    InfoPane& pane = installation->pane;
    Publishing& hub = installation->hub;
    frmMain* w = &window;

    pane.hooks.innerHeight = [w] { return w->clientHeightTwips(); };
    pane.hooks.openBand = [w] {
        // The edit pane back from its maximised state, the splitter where it was, the pane's
        // height kept in the splitter's Tag.
        w->ImplodeEditPane();
        // Measured after the edit pane is restored, so that the height belongs to the layout the
        // splitter is placed in.
        const int H = w->clientHeightTwips();
        QFrame* splitter = w->imgSplitterHorizontal;
        // A stored position below 1 counts as none: the splitter then goes 60 twips above the
        // debug tabs.
        if (objApplicationSettings->lHorSplitbarPos < 1)
            Twips::setGeometryTwips(splitter, Twips::left(splitter), Twips::top(w->tabDebugInfo) - 60,
                                    Twips::width(splitter), Twips::height(splitter));
        else
            w->SetHorSplitter(objApplicationSettings->lHorSplitbarPos, true, false);
        // The distance from the splitter to the bottom of the inner area: with a height of 9000
        // and the splitter at 6000, the Tag holds "3000". It must follow the placing above.
        splitter->setProperty("Tag", QString::number(H - static_cast<int>(Twips::top(splitter))));
        splitter->setVisible(true);
    };
    pane.hooks.closeBand = [w] { w->HideDebugPane(); };
    pane.hooks.layout = [w] { w->Form_Resize(); };
    // The document view wraps and zooms through the code editor's module.
    pane.hooks.wordWrap = [w](const QString& text, int width) {
        // The module is asked for at each call, so it may be set later than this. Without one the
        // text comes back unwrapped.
        return w->syntaxModuleSeam() ? w->syntaxModuleSeam()->WordWrap(text, width, false) : text;
    };
    pane.hooks.zoomDocument = [w, &pane](const QString& text, const QString& file) {
        // The pane's word wrap state is read when the zoom is requested, not now.
        if (auto* syntax = w->syntaxModuleSeam()) syntax->ZoomDocument(text, file, false, 0, 0, false, nullptr, pane.WordWrapOn());
    };
    hub.zoomDocument = [w](const QString& text, const QString& file, bool highlight, int start, int length, bool onTop) {
        if (auto* syntax = w->syntaxModuleSeam()) syntax->ZoomDocument(text, file, highlight, start, length, onTop, w, false);
    };

    // The animation stands over the status bar's panel "anim"; its place is given in the
    // window's inner area, which takes the status bar in.
    auto* animation = new platform::pictures::AnimatedPicture(window.statusBar());
    animation->setObjectName(QStringLiteral("aniAnimation"));
    animation->setVisible(false);
    animation->SetData(shippedpictures::PublishingAnimation());
    // With its left edge at -1000 and a width of 570, the animation ends at -430, outside the
    // visible area until it is placed.
    Twips::setGeometryTwips(animation, -1000, 0, 570, 225);
    auto* timer = new QTimer(installation);
    timer->setObjectName(QStringLiteral("tmrPublishing"));
    PublishMode::StatusBar bar;
    // The order matters: the code below takes index 3 as the animation's panel and index 4 as the
    // progress panel.
    const char* const panels[] = {"user", "published", "location", "anim", "inprogress"};
    for (int i = 0; i < 5; ++i) bar.panels[i] = window.statusPanel(QString::fromLatin1(panels[i]));
    bar.inProgress = bar.panels[4];
    bar.animation = animation;
    bar.timer = timer;
    bar.innerHeightTwips = [w] { return w->clientHeightTwips(); };
    bar.innerArea = window.centralWidget();
    // The progress panel's text at the window's creation; the two panels of publish mode,
    // the first with room for the animation, hidden until a run.
    if (auto* progress = qobject_cast<QLabel*>(bar.inProgress)) progress->setText(QStringLiteral("Publication in progress..."));
    // The animation's 570 twips plus 60 on either side make 690, which is 46 pixels at 96 dpi.
    if (bar.panels[3]) bar.panels[3]->setMinimumWidth(Twips::toPxX(60 + 570 + 60, bar.panels[3]));
    for (int i = 3; i < 5; ++i)
        if (bar.panels[i]) bar.panels[i]->setVisible(false);
    hub.setStatusBar(bar);

    hub.setInfoPane(&pane);
    TargetFtp& ftp = installation->ftp;
    // The hub is the connection's context object, so Qt drops the connection when the hub is
    // destroyed.
    QObject::connect(&ftp, &TargetFtp::Debug, &hub, [&hub](const QString& line) { hub.FtpDebug(line); });
    hub.setPublishTarget(&ftp);
    PublicationLogs& logs = installation->logs;
    // Asks the window each time instead of keeping the pointer, because opening a project replaces
    // the engine object.
    logs.hooks.engine = [w] { return w->objTemplates; };
    // The logs report through the hub, so their messages are written by the same ShowMessage as
    // the engine's.
    logs.hooks.message = [&hub](const QString& title, int status, const QString& text) {
        lvengine::EngineMessage m;
        m.setTitle(title);
        m.setStatus(status);
        m.setMessage(text);
        hub.ShowMessage(m);
    };
    logs.hooks.showPopup = [w](const QString& key) { w->menuState().ShowPopupMenu(key, -1, -1); };
    logs.hooks.stopRequested = [&hub] { return hub.bStopRequested; };
    logs.hooks.owner = [w] { return static_cast<QWidget*>(w); };
    // The tree pointer is taken once here, unlike the profiles' selectedKey below, which asks the
    // window at each call and gives an empty key when there is no tree.
    logs.setProjectTree(window.projectTreeSeam());
    hub.setPublicationLogs(&logs);
    ProfileSelector& profiles = installation->profiles;
    profiles.hooks.setLocationInStatusbar = [w] { w->SetLocationInStatusbar(); };
    profiles.hooks.selectedKey = [w] { return w->projectTreeSeam() ? w->projectTreeSeam()->SelectedKey() : QString(); };
    profiles.hooks.ftpDisconnect = [&hub] { hub.FTPDisconnect(); };
    profiles.hooks.clearDebugInfo = [&hub](bool all) { hub.ClearDebugInfo(all); };
    hub.setProjectProfiles(&profiles);
    hub.setEngineSource([w] { return w->objTemplates; });
    // The tree and the panes are installed before the publishing subsystem.
    hub.setProjectTree(window.projectTreeSeam());
    hub.setObjectPanes(window.objectPanesSeam());
    // Kept last, so that the window cannot reach the hub through this pointer before its parts are
    // connected.
    window.setPublishing(&hub);
}

}  // namespace publishing
