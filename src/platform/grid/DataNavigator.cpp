/*
 * Turns an action number into one call on the data control, asking first only for a deletion; a
 * number outside Actions does nothing, and errors pass through to the caller.
 */
#include "platform/grid/DataNavigator.h"

#include "platform/grid/DataControl.h"
#include "platform/ui/Interaction.h"

namespace platform::grid {

DataNavigator::DataNavigator(DataControl& data, QObject* parent) : QObject(parent), m_data(data) {}

void DataNavigator::DoAction(int nAction) {
    switch (nAction) {
    case ActionFirst: m_data.MoveFirst(); break;
    case ActionLast: m_data.MoveLast(); break;
    case ActionNext: m_data.MoveNext(); break;
    case ActionPrevious: m_data.MovePrevious(); break;
    case ActionAddNew: m_data.AddNew(); break;
    case ActionDelete: {
        bool display = true, cancel = false;
        // Connected slots must write their answer before emit returns: with display false the
        // message box is skipped and cancel alone decides.
        emit BeforeDisplayDialog(DialogDelete, &display, &cancel);
        if (display && !cancel)
            cancel = ui::MsgBox(QStringLiteral("Delete the current record?"), ui::mb::YesNo | ui::mb::Question) != ui::Yes;
        if (!cancel) m_data.Delete(m_data.CurrentRow());
        break;
    }
    case ActionUpdate: m_data.Update(); break;
    case ActionCancel: m_data.CancelUpdate(); break;
    default: break;
    }
}

}  // namespace platform::grid
