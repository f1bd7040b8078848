/*
 * Shows the settings and profiles dialogs under the shared settings lock and then brings the
 * project, the profile list and the syntax module up to date. FileProjectSettings takes the lock,
 * lets the user go back and forth between the dialogs, applies a change and gives the lock back.
 * Each step has its own tryStep, so one that fails does not keep the lock from being released.
 */
#include "mainwindow/ProjectSettingsCommands.h"

#include "mainwindow/IObjectPanes.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/IPublishing.h"
#include "mainwindow/IReferenceUpdates.h"
#include "mainwindow/ISyntaxModule.h"
#include "mainwindow/ProjectClosing.h"
#include "mainwindow/ProjectSettingsLock.h"
#include "platform/engine/EngineParameterList.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Error.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"

namespace mainwindow {

namespace {
// A dialog puts this into exitMode to ask for the other dialog in its place.
constexpr int kExitOtherDialog = 3;
constexpr int kRenameProjectIdentifiers = 8;
}  // namespace

// One renamed identifier is enough for the question, so the search stops at the first with a
// previous name, and the user is asked once for all of them. The global project must be set.
void ProjectSettingsCommands::CheckIdentifiers() {
    auto& project = *GlobalRoutines::objProject();
    const auto profile = project.Profiles().CurrentProfile();
    if (!profile || !profile->Identifiers()) return;
    bool renamed = false;
    for (const auto& identifier : profile->Identifiers()->Items())
        if (identifier && !identifier->PreviousName().isEmpty()) {
            renamed = true;
            break;
        }
    if (!renamed || !m_seams.references) return;
    if (m_seams.references->AskUpdateReferences(
            QStringLiteral("Do you want the references to the Project Identifiers you just changed in the code to be "
                           "adjusted to their new names?")))
        m_seams.references->UpdateReferencesInProject(QString(), QString(), kRenameProjectIdentifiers, QString());
}

// mode also carries a result: each switch flips its sign, so the caller gets back the dialog shown
// last. Starting with 1, a switch request makes it -1; if the profiles dialog then ends normally,
// -1 is returned.
void ProjectSettingsCommands::FileProjectSettings(int& mode, const QString& sIdentifierToEdit) {
    using platform::tryStep;
    auto& project = *GlobalRoutines::objProject();
    tryStep([&] {
        if (bObjectInUse && m_seams.panes) m_seams.panes->ReleaseCurrentObject(false, true);
    });
    // Starts as false, so an exception while taking the lock counts as a refusal and no dialog
    // opens.
    bool locked = false;
    tryStep([&] { locked = ProjectSettingsLock::UseSettings(project); });
    if (!locked) return;

    bool changed = false;
    QString identifier = sIdentifierToEdit;
    int exitMode = kExitOtherDialog;
    while (exitMode == kExitOtherDialog && m_seams.publishing) {
        // Reset for each round, so a dialog that does not touch exitMode ends the loop.
        exitMode = 0;
        changed = false;
        tryStep([&] {
            changed = mode == 1 ? m_seams.publishing->StartProjectSettings(exitMode)
                                : m_seams.publishing->StartProjectProfiles(exitMode, identifier);
        });
        if (exitMode == kExitOtherDialog) mode = -mode;
    }
    if (changed) {
        tryStep([&] { CheckIdentifiers(); });
        tryStep([&] { project.Refresh(); });
        tryStep([&] {
            QString profile, key;
            // After the refresh the profile stored for this user is selected again; without a
            // stored state the current profile stays.
            if (project.ReadUserState(objApplicationSettings->sUsername, &profile, &key))
                project.setCurrentProfile(profile);
        });
        tryStep([&] {
            if (m_seams.publishing) m_seams.publishing->FillProfiles();
        });
        tryStep([&] {
            if (m_seams.publishing) m_seams.publishing->FTPDisconnect();
        });
    }
    // From here on the steps run whether or not something changed.
    tryStep([&] {
        if (m_seams.closeLoadingGauge) m_seams.closeLoadingGauge();
    });
    tryStep([&] {
        if (m_seams.syntax) m_seams.syntax->SetLumivardeTagDelimiters(project.TagStart(), project.TagEnd());
    });
    tryStep([&] {
        if (m_seams.syntax) m_seams.syntax->SyncProfileIdentifiers();
    });
    // The lock goes before the tree node is clicked again, so other sessions need not wait for
    // what that click sets off.
    tryStep([&] { ProjectSettingsLock::ReleaseSettings(project); });
    tryStep([&] {
        if (m_seams.tree) m_seams.tree->ClickSelectedNode(QString(), true, true);
    });
}

}  // namespace mainwindow
