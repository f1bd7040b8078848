#pragma once
// "Empty Recycle Bin": asks before the bins are emptied for good, with the offer to back the
// project up first. No, Esc and the close box answer No.
#include "platform/ui/Form.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class TransPicOCX;

namespace tree {

class frmConfirmEmptyRecycleBin : public platform::ui::Form {
    Q_OBJECT
public:
    explicit frmConfirmEmptyRecycleBin(QWidget* parent = nullptr);
    ~frmConfirmEmptyRecycleBin() override;

    // Shows the dialog modally (bAll: the question about all bins); True only for Yes, and
    // bBackup then tells whether "Create backup first" was checked (False otherwise).
    static bool GoAhead(bool bAll, bool& bBackup);

    TransPicOCX* TransPicOCX1;
    QFrame* Frame1;
    QLabel* label1;
    QCheckBox* chkBackup;
    QPushButton* butYes;
    QPushButton* butNo;

    bool bAll = false;
    bool bYes = false;
    bool bBackup = false;

protected:
    void Form_Load() override;

private slots:
    void butYes_Click();
    void butNo_Click();
};

}  // namespace tree
