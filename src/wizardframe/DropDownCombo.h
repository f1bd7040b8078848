#pragma once
// A drop-down list that tells when its list is opened, so that it can be filled first.
#include <QComboBox>

namespace wizardframe {

class DropDownCombo : public QComboBox {
    Q_OBJECT
public:
    explicit DropDownCombo(QWidget* parent = nullptr);
    void showPopup() override;
    // Selects the entry with that text; returns false (leaving the choice) when there is none.
    bool setText(const QString& text);

signals:
    void DropDown();
};

}  // namespace wizardframe
