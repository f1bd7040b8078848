#pragma once
// A control placed inside a container control (the wizard frame), handled as the container
// sees it: name, array index, left position in twips and tab stop.
#include <QPointer>
#include <QString>
#include <QWidget>

namespace platform::ui {

class ContainedControl {
public:
    explicit ContainedControl(QWidget* control);

    QWidget* widget() const { return m_control.data(); }

    // The control's name (its objectName); raises 91 when the control is gone.
    QString Name() const;
    // Its index in a control array (dynamic property "Index"), -1 outside arrays.
    int Index() const;
    // Twips from the container's left edge.
    int Left() const;
    void setLeft(int twips);
    // Controls designed without a tab stop (labels) lack the property: reading gives false,
    // setting is skipped.
    bool hasTabStop() const;
    bool TabStop() const;
    void setTabStop(bool on);

    // A container marks its own parts with this so that they are not listed as contained controls.
    static void markConstituent(QWidget* part);
    static bool isConstituent(const QObject* object);

private:
    QWidget& checked() const;
    QPointer<QWidget> m_control;
};

}  // namespace platform::ui
