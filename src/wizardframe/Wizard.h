#pragma once
// The wizard control: the frame every wizard window is built on. It shows one page of the
// controls placed inside it at a time, offers Back, Next, Finish, Cancel and Help, keeps the
// step history and tells its host what happens through its events.
#include "platform/automation/PropertyBag.h"
#include "wizardframe/IWizardView.h"
#include "wizardframe/WizardEnums.h"
#include "wizardframe/WizardEvents.h"
#include "wizardframe/WizardLayout.h"
#include "wizardframe/WizardNavigation.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>

namespace commoncontrols {
class ImageList;
}
namespace platform::ui {
class Form;
}

namespace wizardframe {

class frmWizardControl;

class Wizard : public QWidget, public IWizardView {
    Q_OBJECT
public:
    explicit Wizard(QWidget* parent = nullptr);
    ~Wizard() override;

    // Layout properties: setting one lays the control out at once.
    bool BoxVisible() const { return m_boxVisible; }
    void setBoxVisible(bool on);
    AutoSizeType ImageHeightAutoSize() const { return m_autoSize; }
    void setImageHeightAutoSize(AutoSizeType value);
    // Values of 0 or below are ignored.
    int ImageWidth() const { return m_imageWidth; }
    void setImageWidth(int twips);
    int ImageHeight() const { return m_imageHeight; }
    void setImageHeight(int twips);
    bool ButtonsVisible() const { return m_buttonsVisible; }
    void setButtonsVisible(bool on);
    bool ImagesVisible() const { return m_imagesVisible; }
    void setImagesVisible(bool on);
    // 0 none or 1 fixed single; other values are ignored.
    int ImageBorderstyle() const { return m_imageBorderstyle; }
    void setImageBorderstyle(int value);
    ImagePositionType ImagePosition() const { return m_imagePosition; }
    void setImagePosition(ImagePositionType value);
    bool ShowImageLine() const { return m_showImageLine; }
    void setShowImageLine(bool on);
    // Name of an image list of the host window; takes effect at the next layout and page picture.
    QString ImageList() const { return m_imageList; }
    void setImageList(const QString& name) { m_imageList = name; }

    // Captions go to their buttons at once.
    QString NextCaption() const { return m_nextCaption; }
    void setNextCaption(const QString& caption);
    QString BackCaption() const { return m_backCaption; }
    void setBackCaption(const QString& caption);
    QString HelpCaption() const { return m_helpCaption; }
    void setHelpCaption(const QString& caption);
    QString FinishCaption() const { return m_finishCaption; }
    void setFinishCaption(const QString& caption);
    QString CancelCaption() const { return m_cancelCaption; }
    void setCancelCaption(const QString& caption);

    // The enabled states read and write the buttons themselves; Previous is Back.
    bool NextEnabled() const { return butNext->isEnabled(); }
    void setNextEnabled(bool on) override { butNext->setEnabled(on); }
    bool BackEnabled() const { return butPrevious->isEnabled(); }
    void setBackEnabled(bool on) override { butPrevious->setEnabled(on); }
    bool PreviousEnabled() const { return BackEnabled(); }
    void setPreviousEnabled(bool on) { setBackEnabled(on); }
    bool FinishEnabled() const { return butFinish->isEnabled(); }
    void setFinishEnabled(bool on) override { butFinish->setEnabled(on); }
    bool CancelEnabled() const { return butCancel->isEnabled(); }
    void setCancelEnabled(bool on) { butCancel->setEnabled(on); }
    bool HelpEnabled() const { return butHelp->isEnabled(); }
    void setHelpEnabled(bool on) { butHelp->setEnabled(on); }

    QString CurrentPage() const { return m_navigation.CurrentPage(); }
    bool DesignTime() const override;
    // False when the host's ambient properties cannot be read; the editor and the pages are then released.
    bool Alive();
    QString ShowPrevious() { return m_navigation.ShowPrevious(); }
    QString ShowNext() { return m_navigation.ShowNext(); }
    void ShowPage(const QString& sPageKey, bool bCleanStepHistory = false) {
        m_navigation.ShowPage(sPageKey, bCleanStepHistory);
    }
    void CleanHistory() { m_navigation.CleanHistory(); }
    // True once the control has been painted.
    bool Visible() const { return m_painted; }

