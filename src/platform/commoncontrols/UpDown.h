#pragma once
// The common controls' up-down with its buddy box: the arrows (and the arrow keys) step the
// value by Increment between Min and Max; the box shows the value and cannot be typed into.
// Change is raised for every new value, whether the user or code set it.
#include <QLineEdit>
#include <QSpinBox>

namespace commoncontrols {

class UpDown : public QSpinBox {
    Q_OBJECT
public:
    // The buddy box takes the name `buddyName` (the window's text box beside the arrows).
    explicit UpDown(QWidget* parent = nullptr, const QString& buddyName = QString());

    int Min() const { return minimum(); }
    void setMin(int v) { setMinimum(v); }
    int Max() const { return maximum(); }
    void setMax(int v) { setMaximum(v); }
    int Increment() const { return singleStep(); }
    void setIncrement(int v) { setSingleStep(v); }
    int Value() const { return value(); }
    // A value outside Min..Max is brought to the nearer end, as the control does.
    void setValue(int v) { QSpinBox::setValue(v); }
    // The buddy box the value shows in.
    QLineEdit* Buddy() const { return lineEdit(); }

signals:
    void Change(int value);
};

}  // namespace commoncontrols
