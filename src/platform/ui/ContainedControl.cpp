/*
 * Wraps a widget so that its container can read and change it in twips, while the widget itself
 * keeps all the state in its geometry, focus policy and dynamic properties. Access goes through
 * one null check.
 */
#include "platform/ui/ContainedControl.h"

#include "platform/ui/Error.h"
#include "platform/ui/Twips.h"

#include <QVariant>
#include <cmath>

namespace platform::ui {

namespace {
constexpr char kConstituent[] = "lvConstituent";
}

ContainedControl::ContainedControl(QWidget* control) : m_control(control) {}

QWidget& ContainedControl::checked() const {
    // The QPointer turns null when the widget is deleted, so a wrapper that outlives it raises
    // error 91 instead of using a dangling pointer.
    if (!m_control)
        throw Error(err::ObjectNotSet, QStringLiteral("ContainedControl"),
                    QStringLiteral("Object variable or With block variable not set"));
    return *m_control;
}

QString ContainedControl::Name() const { return checked().objectName(); }

int ContainedControl::Index() const {
    const QVariant v = checked().property("Index");
    return v.isValid() ? v.toInt() : -1;
}

int ContainedControl::Left() const { return static_cast<int>(std::lround(Twips::left(&checked()))); }

void ContainedControl::setLeft(int twips) {
    QWidget& w = checked();
    w.move(Twips::toPxX(twips, &w), w.y());
}

bool ContainedControl::hasTabStop() const { return checked().focusPolicy() != Qt::NoFocus; }

bool ContainedControl::TabStop() const { return (checked().focusPolicy() & Qt::TabFocus) != 0; }

void ContainedControl::setTabStop(bool on) {
    QWidget& w = checked();
    if (!hasTabStop()) return;
    // ClickFocus also keeps the policy from becoming NoFocus: TabFocus (1) switched off becomes
    // ClickFocus (2), so hasTabStop stays true and the stop can be switched on again.
    const int policy = w.focusPolicy();
    // Without its tab stop a control still takes the focus when clicked.
    w.setFocusPolicy(static_cast<Qt::FocusPolicy>(on ? policy | Qt::TabFocus : (policy & ~Qt::TabFocus) | Qt::ClickFocus));
}

void ContainedControl::markConstituent(QWidget* part) { part->setProperty(kConstituent, true); }

// An object without the mark returns an invalid QVariant, which reads as false.
bool ContainedControl::isConstituent(const QObject* object) { return object->property(kConstituent).toBool(); }

}  // namespace platform::ui
