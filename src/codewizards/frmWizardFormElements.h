#pragma once
// The Form Elements wizard: the user clicks the picture of one kind of form element, fills in
// its page of attributes and gets the element's HTML.
#include "codewizards/CodeWizardWindow.h"
#include "codewizards/FormElementCode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

class TransPicOCX;
namespace commoncontrols {
class UpDown;
}
namespace platform::grid {
class SpreadGrid;
}

namespace codewizards {

class frmWizardFormElements : public CodeWizardWindow {
    Q_OBJECT
public:
    frmWizardFormElements();

    // The element's HTML after Finish; "" after Cancel or the close box.
    static QString GetFormElement();

    // The element chosen on the first page: 0 text box, 1 text area, 2 hidden field, 3
    // selection, 4 button, 5 radio button, 6 check box.
    int ElementType() const { return m_elementType; }

    TransPicOCX* imgType[7];
    // text box
    QLineEdit *txtTBName, *txtTBValue, *txtTBMaxLength, *txtTBWidth, *txtTBAccessKey, *txtTBTabIndex, *txtTBTitle,
        *txtTBId, *txtTBPreview;
    QComboBox* cmbTBAlign;
    commoncontrols::UpDown *udTBMaxLength, *upTBWidth, *upTBTabIndex;
    QCheckBox *chkTBNoTab, *chkTBPassword, *chkTBDisabled, *chkTBReadOnly;
    // text area
    QLineEdit *txtTAName, *txtTACols, *txtTARows, *txtTAAccessKey, *txtTATabIndex, *txtTATitle, *txtTAId;
    QComboBox* cmbTAAlign;
    commoncontrols::UpDown *upTACols, *upTARows, *upTATabIndex;
    QCheckBox *chkTAWrap, *chkTADisabled, *chkTAReadOnly;
    // radio button and check box
    QLabel* labCheckbox;
    QLineEdit *txtCBName, *txtCBLabel, *txtCBValue, *txtCBTabIndex, *txtCBAccessKey, *txtCBTitle, *txtCBId;
    QComboBox* cmbCBAlign;
    commoncontrols::UpDown* udCBTabIndex;
    QCheckBox *chkCBNoTab, *chkCBDisabled, *chkCBChecked, *chkCBPreview;
    QRadioButton* optCBPreview;
    // button
    QRadioButton* optBType[3];
    QLineEdit *txtBName, *txtBValue, *txtBTabIndex, *txtBAccessKey, *txtBTitle, *txtBId;
    QComboBox* cmbBAlign;
    commoncontrols::UpDown* udBTabIndex;
    QCheckBox *chkBNoTab, *chkBDisabled;
    QPushButton* butBPreview;
    // hidden field
    QLineEdit *txtHName, *txtHValue, *txtHTitle, *txtHId;
    // selection
    QLineEdit *txtSName, *txtSAccessKey, *txtSTabIndex, *txtSSize, *txtSTitle, *txtSId;
    QComboBox* cmbSAlign;
    commoncontrols::UpDown *udSTablIndex, *udSSize;
    QCheckBox* chkSMultiSelect;
    platform::grid::SpreadGrid* ssSelection;

protected:
    void Form_Load() override;

private slots:
    void imgType_Click(int index);
    void Wizard1_NextClick(wizardframe::NextClickArgs& a);
    void Wizard1_PageShown(wizardframe::PageShownArgs& a);
    void Wizard1_FinishClick();
    void optBType_Click(int index);

private:
    // A labelled text box, with an up-down beside it when a range is given.
    QLineEdit* field(const QString& caption, const char* name, int left, int top, int width = 1800);
    commoncontrols::UpDown* upDown(QLineEdit* box, const char* name, int min, int max, int step);
    QComboBox* alignList(const char* name, int left, int top);
    QCheckBox* check(const QString& caption, const char* name, int left, int top, int width = 1500);
    void connectPreviews();
    void build();

    int m_elementType = 0;
    QString m_formElement;
};

}  // namespace codewizards
