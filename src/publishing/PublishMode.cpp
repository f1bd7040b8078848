/*
 * Switches the main window's commands and status bar into and out of the state used while a
 * publication runs. Commands go through two fixed key lists that do not mirror each other, so a
 * key added to one needs a decision about the other. The status bar half works on the StatusBar
 * struct handed in by the caller: entering starts the timer, each timeout has to reach TimerTick
 * to blink the text, and leaving stops the timer and the animation.
 */
#include "publishing/PublishMode.h"

#include "mainwindow/MenuState.h"
#include "platform/pictures/AnimatedPicture.h"
#include "platform/toolbars/Tool.h"
#include "platform/toolbars/ToolBarManager.h"
#include "platform/ui/Twips.h"

#include <QLabel>
#include <QTimer>

namespace publishing {

using platform::ui::Twips;

const QStringList& PublishMode::DisabledKeys() {
    static const QStringList keys = {
        // File
        "mnuFileNewProject", "mnuFileOpenProject", "mnuFileSaveProjectAs", "mnuFileBackupProject",
        "mnuFileApplicationSettings", "mnuFileImport", "mnuFileExit", "mnuFile1", "mnuFile2", "mnuFile3", "mnuFile4",
        "mnuFile5", "mnuFileReleaseAll", "mnuFileExportResource", "mnuFileReleaseCurrent", "mnuFileSaveCurrentObject",
        "mnuFileReleaseWithoutSave", "mnuFileGeneralProjectSettings", "mnuFileProfiles",
        // Edit
        "mnuEditDelete", "mnuEditPaste", "mnuEditCopy", "mnuEditDeleteParameter", "mnuEditCut",
        "mnuEditParameterProperties", "mnuEditResetResourceHeightAndWidth", "mnuEditRename",
        "mnuEditSetMultipleTemplateProperties", "mnuEditSetMultipleComponentProperties",
        "mnuEditSetMultipleResourceProperties", "mnuEditProperties", "mnuEditRefresh", "mnuEditReplace",
        "mnuEditCompleteCode", "mnuEditUndoReplaceAll", "mnuEditIndent", "mnuEditOutdent", "mnuEditSaveAsComponent",
        // Project
        "mnuProjectSynchronize",
        // Insert
        "mnuInsertFolder", "mnuInsertDatabase", "mnuInsertComponent", "mnuInsertParameter", "mnuInsertTemplate",
        "mnuInsertResource", "mnuInsertPublicationScript"};
    return keys;
}

// Keys such as "mnuEditCut", "mnuEditPaste" and "mnuFileExportResource" are disabled on entering
// but absent here, so leaving does not enable them. The wizard and publish keys are listed because
// entering handles them by separate calls.
const QStringList& PublishMode::RestoredKeys() {
    static const QStringList keys = {
        // File
        "mnuFileImport", "mnuFileNewProject", "mnuFileOpenProject", "mnuFileSaveProjectAs", "mnuFileBackupProject",
        "mnuFileApplicationSettings", "mnuFileExit", "mnuFile1", "mnuFile2", "mnuFile3", "mnuFile4", "mnuFile5",
        "mnuFileGeneralProjectSettings", "mnuFileProfiles", "mnuFileSaveCurrentObject", "mnuFileReleaseCurrent",
        "mnuFileReleaseWithoutSave", "mnuFileReleaseAll",
        // Edit ("mnuEditUndoReplaceAll" by its tag, first)
        "mnuEditUndoReplaceAll", "mnuEditRefresh", "mnuEditSetMultipleTemplateProperties",
        "mnuEditSetMultipleComponentProperties", "mnuEditSetMultipleResourceProperties",
        // Project
        "mnuProjectSynchronize",
        // Insert
        "mnuInsertFolder", "mnuInsertDatabase", "mnuInsertComponent", "mnuInsertParameter", "mnuInsertTemplate",
        "mnuInsertResource", "mnuInsertPublicationScript",
        // Wizards
        "mnuWizardFrameset", "mnuWizardPublicationScript", "mnuWizardSearchReplaceTable",
        // Publish
        "mnuPublishProfiles", "mnuPublishPublishAndShow"};
    return keys;
}

void PublishMode::PutInterfaceInPublishMode(mainwindow::MenuState& menus) {
    for (const QString& key : DisabledKeys()) menus.DisableMenu(key);
    menus.DisableWizards(true);
    menus.DisableMenu(QStringLiteral("mnuPublishProfiles"));
    menus.DisableMenu(QStringLiteral("mnuPublishPublishAndShow"));
}

void PublishMode::RestoreInterfaceFromPublishMode(mainwindow::MenuState& menus,
                                                  const platform::toolbars::ToolBarManager& tools) {
    const QString undo = QStringLiteral("mnuEditUndoReplaceAll");
    for (const QString& key : RestoredKeys()) {
        // The tag is compared as exact text: "True" enables the command, while "true" or an empty
        // tag leaves it disabled.
        if (key == undo)
            menus.EnableMenu(key, tools.Tools(undo).Tag() == QStringLiteral("True"));
        else
            menus.EnableMenu(key, true);
    }
}

void PublishMode::StatusBarInPublishMode(const StatusBar& bar, bool bRunAnimation) {
    // Panels 3 and 4, the animation and the progress text, replace panels 0 to 2;
    // StatusBarInNormalMode uses the opposite test.
    for (int i = 0; i < 5; ++i)
        if (bar.panels[i]) bar.panels[i]->setVisible(i >= 3);
    if (bar.animation) {
        const int innerHeight = bar.innerHeightTwips ? bar.innerHeightTwips() : 0;
        // The place is reckoned from the inner area but set in the coordinates of the animation's
        // parent, hence the shift. With an inner height of 6000 twips and a shift of 300 twips
        // down, the top is 6000 - 260 + 300 = 6040.
        const QPoint shift = Twips::originIn(bar.innerArea, bar.animation->parentWidget());
        Twips::setGeometryTwips(bar.animation, 60 + Twips::fromPxX(shift.x(), bar.animation),
                                innerHeight - 260 + Twips::fromPxY(shift.y(), bar.animation),
                                Twips::width(bar.animation), Twips::height(bar.animation));
        bar.animation->setVisible(true);
        bar.animation->raise();
        if (bRunAnimation)
            bar.animation->Play();
        else
            bar.animation->ShowStill();
    }
    if (bar.timer) {
        // The long interval is set again because an earlier run may have ended while the text was
        // hidden, leaving 500 ms.
        bar.timer->setInterval(kShowMs);
        bar.timer->start();
    }
}

void PublishMode::StatusBarInNormalMode(const StatusBar& bar) {
    if (bar.timer) bar.timer->stop();
    if (bar.animation) {
        bar.animation->Stop();
        // The picture is parked left of the visible area, not hidden; its top and size stay, and
        // StatusBarInPublishMode moves it back.
        Twips::setGeometryTwips(bar.animation, -1000, Twips::top(bar.animation), Twips::width(bar.animation),
                                Twips::height(bar.animation));
    }
    for (int i = 0; i < 5; ++i)
        if (bar.panels[i]) bar.panels[i]->setVisible(i < 3);
}

void PublishMode::TimerTick(const StatusBar& bar) {
    auto* label = qobject_cast<QLabel*>(bar.inProgress);
    if (!label || !bar.timer) return;
    // The label's own text is the only blink state, so text set from elsewhere is simply cleared
    // at the next tick.
    if (!label->text().isEmpty()) {
        label->clear();
        bar.timer->setInterval(kHideMs);
    } else {
        label->setText(kProgressText);
        bar.timer->setInterval(kShowMs);
    }
}

}  // namespace publishing
