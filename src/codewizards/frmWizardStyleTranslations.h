#pragma once
// The Word style transformation wizard: the styles of a Word document, each given the texts
// that stand before and after text of that style, with the table texts and the style assumed
// for paragraphs without one.
#include "codewizards/CodeWizardWindow.h"
#include "platform/vellumkit/VellumFileName.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

namespace platform::grid {
class SpreadGrid;
}
namespace word {
class WordAppWrapper;
class WordDocWrapper;
}  // namespace word

namespace codewizards {

class frmWizardStyleTranslations : public CodeWizardWindow {
    Q_OBJECT
public:
    frmWizardStyleTranslations();
    ~frmWizardStyleTranslations() override;

    // The definitions after Finish; "" after Cancel or the close box.
    static QString GetCode();

    QLineEdit* txtFilename;
    QPushButton* butBrowseFile;
    QCheckBox* chkCustom;
    QCheckBox* chkBuiltIn;
    QRadioButton* optUsed;
    QRadioButton* optAll;
    platform::grid::SpreadGrid* ssStyleTrans;
    QPushButton* butRemoveRow;
    QLineEdit* txtTablePrefix;
    QLineEdit* txtRowPrefix;
    QLineEdit* txtColumnPrefix;
    QLineEdit* txtColumnPostfix;
    QLineEdit* txtRowPostfix;
    QLineEdit* txtTablePostfix;
    QComboBox* cmbDefaultStyle;

protected:
    void Form_Load() override;

private:
    void CheckStyleTypes();
    bool ReadWordDocument();
    void FillStyles();
    void prepareRow(int row);
    QString ConstructCode() const;

    std::unique_ptr<word::WordAppWrapper> m_word;
    std::shared_ptr<word::WordDocWrapper> m_document;
    vellumkit::VellumFileName m_file;
    QString m_code;
};

}  // namespace codewizards
