/*
 * Turns the wizard's choices into a project file. The small functions clean the name, build the
 * path and bring the server location into its stored form. Finalize uses them to create the
 * project, write its profile or take over the source's, save it, import the selection and close
 * it. When a step fails, it closes the project before it removes files and raises the error again.
 */
#include "projectwizards/NewProject.h"

#include "platform/engine/EngineProject.h"
#include "platform/engine/ProjectProfile.h"
#include "platform/ui/Error.h"
#include "platform/vellumkit/VellumFileName.h"
#include "projectwizards/ImportFunctions.h"
#include "store/FolderPaths.h"

#include <QFile>
#include <QFileInfo>

namespace projectwizards::NewProject {

const QString& RefusedCharacters() {
    static const QString list = QStringLiteral(":\\/*\"<>?|");
    return list;
}

// Works on a copy, so the caller's name stays as typed: "a:b?" becomes "ab". A name made only of
// refused characters comes back empty.
QString WithoutRefused(const QString& name) {
    QString clean = name;
    clean.removeIf([](QChar c) { return RefusedCharacters().contains(c); });
    return clean;
}

// A separator already at the end, of either form, is not doubled: "C:/Work/" and "Site" give
// "C:/Work/Site.lmd", as does "C:/Work".
QString ProjectPath(const QString& location, const QString& name) {
    const bool ends = location.endsWith(QLatin1Char('\\')) || location.endsWith(QLatin1Char('/'));
    return location + (ends ? QString() : QStringLiteral("/")) + name + QStringLiteral(".lmd");
}

QString LocalPath(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString StoredServerLocation(const QString& typed) {
    if (typed.contains(QLatin1String("%("))) return typed;
    // A folder of this machine ("~/public_html", "/srv/www") or with a scheme or drive keeps its
    // form and ends with a separator; a folder below the server's root takes the program's form.
    if (typed.startsWith(QLatin1Char('~')) || typed.startsWith(QLatin1Char('/')) || typed.contains(QLatin1Char(':'))) {
        const bool ends = typed.endsWith(QLatin1Char('/')) || typed.endsWith(QLatin1Char('\\'));
        return ends ? typed : typed + QLatin1Char('/');
    }
    return GlobalRoutines::NormalizeFolderPath(typed);
}

// StoredServerLocation turns this default into "~/public_html/", because it begins with "~" and
// has no separator at its end.
QString DefaultServerLocation() { return QStringLiteral("~/public_html"); }
QString DefaultURLPrefix() { return QStringLiteral("http://localhost/"); }

namespace {

// Removes the project database this attempt made, with its journal and side lock.
void removeMadeFiles(const QString& path) {
    // The empty suffix stands for the database itself. A side file that does not exist only makes
    // remove return false, which is ignored.
    for (const QString& suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-lock")})
        QFile::remove(path + suffix);
}

}  // namespace

QString Finalize(const NewProjectChoices& choices, lvengine::EngineProject* source,
                 const classImportSelection& selection, IImportQuestion& question) {
    const QString path = LocalPath(ProjectPath(choices.location, choices.projectName));
    // A file already at the path is never this attempt's to remove.
    const bool existedBefore = QFileInfo::exists(path);
    bool created = false;
    lvengine::EngineProject project;
    try {
        const vellumkit::VellumFileName file(path);
        // All three must hold. If the profiles are wanted but source is null, the project is
        // created plain and the settings page's values are written below.
        const bool asTemplate = choices.usePredefined && choices.addProfiles && source;
        project.CreateProject(file, asTemplate ? source : nullptr);
        created = !existedBefore;
        if (!asTemplate) {
            const auto profile = project.Profiles().CurrentProfile();
            if (!profile)
                throw platform::Error(platform::err::ObjectNotSet, QStringLiteral("frmWizardNewProject"),
                                      QStringLiteral("The new project has no current profile."));
            profile->setServerLocation(StoredServerLocation(choices.serverLocation));
            profile->setExtension(choices.normalExtension);
            profile->setServerScriptExtension(choices.serverScriptExtension);
            profile->setURLPrefix(choices.urlPrefix);
        }
        project.SaveSettings();
        // The import does not depend on addProfiles: ready-made objects can come in while the
        // profile keeps the typed settings.
        if (choices.usePredefined && source) {
            ImportFunctions import(question);
            import.ImportObjects(*source, project, selection, choices.copyDatabases, choices.copyPalette, false, false);
        }
        // The path is read while the project is still open, before CloseProject.
        const QString full = project.ProjectFile().FullPath();
        project.CloseProject();
        return full;
    } catch (...) {
        // The error is captured first, so that it is the one raised after the clean-up. Closing
        // comes before removing, as an open database may hold its files.
        const platform::Error error = platform::errorFromException(std::current_exception());
        platform::tryStep([&] { project.CloseProject(); });
        if (created) removeMadeFiles(path);
        throw error;
    }
}

}  // namespace projectwizards::NewProject
