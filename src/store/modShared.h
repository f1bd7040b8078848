#pragma once
// Shared routines of every window: the general error box, the operation warnings, help,
// and a membership test on string arrays.
#include "platform/ui/Interaction.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

namespace automation {
class IDispatchById;
}

namespace modShared {

// The box that ends an unexpected failure, titled "Lumivarde Error". An empty text shows the
// description of the error being handled.
void ShowErrorBox(const QString& sText);

// The failure of a whole operation: the sentence naming it ("An error occurred while ..."),
// a line break and the description, titled "Lumivarde 4.0".
platform::ui::MsgResult ShowOperationError(const QString& sSentence, const QString& sDescription,
                                           int iStyle = platform::ui::mb::Exclamation);

// Opens the program's help at the topic of the context id (a context without a page of its
// own opens the index); says so when the help is not installed.
void ShowHelp(std::int32_t lContextId, QWidget* owner);
// The same for a help file of the program folder ("lumivarde.hlp", "htmlhelp2.hlp") with a
// help command (platform::Help: context, index, finder, key).
void ShowHelpTopic(const QString& sHelpFile, int iCommand, std::int32_t lContextId, const QString& sKey,
                   QWidget* owner);

// The header row of a spreadsheet grid (reached by its dispatch ids): the per-column header
// property (168) of every column is set to lValue. A failing step is passed over; without a
// column count nothing is set.
void SetSpreadColumnsValue(automation::IDispatchById& grid, std::int32_t lValue);

// True when one of entries 1 to lCount (held at positions 0 to lCount - 1) equals sText exactly.
bool IsInStringArray(const QString& sText, const QStringList& sArray, std::int32_t lCount);

}  // namespace modShared
