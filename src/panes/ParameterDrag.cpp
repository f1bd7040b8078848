#include "panes/ParameterDrag.h"

namespace panes {

void ParameterDrag::MouseDown(const QString& key, const QString& text) {
    m_dragging = false;
    // A press beside every item keeps the candidate of the last one.
    if (key.isEmpty()) return;
    m_downKey = key;
    m_downText = text;
}

void ParameterDrag::MouseMove(int button, const QString& keyUnderPointer) {
    if (button != 1 || m_dragging || m_downKey.isEmpty() || keyUnderPointer.isEmpty()) return;
    m_dragKey = m_downKey;
    m_dragging = true;
    if (m_start) m_start(m_downKey, m_downText);
    // The drag has ended by now: dropped on the code editor or anywhere else.
    m_dragging = false;
}

}  // namespace panes
