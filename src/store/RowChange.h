#pragma once
// One change of the current row through the record routines: the edit in a new transaction,
// then the update that commits it, both retried on locks without asking. A change that does
// not reach its commit leaves the row, the cursor and the transaction depth as they were.
#include "store/MiscInterfaceFunctions.h"

class RowChange {
public:
    explicit RowChange(dao::Recordset& rs) : m_rs(rs) {}
    ~RowChange();
    RowChange(const RowChange&) = delete;
    RowChange& operator=(const RowChange&) = delete;

    MiscInterfaceFunctions::LockRetryResult Edit();
    MiscInterfaceFunctions::LockRetryResult Update();
    // The result of the last of the two calls; failed before either.
    MiscInterfaceFunctions::LockRetryResult Last() const { return m_last; }
    bool EditBegun() const { return m_phase == Phase::Editing; }

private:
    enum class Phase { None, Editing, UpdateFailed, Done };
    dao::Recordset& m_rs;
    Phase m_phase = Phase::None;
    MiscInterfaceFunctions::LockRetryResult m_last = MiscInterfaceFunctions::LockRetryFailed;
};
