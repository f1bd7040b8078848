/*
 * Guards one edit and update of a row by a phase, from which the destructor decides what must
 * still be undone.
 */
#include "store/RowChange.h"

#include "platform/dao/Constants.h"

using namespace MiscInterfaceFunctions;

// Errors are swallowed because a destructor must not throw while another error unwinds.
RowChange::~RowChange() {
    try {
        if (m_phase == Phase::Editing)
            CancelRecordEdit(m_rs);  // the edit's transaction is still open
        else if (m_phase == Phase::UpdateFailed && m_rs.EditMode() != dao::dbEditNone)
            m_rs.CancelUpdate(dao::dbUpdateRegular);  // the update rolled its transaction back
    } catch (const std::exception&) {
    }
}

LockRetryResult RowChange::Edit() {
    m_last = EditRecord(m_rs, true, 2, true, false);
    if (m_last == LockRetryDone) m_phase = Phase::Editing;
    return m_last;
}

// If UpdateRecord throws, the phase stays Editing and the destructor cancels the edit.
LockRetryResult RowChange::Update() {
    m_last = UpdateRecord(m_rs, true, 2, false, false);
    m_phase = m_last == LockRetryDone ? Phase::Done : Phase::UpdateFailed;
    return m_last;
}
