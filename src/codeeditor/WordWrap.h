#pragma once
// Long lines broken for display: every piece at most the width, broken before the last break
// character that fits (a blank; or a blank, "<", a quote or a tab), else hard at the width.
#include <QString>

namespace codeeditor {

// lWidth is lowered by 2 for the caller as well; a lowered width of 0 or less gives "". Only
// CR LF ends a line.
QString WordWrap(const QString& sCode, int& lWidth, bool bBreakOnlyAtSpace);

}  // namespace codeeditor
