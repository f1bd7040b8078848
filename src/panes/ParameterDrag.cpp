#include "panes/ParameterDrag.h"

#include "mainwindow/IProjectTree.h"

namespace panes {

void ParameterDrag::setShared(bool dragging) const {
    if (mainwindow::IProjectTree* tree = m_tree ? m_tree() : nullptr) tree->SetDragging(dragging);
}

void ParameterDrag::MouseDown(const QString& key, const QString& text) {
    m_dragging = false;
    setShared(false);
    // A press beside every item keeps the candidate of the last one.
    if (key.isEmpty()) return;
    m_downKey = key;
    m_downText = text;
}

void ParameterDrag::MouseMove(int button, const QString& keyUnderPointer) {
    if (button != 1 || m_dragging || m_downKey.isEmpty() || keyUnderPointer.isEmpty()) return;
    m_dragKey = m_downKey;
    m_dragging = true;
    setShared(true);
    try {
        if (m_start) m_start(m_downKey, m_downText);
    } catch (...) {
        // A drag that could not run ends here like any other.
    }
    // The drag has ended by now: dropped on the code editor (whose drop handler has ended the
    // shared drag already) or released anywhere else.
    m_dragging = false;
    setShared(false);
}

}  // namespace panes
