#pragma once
// The command numbers of the template-script keywords.
#include <QStringList>
#include <QStringView>

namespace lvengine::commands {

inline constexpr int Empty = 0;
inline constexpr int Publish = 24;
inline constexpr int Link = 25;
inline constexpr int ComponentCall = 34;

// The keyword's command (letter case ignored): 0 for an empty keyword, 34 for any keyword
// that names no command (a component call). A command always wins over a component.
int commandOf(QStringView keyword);

// Every command keyword as written, in command order (aliases included).
QStringList Keywords();

// One of the 23 commands that read a content database.
bool isDatabaseCommand(int command);
// Resource, ResourceWidth, ResourceHeight, ResourceTooltip.
bool isResourceCommand(int command);

}  // namespace lvengine::commands
