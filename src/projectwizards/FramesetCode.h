#pragma once
// The code the frameset wizard writes, as functions of what its pages hold: the frameset
// template (a whole frameset whose frames show Link tags, or the skeleton that calls the
// frameset component with values) and the frameset component's body with its parameter
// definitions. Lines end with CR LF and are indented with tabs; no text ends with a line break.
#include <QString>
#include <array>
#include <functional>

namespace projectwizards {

// The four layouts, numbered as the wizard's first page shows them.
enum FramesetLayout { TopBottom = 1, TopLeftRightBottom = 2, LeftRight = 3, TopLeftRight = 4 };

// One row of the frames page. A check box counts as set only when its value is 1 (0 clear,
// 2 grayed).
struct FrameRow {
    QString frameName;
    QString link;  // the Link tag of the row's template
    int scrollbar = 0;
    int sizeable = 0;
    int border = 0;
};

struct FramesetInput {
    int layout = TopBottom;
    std::array<FrameRow, 4> rows;  // rows 1 to 4
    QString componentName;
    QString tagStart;
    QString tagEnd;
    // The project's HTML keyword case, applied to each whole stretch of markup; none when empty.
    std::function<QString(const QString&)> htmlCase;
};

namespace FramesetCode {

// The number of frame rows the layout uses (0 outside 1 to 4).
int FrameCount(int layout);
// The word of the layout's default component name ("Frameset" + word).
QString LayoutWord(int layout);
// The layout's picture key.
QString LayoutPicture(int layout);
// The default frame name, template name and scrollbar of row (1 to 4) in the layout; empty
// and clear for a row the layout does not use.
struct RowDefaults {
    QString frameName;
    QString templateName;
    bool scrollbar = false;
};
RowDefaults DefaultsOf(int layout, int row);

// A complete frameset document whose frames show the rows' Link tags.
QString Frameset(const FramesetInput& in);
// The template that calls the frameset component with the rows' values.
QString ComponentCall(const FramesetInput& in);
// The frameset component's body; definitions receives its parameter definitions joined by the
// character 0. An unknown layout gives "" and leaves definitions alone.
QString ComponentBody(const FramesetInput& in, QString& definitions);

}  // namespace FramesetCode

}  // namespace projectwizards
