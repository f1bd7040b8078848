#pragma once
// The Font wizard: the fonts ticked in their order of importance, a size, a colour and bold,
// italic and underline, as the font tag put around the code editor's selection.
#include "codewizards/CodeWizardWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>

namespace codewizards {

class frmWizardFont : public CodeWizardWindow {
    Q_OBJECT
public:
    frmWizardFont();

    // The opening and closing texts after Finish; both "" after Cancel or the close box.
    static void Start(QString& sStart, QString& sEnd);

    QListWidget* lstFonts;
    QComboBox* cmbSize;
    QFrame* grpColor;
    QPushButton* butColor;
    QCheckBox* chkBold;
    QCheckBox* chkItalic;
    QCheckBox* chkUnderline;
    QLabel* labPreviewColor;
    QLabel* labPreviewBlack;
    QListWidget* lstFontsOrder;
    QPushButton* butMoveUp;
    QPushButton* butMoveDown;

    QString GetFonts() const;

protected:
    void Form_Load() override;

private:
    QStringList ticked() const;
    void SetFonts();
    void FillFontOrderList();
    void MoveUp(int lItem);
    void MoveDown(int lItem);
    void ConstructCode();

    QStringList m_order;
    bool m_orderChanged = false;
    QString m_start;
    QString m_end;
};

}  // namespace codewizards
