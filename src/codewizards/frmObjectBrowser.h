#pragma once
// The object browser: a registered type library, one of its types and one of its members,
// the member's declaration, and the object tag that creates an object of a class, calls a
// method or gets or sets a property, inserted at the caret of the main code editor. The
// window stays open beside the main window; the libraries read in a run and the recently
// chosen ones outlive it.
#include "codewizards/MemberDefinition.h"
#include "codewizards/classLibraries.h"
#include "platform/ui/Form.h"

#include <QPointer>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

namespace commoncontrols {
class ImageList;
class ListItem;
class ListView;
class StatusBar;
}  // namespace commoncontrols
namespace platform::richtext {
class RichTextBox;
}
namespace quilltext {
class CQuilltextCtrl;
}
namespace mainwindow {
class ICodeEditorHost;
}

namespace codewizards {

class frmObjectBrowser : public platform::ui::Form {
    Q_OBJECT
public:
    using MenuEnabledHook = std::function<bool(const QString&)>;

    // Shows the browser beside the main window (loaded when needed) and returns "" at once.
    static QString ShowBrowser(mainwindow::ICodeEditorHost* host, MenuEnabledHook menuEnabled);
    // The browser while it is loaded (bObjectBrowserLoaded); null otherwise.
    static frmObjectBrowser* loaded();
    // What a run keeps: the catalogue was built; the recently chosen libraries, "name\tID"
    // joined by NUL, at most 10, never written to disk.
    static bool& bLibrariesRead();
    static QString& sRecentLibraries();

    frmObjectBrowser(QWidget* owner, mainwindow::ICodeEditorHost* host, MenuEnabledHook menuEnabled);
    ~frmObjectBrowser() override;

    void FillLibraries(const QString& sSelect);
    void ShowClasses(const classLibrary& objLib);
    void UpdateCode(bool bParameters);
    void EnableProperty(int eInvokeKinds);
    void DisableProperty();
    void DisableCallMember();
    void ClearAll();
    void ClearMembers();

    QComboBox* cmbLibraries;
    QPushButton* butRefresh;
    commoncontrols::ListView* lvwClasses;
    commoncontrols::ListView* lvwMembers;
    QLabel* Label7;
    QListWidget* lstParameters;
    QLabel* labReturn;
    QLineEdit* txtReturn;
    QLabel* Label3;
    QLineEdit* txtObjectName;
    QCheckBox* chkObjectGlobal;
    QRadioButton* optCreateObject;
    QRadioButton* optCallMember;
    QGroupBox* Frame2;
    QRadioButton* optGet;
    QRadioButton* optSet;
    QLineEdit* txtPropertyValue;
    QLabel* Label2;
    QLineEdit* txtReturnVarname;
    QCheckBox* chkReturnVariableGlobal;
    QLabel* Label1;
    platform::richtext::RichTextBox* rtVBCode;
    QLabel* Label4;
    quilltext::CQuilltextCtrl* reCode;
    platform::richtext::RichTextBox* rtDescription;
    QPushButton* butInsert;
    QPushButton* butClose;
    commoncontrols::StatusBar* StatusBar1;
    commoncontrols::ImageList* ImageList1;

protected:
    void Form_Load() override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void cmbLibraries_Click();
    void lvwClasses_ItemClick(commoncontrols::ListItem& item);
    void butRefresh_Click();
    void butInsert_Click();
    void lstParameters_ItemCheck(QListWidgetItem* item);

private:
    void LoadSteps();
    void ChooseType();
    QString BuildTag(const MemberDefinition& member, bool bForceCreate) const;
    QString FormatCode(const QString& sCode) const;
    void showTag(const QString& tag);

    mainwindow::ICodeEditorHost* m_host;
    MenuEnabledHook m_menuEnabled;
    std::shared_ptr<classLibrary> objCurrentLibrary;
    bool bBusy = false;
    bool m_linked = false;
    MemberDefinition CurrentMember;
};

}  // namespace codewizards
