#pragma once
// The New Project wizard: the project's name and folder, optionally ready-made objects of
// another project with its profiles, databases and palette, and the first profile's server
// location, extensions and web server URL. Finish makes the project database and gives its
// path to the caller, which opens it.
#include "codewizards/CodeWizardWindow.h"
#include "projectwizards/NewProject.h"
#include "projectwizards/ObjectPicker.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace projectwizards {

class IWizardsHost;

class frmWizardNewProject : public codewizards::CodeWizardWindow {
    Q_OBJECT
public:
    explicit frmWizardNewProject(IWizardsHost& host);

    // Shows the wizard (modally with bModal) and returns the new project's full path, "" when
    // the user cancelled or closed it.
    static QString MakeNewProject(IWizardsHost& host, bool bModal);

    const QString& ProjectFile() const { return m_projectFile; }
    NewProjectChoices Choices() const;

    QLineEdit* txtProjectName;
    QLineEdit* txtLocation;
    QPushButton* butBrowse;
    QRadioButton* optUsePredefined;
    QRadioButton* optNoPredefined;
    QLineEdit* txtRepository;
    QPushButton* butBrowseRepository;
    QRadioButton* optAddProfiles;
    QRadioButton* Option8;
    QRadioButton* optKeepReference;
    QRadioButton* optCopyIt;
    QRadioButton* optCopyPalette;
    QRadioButton* Option2;
    QLineEdit* txtServerlocation;
    QPushButton* butBrowseServerlocation;
    QLineEdit* txtNormalExtension;
    QLineEdit* txtServerscriptExtension;
    QLineEdit* txtURLPrefix;
    // The ready-made objects page: the picker over the Repository project.
    PickerControls picker;
    ObjectPicker* Picker() const { return m_picker; }

protected:
    void Form_Load() override;

private:
    void txtProjectName_Change();
    void butBrowse_Click();
    void butBrowseServerlocation_Click();
    void butBrowseRepository_Click();
    void Wizard1_NextClick(wizardframe::NextClickArgs& a);
    void Wizard1_PageShown(wizardframe::PageShownArgs& a);
    void SetDefaultSettings();
    bool Finalize();
    // The folder picker from the text's folder, or the last dialog folder; "" when cancelled.
    QString chooseFolder(const QString& current);

    IWizardsHost& m_host;
    ObjectPicker* m_picker;
    QString m_projectFile;
};

}  // namespace projectwizards