    // The host's stored property set.
    void ReadProperties(const automation::PropertyBag& bag);
    void WriteProperties(automation::PropertyBag& bag);

    // What the pages use.
    std::optional<std::vector<platform::ui::ContainedControl>> ContainedControls() const override;
    void ShowPageImage(const QString& key) override;
    void MakeNextDefault() override;
    void MakeFinishDefault() override;
    void ClearDefaultButton() override;
    void RaiseNextClick(NextClickArgs& args) override { emit NextClick(args); }
    void RaisePreviousClick(PreviousClickArgs& args) override { emit PreviousClick(args); }
    void RaiseFinishReached(const QString& key) override { emit FinishReached(key); }
    void RaisePageShown(PageShownArgs& args) override { emit PageShown(args); }

    // What the design-time page editor uses; "notify" tells the host that the stored properties changed.
    QString MovePageUp();
    QString MovePageDown();
    QString DeleteCurrentPage();
    QString AddNewPage();
    void SetImageList(const QString& name);
    bool GetPageEnableFinish(const QString& key) const;
    bool GetPageDisableNext(const QString& key) const;
    QString GetPageImageChoice(const QString& key) const;
    void EditPageEnableFinish(const QString& key, bool value);
    void EditPageDisableNext(const QString& key, bool value);
    void EditPageImage(const QString& key, const QString& text);
    void EditPageName(const QString& key, const QString& text);
    void Notify() { emit PropertyChanged(QStringLiteral("jo")); }
    // Names of the host window's image lists, in the window's order of controls.
    QStringList hostImageLists() const;
    // Keys of the images of the control's image list that have one.
    QStringList imageKeys() const;

    WizardNavigation& navigation() { return m_navigation; }
    frmWizardControl* editor() const { return m_editor.get(); }
    const WizardLayout& layoutPlaces() const { return m_layout; }

signals:
    void NextClick(wizardframe::NextClickArgs& args);
    void PreviousClick(wizardframe::PreviousClickArgs& args);
    void FinishClick(const QString& CurrentPage);
    void CancelClick(const QString& CurrentPage);
    void HelpClick(const QString& CurrentPage);
    void PageShown(wizardframe::PageShownArgs& args);
    void FinishReached(const QString& CurrentPage);
    // The stored properties changed (the design environment saves them).
    void PropertyChanged(const QString& name);

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private slots:
    void butNext_Click();
    void butPrevious_Click();
    void butFinish_Click();
    void butCancel_Click();
    void butHelp_Click();

private:
    platform::ui::Form* host() const;
    commoncontrols::ImageList* imageListControl() const;
    void Layout();
    void applyCaptions();
    void openEditor();
    // A press of a button: a failure is shown in a box titled "Wizard" and the host goes on.
    void press(const std::function<void()>& action);

    bool m_boxVisible = true;
    AutoSizeType m_autoSize = wzAutomatic;
    int m_imageWidth = 2070;
    int m_imageHeight = 3720;
    bool m_buttonsVisible = true;
    bool m_imagesVisible = true;
    int m_imageBorderstyle = 1;
    ImagePositionType m_imagePosition = wzLeft;
    bool m_showImageLine = false;
    QString m_imageList;
    QString m_nextCaption = QStringLiteral("&Next >");
    QString m_backCaption = QStringLiteral("< &Back");
    QString m_helpCaption = QStringLiteral("&Help");
    QString m_finishCaption = QStringLiteral("&Finish");
    QString m_cancelCaption = QStringLiteral("&Cancel");
    bool m_painted = false;
    std::optional<std::vector<platform::ui::ContainedControl>> m_contained;

    QLabel* picPageImage;
    QFrame* shpBox;
    QFrame* Line4;
    QFrame* line3;
    QFrame* Line1;
    QFrame* Line2;
    QWidget* picButtons;
    QPushButton* butPrevious;
    QPushButton* butNext;
    QPushButton* butFinish;
    QPushButton* butCancel;
    QPushButton* butHelp;

    WizardLayout m_layout;
    WizardNavigation m_navigation;
    std::unique_ptr<frmWizardControl> m_editor;
};

}  // namespace wizardframe
