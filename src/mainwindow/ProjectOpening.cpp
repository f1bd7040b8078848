/*
 * Gets from a file name, which may point at nothing, to an open project with the engine bound to
 * it. StartProject loops: it asks for a file while the current one is missing, passes it to
 * OpenProjectDatabase and asks again when that fails. OpenProjectDatabase puts a fresh object into
 * the global objProject() and chooses between a writable and a read-only opening; StartProject
 * then reads the result back from that global. CommandWritesProject stands apart and answers from
 * a fixed list of command keys.
 */
#include "mainwindow/ProjectOpening.h"

#include "mainwindow/IProjectWizards.h"
#include "mainwindow/ProjectBackup.h"
#include "mainwindow/StartupScreens.h"
#include "mainwindow/frmNewExistingRecent.h"
#include "platform/dao/DBEngine.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "store/ProjectObject.h"
#include <QSet>
#include "store/classApplicationSettings.h"

namespace GlobalRoutines {

namespace {

// StartProject raises this number for whatever exception it catches; of the first error only the
// description is carried over.
constexpr int kErrStartProject = 64002;
// How long the check of a file at opening may take: a large file is checked in part.
constexpr int kQuickCheckTime = 3000;

}  // namespace

// The set is built on the first call and only looked up after that. The match is exact and
// case-sensitive, so a key that is not listed counts as not writing: a new command that changes
// the project has to be added here.
bool CommandWritesProject(const QString& key) {
    static const QSet<QString> writing = [] {
        QSet<QString> keys;
        for (const char* k :
             {"mnuEditCut", "mnuEditPaste", "mnuEditDelete", "mnuEditDeleteParameter", "mnuEditRename", "mnuEditReplace",
              "mnuEditUndoReplaceAll", "mnuEditResetResourceHeightAndWidth", "mnuEditSaveAsComponent",
              "mnuEditSetMultipleComponentProperties", "mnuEditSetMultipleResourceProperties",
              "mnuEditSetMultipleTemplateProperties", "mnuEditUnlockEditPane", "mnuEditCompleteCode", "mnuEditIndent",
              "mnuEditOutdent", "mnuEditParameterProperties", "mnuEditProperties", "mnuFileEmptyAllRecycleBins",
              "mnuFileEmptyRecycleBin", "mnuFileGeneralProjectSettings", "mnuFileImport", "mnuFileProfiles",
              "mnuFileReleaseAll", "mnuFileReleaseCurrent", "mnuFileReleaseWithoutSave", "mnuFileSaveCurrentObject",
              "mnuInsertComponent", "mnuInsertDatabase", "mnuInsertFolder", "mnuInsertParameter",
              "mnuInsertPublicationScript", "mnuInsertResource", "mnuInsertTemplate", "mnuProjectSetPassword",
              "mnuProjectSynchronize", "mnuPubTreeDeleteAll", "mnuPubTreeDeleteCurrent", "mnuPublishPublish",
              "mnuPublishPublishAgain", "mnuPublishPublishAndShow", "mnuPublishProfiles", "mnuDebugStepInto",
              "mnuDebugStepOver", "mnuRestore", "mnuWizardSearchReplaceTable", "mnuWizardPublicationScript",
              "mnuWizardFrameset"})
            keys.insert(QString::fromLatin1(k));
        return keys;
    }();
    return writing.contains(key);
}

bool OpenProjectDatabase(const vellumkit::VellumFileName& objProjectFile, QString& sError, QWidget* owner) {
    try {
        // The earlier project leaves the global before the new one is opened, so a failure further
        // down does not bring it back.
        objProject().reset();
        auto project = std::make_shared<lvengine::EngineProject>();
        objProject() = project;
        project->setOwnerWindow(owner);
        // A damaged file is written to only if the user did not see the damage: opened
        // read-only, nothing in it changes and no backup of it is made at the start.
        const QString path = objProjectFile.FullPath();
        // The result steers the rest: an empty list leads to the writable opening, while one entry
        // is enough for the question and the read-only path. As the check is limited in time, an
        // empty list for a large file means only that no damage was found so far.
        const QStringList damage = dao::Engine().QuickCheck(path, kQuickCheckTime);
        if (!damage.isEmpty()) CloseStartupScreens();
        // The box appears only for a damaged file, and any answer other than Yes leaves the file
        // unopened.
        if (!damage.isEmpty() &&
            platform::ui::MsgBox(QStringLiteral("The project database\r\n%1\r\nis damaged:\r\n%2\r\n\r\nChanging it "
                                                "could lose more of it. Do you want to open it read-only?")
                                     .arg(path, damage.join(QStringLiteral("\r\n"))),
                                 platform::ui::mb::YesNo | platform::ui::mb::Exclamation,
                                 platform::ui::ProductTitle()) != platform::ui::Yes) {
            // False with an empty sError means the user has already decided, so StartProject shows
            // no second message and goes on to ask for another file.
            sError.clear();
            return false;
        }
        QString error;
        if (damage.isEmpty()) project->OpenProject(objProjectFile, &error, true);
        else project->OpenProjectReadOnly(objProjectFile, &error);
        // A project object that reports a failure or is left closed never counts as open.
        if (!project->IsOpen()) {
            // The fallback text matters because an empty sError would be taken for the user's own
            // refusal and the failure would pass in silence.
            sError = error.isEmpty() ? QStringLiteral("The project database could not be opened.") : error;
            return false;
        }
        // With damage the user has just agreed to read-only, so this message is left for the case
        // where a writable opening was tried and the project still came up read-only.
        if (project->IsReadOnly() && damage.isEmpty()) {
            CloseStartupScreens();
            platform::ui::MsgBox(QStringLiteral("The project database\r\n%1\r\ncannot be written: the file or its folder "
                                                "is read-only. It is opened read-only; Save Project As makes a copy "
                                                "that can be changed.")
                                     .arg(project->ProjectFile().FullPath()),
                                 platform::ui::mb::Information, platform::ui::ProductTitle());
        }
        // A read-only opening ends here, before the cleanup, which is done only for a project that
        // can be written.
        if (project->IsReadOnly()) return true;
        // Open here, so no other run is compacting it: what a killed compaction left can go.
        RemoveCompactionLeftovers(project->ProjectFile().FullPath());
        return true;
    } catch (const std::exception&) {
        // Exceptions become text for the caller, so StartProject can show them and loop on instead
        // of ending with its own error.
        sError = platform::errorFromException(std::current_exception()).description();
        return false;
    }
}

// objProjectFile must not be null: it is both the first candidate and the variable the loop works
// on. The loop is left in two ways, by a cancelled dialog (false) or by a project that opened
// (break).
bool StartProject(std::shared_ptr<vellumkit::VellumFileName>& objProjectFile, lvengine::EngineTemplates& objEngine,
                  mainwindow::IProjectWizards* wizards, QWidget* owner) {
    try {
        for (;;) {
            if (!objProjectFile->Exists()) {
                CloseStartupScreens();
                QString sFileName;
                // The New option depends on both a wizards object and its serving the new-project
                // command.
                switch (frmNewExistingRecent::HowToStart(
                            sFileName, wizards && wizards->Serves(QStringLiteral("mnuFileNewProject")))) {
                    case frmNewExistingRecent::Cancelled: return false;
                    case frmNewExistingRecent::NewProject:
                        CloseStartupScreens();
                        // The wizard's path is not taken on faith: continue belongs to the for
                        // loop, so the path goes through the Exists test again, and a wizard that
                        // made no file brings the dialog back.
                        objProjectFile->setPath(wizards ? wizards->MakeNewProject(true) : QString());
                        continue;
                    default:
                        objProjectFile->setPath(sFileName);
                        // The message is only for a chosen file that is gone. In both cases the
                        // loop starts over, which opens an existing file and asks again for a
                        // missing one.
                        if (!objProjectFile->Exists())
                            platform::ui::MsgBox(QStringLiteral("This project doesn't exist anymore, select another."),
                                                 platform::ui::mb::Information, platform::ui::ProductTitle());
                        continue;
                }
            }
            QString sError;
            if (OpenProjectDatabase(*objProjectFile, sError, owner)) break;
            CloseStartupScreens();
            if (!sError.isEmpty()) platform::ui::MsgBox(sError, platform::ui::mb::Exclamation, platform::ui::ProductTitle());
            // Clearing the path makes the next round ask for another file instead of trying the
            // same one again. For example, if A fails to open, the dialog comes up, and choosing B
            // leads to an attempt with B.
            objProjectFile->setPath(QString());
        }
        const auto& project = objProject();
        const QString requested = objProjectFile->FullPath();
        const QString opened = project->ProjectFile().FullPath();
        // The project may report another path than the one asked for. Recent entries that equal
        // the requested path then follow it: if A was requested and B opened, a slot holding A
        // becomes B and the other slots stay. Slots count from 1.
        if (opened != requested)
            for (int i = 1; i <= classApplicationSettings::kRecentFiles; ++i)
                if (objApplicationSettings->Files(i) == requested) objApplicationSettings->setFiles(i, opened);
        // This gives the caller's pointer a new object instead of changing the old one, so another
        // holder of the old object keeps the requested path. It has to come before PrepareProject,
        // which is given the file as it was really opened.
        objProjectFile = std::make_shared<vellumkit::VellumFileName>(project->ProjectFile());
        objEngine.PrepareProject(*objProjectFile, nullptr, false, false, QString(), project->ProjectName());
        // The engine's own project writes nothing into a project opened read-only either.
        if (project->IsReadOnly() && objEngine.Project() && !objEngine.Project()->IsReadOnly())
            objEngine.Project()->OpenProjectReadOnly(*objProjectFile);
        return true;
    } catch (const std::exception&) {
        // Failures inside OpenProjectDatabase have been turned into sError already; what arrives
        // here comes from the dialog, the wizard or the binding of the engine. In the last case
        // the global project is already open and is not closed here.
        throw platform::Error(kErrStartProject, QStringLiteral("GlobalRoutines.StartProject"),
                              platform::errorFromException(std::current_exception()).description());
    }
}

}  // namespace GlobalRoutines
