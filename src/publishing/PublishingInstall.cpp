#include "publishing/PublishingInstall.h"

#include "mainwindow/MainLayout.h"
#include "mainwindow/frmMain.h"
#include "platform/pictures/AnimatedPicture.h"
#include "platform/ui/Twips.h"
#include "publishing/InfoPane.h"
#include "publishing/Publishing.h"
#include "store/classApplicationSettings.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

namespace publishing {

using platform::ui::Twips;

namespace {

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
    explicit PublishingInstallation(frmMain& window)
        : QObject(&window),
          pane(controlsOf(window), window.menuState(), this),
          hub(window.menuState(), *window.MainToolbars, &window, this) {}

    static InfoPane::Controls controlsOf(frmMain& window) {
        QWidget* client = window.centralWidget();
        InfoPane::Controls c;
        c.tabDebugInfo = window.tabDebugInfo;
        c.tlbDebugPane = control<QToolBar>(client, "tlbDebugPane");
        c.cmbPublishLogs = control<QComboBox>(client, "cmbPublishLogs");
        c.tlbPublishLogs = control<QToolBar>(client, "tlbPublishLogs");
        for (const char* key : {"remove", "refresh"}) c.tlbPublishLogs->addAction(QString::fromLatin1(key))->setObjectName(QString::fromLatin1(key));
        c.tvwPublicationLog = control<QTreeWidget>(client, "tvwPublicationLog");
        return c;
    }

    InfoPane pane;
    Publishing hub;
};

}  // namespace

void InstallPublishing(frmMain& window) {
    auto* installation = new PublishingInstallation(window);
    InfoPane& pane = installation->pane;
    Publishing& hub = installation->hub;
    frmMain* w = &window;

    pane.hooks.innerHeight = [w] { return w->clientHeightTwips(); };
    pane.hooks.openBand = [w] {
        // The edit pane back from its maximised state, the splitter where it was, the pane's
        // height kept in the splitter's Tag.
        w->ImplodeEditPane();
        const int H = w->clientHeightTwips();
        QFrame* splitter = w->imgSplitterHorizontal;
        if (objApplicationSettings->lHorSplitbarPos < 1)
            Twips::setGeometryTwips(splitter, Twips::left(splitter), Twips::top(w->tabDebugInfo) - 60,
                                    Twips::width(splitter), Twips::height(splitter));
        else
            w->SetHorSplitter(objApplicationSettings->lHorSplitbarPos, true, false);
        splitter->setProperty("Tag", QString::number(H - static_cast<int>(Twips::top(splitter))));
        splitter->setVisible(true);
    };
    pane.hooks.closeBand = [w] { w->HideDebugPane(); };
    pane.hooks.layout = [w] { w->Form_Resize(); };

    auto* animation = new platform::pictures::AnimatedPicture(window.centralWidget());
    animation->setObjectName(QStringLiteral("aniAnimation"));
    animation->setVisible(false);
    Twips::setGeometryTwips(animation, -1000, 0, 570, 225);
    auto* timer = new QTimer(installation);
    timer->setObjectName(QStringLiteral("tmrPublishing"));
    PublishMode::StatusBar bar;
    const char* const panels[] = {"user", "published", "location", "anim", "inprogress"};
    for (int i = 0; i < 5; ++i) bar.panels[i] = window.statusPanel(QString::fromLatin1(panels[i]));
    bar.inProgress = bar.panels[4];
    bar.animation = animation;
    bar.timer = timer;
    bar.innerHeightTwips = [w] { return w->clientHeightTwips(); };
    hub.setStatusBar(bar);

    hub.setInfoPane(&pane);
    hub.setEngineSource([w] { return w->objTemplates; });
    // The tree and the panes are installed before the publishing subsystem.
    hub.setProjectTree(window.projectTreeSeam());
    hub.setObjectPanes(window.objectPanesSeam());
    window.setPublishing(&hub);
}

}  // namespace publishing
