#pragma once
// The editor control's automation interface: every published property and method by its
// dispatch id, onto the members of CQuilltextCtrl.
#include "platform/automation/IDispatchById.h"

#include <QPointer>

namespace quilltext {

class CQuilltextCtrl;

class QuilltextDispatch : public automation::IDispatchById {
public:
    explicit QuilltextDispatch(CQuilltextCtrl* control);

    // The control behind it; none once the control went.
    CQuilltextCtrl* control() const { return m_control.data(); }
    void detach() { m_control.clear(); }

    automation::Variant invoke(std::int32_t id, automation::Invoke kind, std::vector<automation::Variant>& args) override;

private:
    QPointer<CQuilltextCtrl> m_control;
};

}  // namespace quilltext
