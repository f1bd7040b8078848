#pragma once
// What the new project wizard decides without its window: the file the project gets, the
// characters a project name never holds, the server location as it is stored, and the making
// of the project at Finish, with the clean-up of a failed attempt.
#include <QString>

namespace lvengine {
class EngineProject;
}

namespace projectwizards {

class classImportSelection;
class IImportQuestion;

// The choices of the wizard's pages at Finish.
struct NewProjectChoices {
    QString location;     // the folder
    QString projectName;  // without extension
    bool usePredefined = false;
    bool addProfiles = false;    // the ready-made project's profiles instead of the settings page
    bool copyDatabases = false;  // content databases copied instead of referred to
    bool copyPalette = false;
    QString serverLocation;
    QString normalExtension;
    QString serverScriptExtension;
    QString urlPrefix;
};

namespace NewProject {

// The nine characters a project name loses, typed or pasted: : \ / * " < > ? |
const QString& RefusedCharacters();
QString WithoutRefused(const QString& name);
// The folder and the name joined with one backslash, ".lmd" added.
QString ProjectPath(const QString& location, const QString& name);
// The path on this system ("\" read as "/").
QString LocalPath(const QString& path);
// As the profile stores it: unchanged when it holds "%(", else as a folder path.
QString StoredServerLocation(const QString& typed);
// The initial server location and web server URL of the settings page.
QString DefaultServerLocation();
QString DefaultURLPrefix();

// Creates and saves the project and, with the ready-made objects, imports the selection from
// source. The full path of the new project; on a failure the error is raised and the files
// this attempt made are gone again (a file that was at the path before stays).
QString Finalize(const NewProjectChoices& choices, lvengine::EngineProject* source,
                 const classImportSelection& selection, IImportQuestion& question);

}  // namespace NewProject

}  // namespace projectwizards
