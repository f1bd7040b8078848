#pragma once
// The project's ten publish hot keys and ten macro keys as the profiles dialog's grids show
// them: each row the key, the object as the user sees it and the stored text. A stored text
// that names no object any more shows as an empty row and is written back empty.
#include <QString>
#include <array>

namespace lvengine {
class EngineProject;
}

namespace publishing::HotKeyTable {

struct Row {
    QString shown;
    QString stored;
};
using Rows = std::array<Row, 10>;

// "Ctrl-1" .. "Ctrl-0", or "Shift-Ctrl-1" .. "Shift-Ctrl-0" for the macros; row from 1.
QString KeyCaption(int row, bool macros);

// The shown text of a stored text, "" when it names nothing (a malformed text included).
QString ShownText(lvengine::EngineProject& project, const QString& stored, bool macros);

Rows FillHotKeys(lvengine::EngineProject& project);
Rows FillMacroHotKeys(lvengine::EngineProject& project);
void StoreHotKeys(lvengine::EngineProject& project, const Rows& rows);
void StoreMacros(lvengine::EngineProject& project, const Rows& rows);

}  // namespace publishing::HotKeyTable
