/*
 * Resolves the project's server location against the identifiers of its current profile; a project
 * without a current profile raises an error instead of giving an empty text.
 */
#include "mainwindow/StatusBarLocation.h"

#include "platform/engine/EngineParameterList.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Error.h"

namespace mainwindow::StatusBarLocation {

QString LocationText(const lvengine::EngineProject& project) {
    const auto profile = project.Profiles().CurrentProfile();
    if (!profile)
        throw platform::Error(platform::err::ObjectNotSet, QStringLiteral("frmMain.SetLocationInStatusbar"),
                              QStringLiteral("Object variable or With block variable not set"));
    // Local to this call, so resolving needs no list kept elsewhere.
    lvengine::EngineParameterList identifiers;
    identifiers.setDictionary(profile->Identifiers());
    return identifiers.ResolveText(project.ServerLocation(), 0, 0);
}

}  // namespace mainwindow::StatusBarLocation
