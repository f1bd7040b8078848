#pragma once
// The project's macro keys: the component that macro n (1 to 10; the digit 0 is 10) names,
// sought on the components scan cursor so that the main cursor, where the object in use
// stands, does not move. For the code editor's and the comment boxes' Ctrl+Shift+digit.
namespace dao {
class Recordset;
}
namespace lvengine {
class EngineProject;
}

namespace GlobalRoutines {

inline int MacroIndexOfDigit(int digit) { return digit == 0 ? 10 : digit; }

// ComponentsScan positioned on the macro's component; null when the entry is empty, holds no
// "cId=" and a number, or names a component that is gone.
dao::Recordset* SeekMacroComponent(lvengine::EngineProject& project, int index);

}  // namespace GlobalRoutines
