#pragma once
// The Link and Publish tags that the wizards insert, with the required parameters of the
// template as empty attributes.
#include <QString>

namespace lvengine {
class EngineProject;
}

namespace MiscInterfaceFunctions {

// For each required definition of the Parameters text: a blank, the name, "=" and the
// quote twice. *caretOffset points into the first empty value (0 when none is required).
QString FormatRequiredParameters(const QString& parameters, const QString& quote, int* caretOffset = nullptr);

}  // namespace MiscInterfaceFunctions

namespace GlobalRoutines {

// On the global project.
QString MakeLinkTag(const QString& name);
QString MakePublishTag(const QString& name, lvengine::EngineProject& project);

}  // namespace GlobalRoutines
