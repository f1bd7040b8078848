#pragma once
// What the window shows of a paused run, without a window: the break mark a tree node keeps,
// the range and colour marked in the running code, the rows of the call stack and of the
// identifiers.
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class classApplicationSettings;

namespace lvengine {
class EngineBreakInfo;
class EngineCallStack;
class EngineParameterList;
}  // namespace lvengine

namespace publishing {

// The Tag of a template, publication-script or component node: status (-1 a plain break,
// else the message's status; 0 also for a stop at a code position), start (from 1), length
// and the code, joined by Chr(0). An empty text is no mark.
struct BreakMark {
    int status = -1;
    qsizetype start = 0;
    qsizetype length = 0;
    QString code;

    QString Encode() const;
    static std::optional<BreakMark> Decode(const QString& tag);
    // The mark the pane writes for the object at which the engine stopped.
    static BreakMark FromBreak(const lvengine::EngineBreakInfo& info);
    // The first field of a tag as a number: True for a mark that is not an error mark.
    static bool IsNonErrorMark(const QString& tag);
    static bool IsErrorMark(const QString& tag);
};

class Debugger {
public:
    // The range marked in the running code at a break, its colour, and the message box of
    // an error, warning or debug message.
    struct Highlight {
        qsizetype start = 0;
        qsizetype length = 0;
        std::int32_t color = 0;
        bool showBox = false;
        QString boxTitle;
        QString boxText;  // the message with its tabs removed
        bool errorBreak = false;  // status 0: the call stack stays after the run
    };
    // Works out the mark and, as the break display does, empties a shown message's text and
    // detaches a warning or debug message from the break.
    static Highlight HighlightFor(lvengine::EngineBreakInfo& info, const classApplicationSettings& settings);
    // The mark of a stored break mark: from start - 1, in the called-from colour, or the
    // error colour for an error mark.
    static Highlight HighlightForMark(const BreakMark& mark, const classApplicationSettings& settings);

    struct CallRow {
        QString key;    // "tId=" or "cId=" and the id
        QString name;
        QString image;  // "template", "script", "templateserverscript", "component"
        QString parameters;
        int kind = 0;
    };
    // The innermost call first; the rows end quietly at an entry that cannot be read.
    static std::vector<CallRow> CallStackRows(const lvengine::EngineCallStack& stack);

    struct IdentifierRow {
        QString name;
        QString value;
        QString image;  // "identifier", "globalidentifier", "systemidentifier"
    };
    // Identifiers, global identifiers, global and local object identifiers, then system
    // identifiers ("_" names only with bShowSystemIdentifiers); password values masked in
    // every set.
    static std::vector<IdentifierRow> IdentifierRows(const lvengine::EngineParameterList* identifiers,
                                                     bool bShowSystemIdentifiers);
};

}  // namespace publishing
