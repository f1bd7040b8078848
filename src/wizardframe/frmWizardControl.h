#pragma once
// The design-time page editor "Wizard Control": lists the wizard's pages, adds, removes,
// reorders and steps through them, names them, and sets their pictures and button flags.
#include "platform/ui/Form.h"

#include <QString>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace commoncontrols {
class ImageList;
}

namespace wizardframe {

class DropDownCombo;
class Wizard;

class frmWizardControl : public platform::ui::Form {
    Q_OBJECT
public:
    explicit frmWizardControl(QWidget* parent = nullptr);

    // Shows the window modeless and without an owner (frmOwner is not used) for a page.
    void Init(const QString& sCurrentPage, QWidget* frmOwner);
    // Selects the edited page and shows its flags and picture.
    void RefreshEditor();
    // The pages in page order.
    void FillPageList();
    // "(none)" and the names of the host window's image lists; the chosen one stays chosen.
    void FillImageListChoice();
    // FillImageListChoice, then the control's image list is chosen; notifies the host.
    void LoadImageListChoice();
    // "(none)" and the keys of the images of the control's image list.
    void FillImageChoice();

    const QString& editedPage() const { return m_editedPage; }
    bool ready() const { return m_ready; }
    QTreeWidgetItem* itemOf(const QString& key) const;

    commoncontrols::ImageList* ImageList1;
    QToolBar* tlbMain;
    QTreeWidget* lvwPages;
    QCheckBox* chkEnableFinish;
    QCheckBox* chkDisableNext;
    QLabel* Label1;
    DropDownCombo* cmbImages;
    QFrame* Line1;
    QFrame* Line2;
    QLabel* Label2;
    DropDownCombo* cmbImageList;

signals:
    // Raised whenever the window needs its control; the control answers with itself.
    void GetWizard(wizardframe::Wizard*& objWizard);

public slots:
    void tlbMain_ButtonClick(const QString& key);

protected:
    void Form_Load() override;

private slots:
    void lvwPages_ItemClick(QTreeWidgetItem* item);
    void lvwPages_AfterLabelEdit(QTreeWidgetItem* item, int column);
    void chkEnableFinish_Click(bool checked);
    void chkDisableNext_Click(bool checked);
    void cmbImages_Click(int index);
    void cmbImages_DropDown();
    void cmbImageList_DropDown();
    void cmbImageList_Click();

private:
    Wizard* wizard();
    // A step of the user's: a failure is shown in a box titled "Wizard" and the window goes on.
    void guarded(const std::function<void()>& step);
    void setItemIcon(QTreeWidgetItem* item, const QString& listImage);

    QString m_editedPage;
    bool m_ready = false;
    bool m_filling = false;
};

}  // namespace wizardframe
