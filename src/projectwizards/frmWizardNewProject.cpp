/*
 * Builds the pages of the project wizard, steers the user through them, and hands the collected
 * answers to NewProject::Finalize, which returns the path of the created file. The constructor
 * lays out the controls and connects the signals, and Form_Load fills the defaults. Next and
 * Finish are switched on and off by the page handlers and the click handlers together, so a change
 * to one has to be checked against the others. There are two roads: an empty project jumps from
 * "page5" to "page8", while ready-made objects pass through the picker on "page6" and the import
 * questions on "page7". The path in m_projectFile is the only result, and an empty one means that
 * no project was made.
 */
#include "projectwizards/frmWizardNewProject.h"

#include "platform/commoncontrols/TreeView.h"
#include "platform/pictures/AnimatedPicture.h"
#include "platform/pictures/ScrollContainer.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/system/Paths.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/ui/RefusedCharacters.h"
#include "platform/vellumkit/VellumUtility.h"
#include "projectwizards/IWizardsHost.h"
#include "projectwizards/ImportSelection.h"
#include "projectwizards/frmImportOverwrite.h"
#include "store/classApplicationSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QFileInfo>

namespace projectwizards {

namespace ui = platform::ui;

// The page keys are identifiers, not positions: "page5" directly follows "page1". The handlers
// below compare these same strings, so renaming a key here means changing it in Wizard1_NextClick,
// Wizard1_PageShown and txtProjectName_Change too.
frmWizardNewProject::frmWizardNewProject(IWizardsHost& host)
    : CodeWizardWindow("frmWizardNewProject", QStringLiteral("New Project Wizard"), 23, 6765, 5955), m_host(host) {
    // Qt treats radio buttons with the same parent as one exclusive set. "page7" holds three
    // independent pairs, so without a group for each pair, answering one question would clear the
    // answer to another.
    const auto group = [this](QRadioButton* a, QRadioButton* b) {
        auto* g = new QButtonGroup(this);
        g->addButton(a);
        g->addButton(b);
    };
    beginPage({QStringLiteral("page1"), QStringLiteral("Introduction"), false, true, QStringLiteral("wiz")});
    heading(QStringLiteral("New project wizard"), 240, 900);
    label(QStringLiteral("This wizard guides you through the process of creating a new project."), 240, 1300, 6200, 450);
    label(QStringLiteral("Enter the project name"), 240, 1900, 6200);
    txtProjectName = place(new QLineEdit, "txtProjectName", 240, 2200, 4000, 330);
    label(QStringLiteral("Select where the project will be stored (path only)."), 240, 2750, 6200);
    txtLocation = place(new QLineEdit, "txtLocation", 240, 3050, 4300, 330);
    // Read-only, so the location changes only through Form_Load and butBrowse_Click. That is why
    // this box has no textChanged connection and the browse handler updates Next itself.
    txtLocation->setReadOnly(true);
    butBrowse = place(new QPushButton(QStringLiteral("Select Location...")), "butBrowse", 4680, 3030, 1700, 375);

    beginPage({QStringLiteral("page5"), QStringLiteral("Predefined 1")});
    heading(QStringLiteral("Ready-made objects"), 240, 900);
    label(QStringLiteral("You can start a project that is either empty or includes ready-made Repository objects."), 240,
          1300, 6200, 450);
    label(QStringLiteral("Do you want to include ready-made objects?"), 240, 1900, 6200);
    optUsePredefined =
        place(new QRadioButton(QStringLiteral("&Yes, let me select these objects")), "optUsePredefined", 480, 2200, 5000, 300);
    optNoPredefined =
        place(new QRadioButton(QStringLiteral("N&o, start with an empty project")), "optNoPredefined", 480, 2550, 5000, 300);
    // Checked in code, which does not emit clicked. The handler that ties Next to the repository
    // path therefore runs only when the user picks the other button.
    optNoPredefined->setChecked(true);
    group(optUsePredefined, optNoPredefined);
    label(QStringLiteral("Use this Repository"), 240, 3100, 6200);
    txtRepository = place(new QLineEdit, "txtRepository", 240, 3400, 5500, 330);
    txtRepository->setReadOnly(true);
    butBrowseRepository = place(new QPushButton(QStringLiteral("...")), "butBrowseRepository", 5850, 3380, 450, 375);

    beginPage({QStringLiteral("page6"), QStringLiteral("Predefined 2")});
    heading(QStringLiteral("Ready-made objects (continued 1)"), 240, 900);
    label(QStringLiteral("In the Project Tree below, select the objects you want to import."), 240, 1250, 6200);
    label(QStringLiteral("Note that selecting an object automatically includes all objects it is related to."), 240, 1500,
          6200);
    // The picker's controls are made first and then placed by hand. The comments box and the
    // resource picture get the same rectangle, so they occupy one spot on the page.
    picker = ObjectPicker::MakeControls(Wizard1, PickerKind::NewProject);
    place(picker.tvwPredefinedProject, nullptr, 240, 1850, 3900, 2750);
    place(picker.rtxtComments, nullptr, 4260, 1850, 2250, 1900);
    place(picker.picResource, nullptr, 4260, 1850, 2250, 1900);
    place(picker.butSearch, nullptr, 4260, 3850, 2250, 345);
    place(picker.butLaunchRepository, nullptr, 4260, 4250, 2250, 345);
    place(picker.chkDependent, nullptr, 240, 4700, 3900, 300);

    beginPage({QStringLiteral("page7"), QStringLiteral("Predefined 3")});
    heading(QStringLiteral("Ready-made objects (continued 2)"), 240, 900);
    label(QStringLiteral("The Repository project from where you selected the objects, may have profiles. Do you want to "
                         "add those profiles to the new project?"),
          240, 1300, 6200, 450);
    optAddProfiles = place(new QRadioButton(QStringLiteral("Yes")), "optAddProfiles", 480, 1800, 1500, 300);
    Option8 = place(new QRadioButton(QStringLiteral("No")), "Option8", 2100, 1800, 1500, 300);
    Option8->setChecked(true);
    group(optAddProfiles, Option8);
    label(QStringLiteral("Do you want to make a copy of imported Microsoft Access databases, or do you want the references "
                         "maintained?"),
          240, 2300, 6200, 450);
    optKeepReference =
        place(new QRadioButton(QStringLiteral("&Maintain the references")), "optKeepReference", 480, 2800, 5000, 300);
    optCopyIt = place(new QRadioButton(QStringLiteral("Co&py databases to its project location.")), "optCopyIt", 480,
                      3120, 5000, 300);
    optKeepReference->setChecked(true);
    group(optKeepReference, optCopyIt);
    label(QStringLiteral("Do you want to import the custom palette too?"), 240, 3650, 6200);
    optCopyPalette = place(new QRadioButton(QStringLiteral("Yes")), "optCopyPalette", 480, 3950, 1500, 300);
    Option2 = place(new QRadioButton(QStringLiteral("No")), "Option2", 2100, 3950, 1500, 300);
    Option2->setChecked(true);
    group(optCopyPalette, Option2);

    beginPage({QStringLiteral("page8"), QStringLiteral("Misc")});
    heading(QStringLiteral("Miscellaneous project settings"), 240, 900);
    label(QStringLiteral("Enter the root of the webserver as the storage location for the newly published documents."),
          240, 1250, 6200, 450);
    label(QStringLiteral("Server location"), 240, 1780, 1700);
    txtServerlocation = place(new QLineEdit, "txtServerlocation", 2000, 1740, 3800, 330);
    txtServerlocation->setReadOnly(true);
    butBrowseServerlocation = place(new QPushButton(QStringLiteral("...")), "butBrowseServerlocation", 5900, 1720, 450, 375);
    label(QStringLiteral("When Lumivarde stores documents it can use two default extensions depending on the template "
                         "type. Enter the default extensions."),
          240, 2300, 6200, 450);
    label(QStringLiteral("Normal template"), 240, 2830, 1700);
    txtNormalExtension = place(new QLineEdit, "txtNormalExtension", 2000, 2790, 1200, 330);
    label(QStringLiteral("Server script"), 3400, 2830, 1200);
    txtServerscriptExtension = place(new QLineEdit, "txtServerscriptExtension", 4700, 2790, 1200, 330);
    label(QStringLiteral("When you want to view newly published documents in your browser, Lumivarde needs to know the "
                         "web server's URL."),
          240, 3350, 6200, 450);
    label(QStringLiteral("URL of the web server"), 240, 3880, 1700);
    txtURLPrefix = place(new QLineEdit, "txtURLPrefix", 2000, 3840, 4350, 330);

    beginPage({QStringLiteral("page9"), QStringLiteral("Finished"), true});
    heading(QStringLiteral("Finished"), 240, 900);
    label(QStringLiteral("All required information needed for a new project is now available. After closing this Wizard "
                         "you can choose to import already existing documents (like HTML) or resources (images) from the "
                         "File menu. Or start creating your own templates, components and scripts."),
          240, 1300, 6200, 1200);
    finishDesign(0);
    // Created after the pages because it works on the controls gathered in the picker member,
    // which have to exist by then.
    m_picker = new ObjectPicker(PickerKind::NewProject, picker, host.MainImages(), this);
    m_picker->setFindObject([this](commoncontrols::TreeView& tree, bool bTables) { return m_host.FindObject(tree, bTables); });

    // The nine characters never reach the name, typed or pasted: the file would land elsewhere.
    ui::RefuseCharacters(txtProjectName, NewProject::RefusedCharacters());
    connect(txtProjectName, &QLineEdit::textChanged, this, [this] { txtProjectName_Change(); });
    connect(butBrowse, &QPushButton::clicked, this, [this] { butBrowse_Click(); });
    connect(butBrowseServerlocation, &QPushButton::clicked, this, [this] { butBrowseServerlocation_Click(); });
    connect(butBrowseRepository, &QPushButton::clicked, this, [this] { butBrowseRepository_Click(); });
    // Choosing ready-made objects needs a Repository path to open, so Next follows whether that
    // box is filled.
    connect(optUsePredefined, &QRadioButton::clicked, this,
            [this] { Wizard1->setNextEnabled(!txtRepository->text().isEmpty()); });
    // With the profiles taken over from the Repository project, the wizard can end on this page:
    // Finish replaces Next, and the server settings of "page8" are not asked for.
    connect(optAddProfiles, &QRadioButton::clicked, this, [this] {
        Wizard1->setNextEnabled(false);
        Wizard1->setFinishEnabled(true);
    });
    // The reverse of the Yes button: without imported profiles the user has to go on to "page8",
    // so Next comes back and Finish is withdrawn.
    connect(Option8, &QRadioButton::clicked, this, [this] {
        Wizard1->setNextEnabled(true);
        Wizard1->setFinishEnabled(false);
    });
    connect(Wizard1, &wizardframe::Wizard::NextClick, this, &frmWizardNewProject::Wizard1_NextClick);
    connect(Wizard1, &wizardframe::Wizard::PageShown, this, &frmWizardNewProject::Wizard1_PageShown);
    // The window closes only if Finalize succeeded. After a failure it stays open with the answers
    // intact, so the user can change something and press Finish again.
    connect(Wizard1, &wizardframe::Wizard::FinishClick, this, [this] {
        if (Finalize()) unload(QDialog::Accepted);
    });
    connect(Wizard1, &wizardframe::Wizard::CancelClick, this, [this] {
        m_projectFile.clear();
        unload(QDialog::Rejected);
    });
}

// Runs the wizard from start to end on a local dialog. Without bModal no window is shown and the
// result is empty. The picker's source project is dropped once the modal loop has ended, whether
// the user finished or cancelled, and the path is copied out before the dialog is destroyed.
QString frmWizardNewProject::MakeNewProject(IWizardsHost& host, bool bModal) {
    if (!bModal) return QString();
    frmWizardNewProject dlg(host);
    dlg.showModal();
    dlg.m_picker->DropSourceProject();
    return dlg.m_projectFile;
}

// Fills the starting values before the user sees them. The default server location set here
// survives on the empty-project road, whereas the road through "page7" with No replaces these
// values through SetDefaultSettings.
void frmWizardNewProject::Form_Load() {
    vellumkit::VellumUtility::PrepareForm(this);
    txtRepository->setText(platform::Paths::ProgramFolder() + QStringLiteral("/Repository.lmd"));
    if (objApplicationSettings) txtLocation->setText(objApplicationSettings->LastFileDialogDir());
    txtServerlocation->setText(NewProject::DefaultServerLocation());
    txtNormalExtension->setText(QStringLiteral("htm"));
    txtServerscriptExtension->setText(QStringLiteral("asp"));
    txtURLPrefix->setText(NewProject::DefaultURLPrefix());
}

// Takes a snapshot of the controls without checking it. The import answers are copied even when
// usePredefined is false, so a reader of the result has to look at that flag first.
NewProjectChoices frmWizardNewProject::Choices() const {
    NewProjectChoices c;
    c.location = txtLocation->text();
    c.projectName = txtProjectName->text();
    c.usePredefined = optUsePredefined->isChecked();
    c.addProfiles = optAddProfiles->isChecked();
    // Derived from the opposite button: the pair is exclusive, so "Maintain the references"
    // unchecked means that the databases are copied.
    c.copyDatabases = !optKeepReference->isChecked();
    c.copyPalette = optCopyPalette->isChecked();
    c.serverLocation = txtServerlocation->text();
    c.normalExtension = txtNormalExtension->text();
    c.serverScriptExtension = txtServerscriptExtension->text();
    c.urlPrefix = txtURLPrefix->text();
    return c;
}

// Acts only while "page1" is shown, because Next depends on other conditions on the later pages.
// Both parts are needed: a name with an empty location leaves Next disabled.
void frmWizardNewProject::txtProjectName_Change() {
    if (Wizard1->CurrentPage() == QLatin1String("page1"))
        Wizard1->setNextEnabled(!txtProjectName->text().isEmpty() && !txtLocation->text().isEmpty());
}

// Shared by the two folder buttons. An empty current text falls back to the last dialog folder,
// and a chosen folder becomes the new last folder and is written to the settings at once. A
// cancelled dialog returns an empty string and leaves the settings untouched.
QString frmWizardNewProject::chooseFolder(const QString& current) {
    QString start = current;
    if (start.isEmpty() && objApplicationSettings) start = objApplicationSettings->LastFileDialogDir();
    const QString folder = m_host.GetPath(start);
    if (!folder.isEmpty() && objApplicationSettings) {
        objApplicationSettings->setLastFileDialogDir(folder);
        platform::tryStep([] { objApplicationSettings->WriteSettings(); });
    }
    return folder;
}

void frmWizardNewProject::butBrowse_Click() {
    const QString folder = chooseFolder(txtLocation->text());
    if (folder.isEmpty()) return;
    txtLocation->setText(folder);
    // Repeats the condition of txtProjectName_Change, since setting the location does not trigger
    // that handler. If the folder is chosen before the name is typed, Next stays disabled until
    // the name arrives.
    Wizard1->setNextEnabled(!txtProjectName->text().isEmpty() && !txtLocation->text().isEmpty());
}

void frmWizardNewProject::butBrowseServerlocation_Click() {
    const QString folder = chooseFolder(txtServerlocation->text());
    if (folder.isEmpty()) return;
    txtServerlocation->setText(folder);
    Wizard1->setNextEnabled(!txtServerlocation->text().isEmpty());
}

// Switches to the ready-made road before asking for the file, so that choice stays checked even if
// the user then cancels. Any answer other than 1 keeps the previous Repository path.
void frmWizardNewProject::butBrowseRepository_Click() {
    optUsePredefined->setChecked(true);
    QString file;
    if (m_host.HowToStart(file, false) != 1) return;
    const QString folder = QFileInfo(file).absolutePath();
    // The program folder is where the default Repository is looked for. Picking a file there does
    // not replace the user's last dialog folder.
    if (objApplicationSettings && QFileInfo(folder) != QFileInfo(platform::Paths::ProgramFolder()))
        platform::tryStep([&] { objApplicationSettings->setLastFileDialogDir(folder); });
    txtRepository->setText(QFileInfo(file).absoluteFilePath());
    // Needed because setChecked above does not emit clicked, so the handler that normally enables
    // Next for this choice has not run.
    Wizard1->setNextEnabled(true);
}

// Runs at each Next from "page7" with No chosen, so going back and forward again overwrites what
// was entered on "page8". The server location is emptied, not set to its default, which keeps Next
// disabled on "page8" until a folder is picked.
void frmWizardNewProject::SetDefaultSettings() {
    txtServerlocation->clear();
    txtNormalExtension->setText(QStringLiteral("htm"));
    txtServerscriptExtension->setText(QStringLiteral("asp"));
    txtURLPrefix->setText(NewProject::DefaultURLPrefix());
}

// Runs before the page changes. Setting Cancel keeps the user on the current page, and setting
// NextPageKey sends them to a page other than the following one.
void frmWizardNewProject::Wizard1_NextClick(wizardframe::NextClickArgs& a) {
    if (a.CurrentPage == QLatin1String("page1")) {
        // The check uses the path built from folder and name together, so the same name is
        // accepted in another folder.
        const QString path = NewProject::LocalPath(NewProject::ProjectPath(txtLocation->text(), txtProjectName->text()));
        if (QFileInfo::exists(path)) {
            ui::MsgBox(QStringLiteral("This folder already contains a project with that name."), ui::mb::Exclamation,
                       ui::ProductTitle(), this);
            a.Cancel = true;
        }
    } else if (a.CurrentPage == QLatin1String("page5")) {
        // Without ready-made objects there is nothing to pick and nothing to ask about the import,
        // so "page6" and "page7" are skipped and the Repository is not opened.
        if (optNoPredefined->isChecked()) {
            a.NextPageKey = QStringLiteral("page8");
            return;
        }
        // Every Next opens the Repository anew and fills the tree again.
        if (!m_picker->StartImportProject(txtRepository->text())) {
            a.Cancel = true;
            return;
        }
        // The order matters: the tree can be filled only from a project that has been opened, and
        // the relationships are prepared for that same project.
        m_picker->FillRepository();
        m_picker->InitRelationships();
    } else if (a.CurrentPage == QLatin1String("page7")) {
        if (Option8->isChecked()) {
            SetDefaultSettings();
            Wizard1->setFinishEnabled(false);
        }
    }
}

// Sets the state of Next on arrival. On "page1" it starts disabled and is enabled by the name and
// location handlers; on "page8" it depends on whether a server location is already present.
void frmWizardNewProject::Wizard1_PageShown(wizardframe::PageShownArgs& a) {
    if (a.CurrentPage == QLatin1String("page1")) {
        Wizard1->setNextEnabled(false);
        txtProjectName->setFocus();
    }
    else if (a.CurrentPage == QLatin1String("page8")) Wizard1->setNextEnabled(!txtServerlocation->text().isEmpty());
}

// Returns true only when the project was made. Any exception ends in a message and false, and
// m_projectFile keeps its earlier value because the assignment happens only after
// NewProject::Finalize has returned.
bool frmWizardNewProject::Finalize() {
    try {
        classImportSelection selection;
        WindowImportQuestion question;
        const NewProjectChoices choices = Choices();
        // The flag decides, not the state of the picker. A user may have ticked objects, gone back
        // and chosen an empty project; the selection then stays empty and no source project is
        // passed.
        if (choices.usePredefined) selection = m_picker->GetSelectedItems();
        m_projectFile =
            NewProject::Finalize(choices, choices.usePredefined ? m_picker->SourceProject() : nullptr, selection, question);
        return true;
    } catch (...) {
        const QString description = platform::errorFromException(std::current_exception()).description();
        ui::MsgBox(QStringLiteral("An error occurred while creating the project.\r\n") + description, ui::mb::Exclamation,
                   ui::ProductTitle(), this);
        return false;
    }
}

}  // namespace projectwizards
