#pragma once
// The Frameset wizard: the user picks one of four frame layouts, names each frame and the
// template it shows, names the frameset template and its folder, and may place the frameset in
// a component. Finish stores the frameset template, the frame templates that do not exist yet
// and the component, each row committed by itself, and opens the frameset in the editor.
#include "codewizards/CodeWizardWindow.h"
#include "projectwizards/FramesetCode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <cstdint>

class TransPicOCX;
namespace commoncontrols {
class ImageList;
class Node;
class TreeView;
}  // namespace commoncontrols
namespace dao {
class Recordset;
}

namespace projectwizards {

class IWizardsHost;

class frmWizardFrameset : public codewizards::CodeWizardWindow {
    Q_OBJECT
public:
    explicit frmWizardFrameset(IWizardsHost& host);

    // Shows the wizard modally; its result is the rows and nodes it stored.
    static void Show(IWizardsHost& host);

    int FramesetType() const { return m_framesetType; }
    std::int32_t TemplateFolderId() const { return m_templateFolderId; }
    std::int32_t ComponentFolderId() const { return m_componentFolderId; }
    // The inputs of the code generators as the pages hold them now.
    FramesetInput GeneratorInput() const;

    commoncontrols::ImageList* imlFrames;
    TransPicOCX* imgFrameset[5];  // 1 to 4
    TransPicOCX* imgFramesetNum;
    QWidget* conFrame[5];  // 1 to 4
    QLabel* labFrameNum[5];
    QLineEdit* txtFrameName[5];
    QComboBox* cmbTemplateName[5];
    QCheckBox* chkScrollbar[5];
    QCheckBox* chkSizeable[5];
    QCheckBox* chkBorder[5];
    QLineEdit* txtFrameSet;
    QLabel* labTemplateFolders;
    commoncontrols::TreeView* tvwTemplateFolders;
    QRadioButton* Option2;
    QRadioButton* optInComponent;
    QLineEdit* txtComponentName;
    QLabel* labComponentFolder;
    commoncontrols::TreeView* tvwComponentFolders;

protected:
    void Form_Load() override;

private:
    void imgFrameset_Click(int index);
    void SetFrameset(int layout);
    void DeSelectAll();
    void FillFolders(bool templates);
    void EnableComponentFields();
    void DisableComponentFields();
    bool FramesetDefsOk() const;
    QString GetTemplatePath();
    void Wizard1_NextClick(wizardframe::NextClickArgs& a);
    void Wizard1_FinishClick();
    bool Finish();
    bool MakeFrameset(QString& key);
    bool MakeDocuments();
    bool MakeDocumentTemplate(const QString& name);
    bool MakeComponent();
    // Stores one template row (a new row, or the frameset row this window stored before).
    bool StoreTemplate(const QString& name, const QString& code, const QString& sentence, std::int32_t& id);
    bool RowShown(int k) const { return !conFrame[k]->isHidden(); }
    // The name (a template, the frameset or the component) is refused with the kind's message.
    bool NameRefused(const QString& name, const QString& kind);

    IWizardsHost& m_host;
    int m_framesetType = 1;
    std::int32_t m_templateFolderId = 0;
    std::int32_t m_componentFolderId = 0;
    QString m_tagStart;
    QString m_tagEnd;
    // The frameset template this window stored, kept for a repeated Finish.
    std::int32_t m_framesetId = 0;
};

}  // namespace projectwizards
