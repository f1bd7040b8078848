#pragma once
// Publish mode of the main window: the tools a publication must not reach are disabled
// while it runs and enabled again after it; the status bar shows the animation and the
// blinking progress text instead of its usual panels.
#include <QString>
#include <QStringList>
#include <functional>

class QTimer;
class QWidget;

namespace mainwindow {
class MenuState;
}
namespace platform::toolbars {
class ToolBarManager;
}
namespace platform::pictures {
class AnimatedPicture;
}

namespace publishing {

class PublishMode {
public:
    // The tools disabled on entering, in order (the wizards apart), and those enabled on
    // leaving ("mnuEditUndoReplaceAll" only while its tag reads "True").
    static const QStringList& DisabledKeys();
    static const QStringList& RestoredKeys();

    static void PutInterfaceInPublishMode(mainwindow::MenuState& menus);
    static void RestoreInterfaceFromPublishMode(mainwindow::MenuState& menus,
                                                const platform::toolbars::ToolBarManager& tools);

    // The status bar's parts: its panels "user", "published", "location", "anim" and
    // "inprogress", the animation and the progress timer; any may be missing.
    struct StatusBar {
        QWidget* panels[5] = {};
        QWidget* inProgress = nullptr;  // the panel whose text blinks (a QLabel)
        platform::pictures::AnimatedPicture* animation = nullptr;
        QTimer* timer = nullptr;
        std::function<int()> innerHeightTwips;  // the window's inner height
        // The widget whose top left is the inner area's (the animation's place is given
        // there, whatever its parent); none: the animation's parent.
        QWidget* innerArea = nullptr;
    };
    static constexpr int kShowMs = 1500;
    static constexpr int kHideMs = 500;
    static inline const QString kProgressText = QStringLiteral("Publishing in progress...");

    static void StatusBarInPublishMode(const StatusBar& bar, bool bRunAnimation);
    static void StatusBarInNormalMode(const StatusBar& bar);
    // One tick of the progress timer: a shown text is emptied for 500 ms, an empty one
    // shows the progress text for 1500 ms.
    static void TimerTick(const StatusBar& bar);
};

}  // namespace publishing
