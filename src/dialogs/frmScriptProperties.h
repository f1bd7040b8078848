#pragma once
// The name of a publication script and whether the external publishing engine sees it.
#include "platform/ui/Form.h"

#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;

class frmScriptProperties : public platform::ui::Form {
    Q_OBJECT
public:
    explicit frmScriptProperties(QWidget* owner = nullptr);
    // On the script's row, where the project's Templates cursor stands; read-only with bReadOnly.
    frmScriptProperties(std::int32_t lScriptId, bool bReadOnly, QWidget* owner = nullptr);

    // The applied name after OK; "" after Cancel, the close box or when the row is missing.
    static QString SetProperties(std::int32_t lScriptId, bool bReadOnly);

    static constexpr int kHelpContext = 69;

    QLineEdit* txtName;
    QCheckBox* chkExpose;
    QPushButton* butOK;
    QPushButton* butCancel;
    QPushButton* butHelp;

    void LockAll();

signals:
    void helpRequested(int context);

protected:
    void Form_Load() override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void butOK_Click();
    void butHelp_Click();
    void finish(QDialog::DialogCode code);

    std::int32_t m_id = 0;
    QString m_nameAtLoad;
    bool m_readOnly = false;
    bool m_locked = false;
    bool m_applied = false;
};
