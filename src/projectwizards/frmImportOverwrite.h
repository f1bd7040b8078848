#pragma once
// "Import": asks what to do with an imported object whose name the project already uses.
#include "platform/ui/Form.h"
#include "projectwizards/ImportFunctions.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class TransPicOCX;

class frmImportOverwrite : public platform::ui::Form {
    Q_OBJECT
public:
    explicit frmImportOverwrite(QWidget* owner);
    // The answer for the clash of sName (kind eType); bTemplate offers the location choice,
    // bReplace false leaves out both Replace buttons. The close box answers owRename.
    static projectwizards::ImportOverwriteAnswer GetOverwrite(const QString& sName, std::int32_t eType, bool bTemplate,
                                                              bool bReplace = true);

    TransPicOCX* TransPicOCX1;
    QFrame* Frame1;
    QLabel* labTop;
    QLabel* labName;
    QLabel* labSub;
    QCheckBox* chkFileInformation;
    QPushButton* butOverwrite;
    QPushButton* butOverwriteAll;
    QPushButton* butRename;
    QPushButton* butRenameAll;
    QPushButton* butIgnore;
    QPushButton* butCancel;

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void answer(projectwizards::ImportOverwriteAnswer value);

    QString m_name;
    std::int32_t m_type = 0;
    bool m_template = false;
    bool m_replace = true;
    projectwizards::ImportOverwriteAnswer m_answer = projectwizards::owRename;
};

namespace projectwizards {

// The question of an import through frmImportOverwrite.
class WindowImportQuestion : public IImportQuestion {
public:
    ImportOverwriteAnswer GetOverwrite(const QString& sName, std::int32_t eType, bool bTemplate, bool bReplace) override {
        return frmImportOverwrite::GetOverwrite(sName, eType, bTemplate, bReplace);
    }
};

}  // namespace projectwizards
