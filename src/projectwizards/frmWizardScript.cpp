/*
 * Lets the user tick templates and publication scripts, turns the ticks into publish tags, and
 * either returns that text to the caller or stores it as a new script. The constructor builds two
 * pages, and Form_Activate, run once after the window first appears, selects the road, opens the
 * project a second time for the picker and fills the folder tree. Changes on the first page pass
 * through CheckNext, which keeps Next and m_folderId up to date for the Finish handler. The text
 * in m_result is set only on the road of the active script.
 */
#include "projectwizards/frmWizardScript.h"

#include "platform/commoncontrols/TreeView.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/ui/RefusedCharacters.h"
#include "platform/vellumkit/VellumFileName.h"
#include "platform/vellumkit/VellumUtility.h"
#include "projectwizards/IWizardsHost.h"
#include "projectwizards/PublicationScriptRules.h"
#include "store/GlobalRoutines.h"
#include "store/LookupLists.h"
#include "store/ProjectObject.h"
#include "tree/NameRule.h"
#include "tree/TreeBuilder.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QCheckBox>
#include <QTimer>

namespace projectwizards {

namespace ui = platform::ui;

namespace {


}  // namespace

frmWizardScript::frmWizardScript(IWizardsHost& host)
    : CodeWizardWindow("frmWizardScript", QStringLiteral("Publication Script Wizard"), 69, 7200, 6300), m_host(host) {
    beginPage({QStringLiteral("page1"), QStringLiteral("Introduction"), false, false, QStringLiteral("wiz")});
    heading(QStringLiteral("Publication script wizard"), 240, 900);
    label(QStringLiteral("This wizard helps you create publication scripts."), 240, 1300, 6600);
    label(QStringLiteral("Make your choice"), 240, 1700, 6600);
    optCurrent = place(new QRadioButton(QStringLiteral("&Add Publish tags to the active publication script")), "optCurrent",
                       480, 2000, 6000, 300);
    optNew = place(new QRadioButton(QStringLiteral("C&reate a new publication script")), "optNew", 480, 2330, 6000, 300);
    auto* road = new QButtonGroup(this);
    road->addButton(optCurrent);
    road->addButton(optNew);
    label(QStringLiteral("Name"), 720, 2720, 800);
    txtNewName = place(new QLineEdit, "txtNewName", 1560, 2680, 3500, 330);
    labFolders = label(QStringLiteral("Select in which folder it must be stored"), 720, 3150, 6000, 255, "labFolders");
    tvwFolders = place(new commoncontrols::TreeView, "tvwFolders", 720, 3450, 6200, 1700);

    beginPage({QStringLiteral("page2"), QStringLiteral("Select"), true});
    heading(QStringLiteral("Select objects"), 240, 900);
    label(QStringLiteral("In the tree below, select all templates and publication scripts you want to publish, with or "
                         "without related items."),
          240, 1300, 6600, 450);
    picker = ObjectPicker::MakeControls(Wizard1, PickerKind::PublicationScript);
    place(picker.chkDependent, nullptr, 240, 1850, 4000, 300);
    place(picker.tvwPredefinedProject, nullptr, 240, 2200, 6700, 2950);
    finishDesign(0);
    m_picker = new ObjectPicker(PickerKind::PublicationScript, picker, host.MainImages(), this);

    // The name rule's characters are dropped as they are typed; a pasted name is checked at Next.
    ui::SwallowTypedCharacters(txtNewName, tree::NameCharacterList());
    // Locked at first because neither road is chosen yet. EnableNew unlocks the box when the user
    // or Form_Activate selects a new script.
    GlobalRoutines::SetTextControlLocked(txtNewName, true);
    // Connected to toggled, not clicked, so that setChecked in Form_Activate runs it too. A switch
    // between the buttons signals both of them, and the one being turned off is ignored.
    connect(optCurrent, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        DisableNew();
        CheckNext();
    });
    connect(optNew, &QRadioButton::toggled, this, [this](bool on) {
        if (!on) return;
        EnableNew();
        CheckNext();
    });
    connect(txtNewName, &QLineEdit::textChanged, this, [this] { CheckNext(); });
    connect(tvwFolders, &commoncontrols::TreeView::NodeClick, this, [this](commoncontrols::Node&) { CheckNext(); });
    connect(Wizard1, &wizardframe::Wizard::NextClick, this, &frmWizardScript::Wizard1_NextClick);
    connect(Wizard1, &wizardframe::Wizard::FinishClick, this, [this] { Wizard1_FinishClick(); });
    connect(Wizard1, &wizardframe::Wizard::CancelClick, this, [this] {
        m_result.clear();
        unload(QDialog::Rejected);
    });
}

frmWizardScript::~frmWizardScript() = default;

// Returns the tags to insert into the active script. The result is empty after Cancel, and also
// after a new script was made, since that one goes to the host directly. The picker's source
// project is released after the window has closed.
QString frmWizardScript::ConstructCode(IWizardsHost& host) {
    frmWizardScript dlg(host);
    dlg.showModal();
    const QString result = dlg.m_result;
    dlg.m_picker->DropSourceProject();
    return result;
}

void frmWizardScript::Form_Load() {
    vellumkit::VellumUtility::PrepareForm(this);
    QApplication::processEvents();
}

// The start-up work is queued with a zero timer so that it runs from the event loop, after this
// show event has been handled.
void frmWizardScript::showEvent(QShowEvent* e) {
    CodeWizardWindow::showEvent(e);
    if (!m_activated) QTimer::singleShot(0, this, &frmWizardScript::Form_Activate);
}

// A window can be shown more than once before the queued call runs, so the flag is tested here
// again and the start-up work happens a single time.
void frmWizardScript::Form_Activate() {
    if (m_activated) return;
    m_activated = true;
    // Adding to the active script needs a visible code pane and an object to work on.
    // UseSelectedObject is called only if the pane is visible and no object is in use yet; if that
    // fails as well, a new script is the only choice left.
    if (m_host.CodePaneVisible() && (m_host.ObjectInUse() || m_host.UseSelectedObject(1))) {
        optCurrent->setChecked(true);
    } else {
        optNew->setChecked(true);
        optCurrent->setEnabled(false);
    }
    const auto& main = GlobalRoutines::objProject();
    if (!main) return;
    try {
        // The picker gets its own read-only instance of the project file, separate from the open
        // project. It is handed over only after opening succeeded, so a failure leaves the picker
        // without a source and the tree unfilled.
        auto source = std::make_shared<lvengine::EngineProject>();
        source->OpenProjectReadOnly(vellumkit::VellumFileName(main->ProjectFile().FullPath()));
        m_picker->SetSourceProject(std::move(source));
    } catch (...) {
        ui::MsgBox(QStringLiteral("This project cannot be opened.\r\n") +
                       platform::errorFromException(std::current_exception()).description(),
                   ui::mb::Exclamation, ui::ProductTitle(), this);
    }
    if (m_picker->SourceProject()) m_picker->FillRepository();
    // Runs even if the read-only opening failed, because the folders come from the main project.
    FillFolders();
}

// Builds the tree from the root down: the project node first, then the "make" section under it,
// then the folders, as each level names its parent by key. The guard restores the cursor on the
// early returns too.
void frmWizardScript::FillFolders() {
    vellumkit::VellumUtility::HourglassOn();
    const auto done = qScopeGuard([] { vellumkit::VellumUtility::HourglassOff(); });
    lvengine::EngineProject* project = GlobalRoutines::objProject().get();
    if (!project) return;
    const auto folders = project->MakeFoldersLookup();
    if (modShared::IsRecordsetEmpty(*folders)) {
        // A project without folders offers nothing to choose. CheckNext and the Finish handler
        // recognise this case by the hidden tree.
        tvwFolders->hide();
        labFolders->hide();
        return;
    }
    tvwFolders->setImageList(m_host.MainImages());
    tvwFolders->Add(QString(), commoncontrols::tvwChild, QStringLiteral("project"), project->ProjectFile().FileName(),
                    QStringLiteral("project"));
    tvwFolders->Add(QStringLiteral("project"), commoncontrols::tvwChild, QStringLiteral("make"),
                    QStringLiteral("Publication scripts"), QStringLiteral("scripts"));
    tree::PlaceFoldersInTree(*tvwFolders, *folders, QStringLiteral("make"), QStringLiteral("project"), QStringLiteral("mapm"),
                             QStringLiteral("Publication scripts"), QStringLiteral("scripts"), nullptr);
    if (commoncontrols::Node* make = tvwFolders->find(QStringLiteral("make"))) {
        make->setExpanded(true);
        make->EnsureVisible();
    }
    CheckNext();
}

void frmWizardScript::EnableNew() { GlobalRoutines::SetTextControlLocked(txtNewName, false); }

void frmWizardScript::DisableNew() {
    GlobalRoutines::SetTextControlLocked(txtNewName, true);
}

// Gathers the page into a plain structure and leaves the decision to PublicationScriptRules. The
// current folder id goes in and the resulting one is stored, so Wizard1_FinishClick uses the id
// from the last call.
void frmWizardScript::CheckNext() {
    PublicationScriptRules::FirstPage page;
    page.optCurrent = optCurrent->isChecked();
    page.optNew = optNew->isChecked();
    page.name = txtNewName->text();
    // isHidden reports an explicit hide, as done in FillFolders. It does not turn true merely
    // because the page containing the tree is not on screen, which isVisible would confuse with a
    // missing tree.
    page.folderTreeShown = !tvwFolders->isHidden();
    if (const commoncontrols::Node* node = tvwFolders->SelectedItem(); node && page.folderTreeShown)
        page.selectedFolderKey = node->Key();
    const PublicationScriptRules::NextState state = PublicationScriptRules::CheckNext(page, m_folderId);
    m_folderId = state.folderId;
    Wizard1->setNextEnabled(state.nextEnabled);
}

// The name is tested only for a new script; the other road goes straight to the relationships.
// Either failed test cancels the step, so the user stays on the first page with the typed name
// still there.
void frmWizardScript::Wizard1_NextClick(wizardframe::NextClickArgs& a) {
    if (a.CurrentPage != QLatin1String("page1")) return;
    if (optNew->isChecked()) {
        const QString name = txtNewName->text();
        if (!tree::CheckName(name)) {
            ui::MsgBox(QStringLiteral("The publication script name contains illegal characters. Avoid these characters: ") +
                           tree::NameCharacterList(),
                       ui::mb::Exclamation, ui::ProductTitle(), this);
            a.Cancel = true;
            return;
        }
        if (tree::NameIsDuplicate(*GlobalRoutines::objProject()->TemplatesScan(), name, QString())) {
            ui::MsgBox(QStringLiteral("A publication script or template already exists in this project."),
                       ui::mb::Exclamation, ui::ProductTitle(), this);
            a.Cancel = true;
            return;
        }
    }
    // The graph is built anew at every Next: the project may have changed meanwhile.
    m_picker->InitRelationships();
}

// Closes the window only when there is text to deliver. With no tags produced, a message appears
// and the user can go on ticking objects.
void frmWizardScript::Wizard1_FinishClick() {
    lvengine::EngineProject* source = m_picker->SourceProject();
    std::vector<PublicationScriptRules::PickedNode> nodes;
    // Copies key, text and tick of each node, unticked ones included, so the rules work on plain
    // data and not on the tree control.
    for (commoncontrols::Node* node : picker.tvwPredefinedProject->allNodes())
        nodes.push_back({node->Key(), node->Text(), node->Checked()});
    QString text;
    if (source) platform::tryStep([&] { text = PublicationScriptRules::PublishTags(nodes, *source); });
    if (text.isEmpty()) {
        ui::MsgBox(QStringLiteral("No objects are selected; select at least one object."), ui::mb::Information,
                   ui::ProductTitle(), this);
        return;
    }
    if (!optNew->isChecked()) {
        m_result = text;
        unload(QDialog::Accepted);
        return;
    }
    m_result.clear();
    // An object still in use has to be released before the new script is added. If the host
    // refuses, the wizard closes as rejected and no script is created.
    if (m_host.ObjectInUse() && !m_host.ReleaseCurrentObject(false, true)) {
        unload(QDialog::Rejected);
        return;
    }
    // The node belongs to the tree, so its key is read before the window is unloaded. With a
    // hidden tree or no selection the pointer is null and an empty key is passed.
    const commoncontrols::Node* folder = tvwFolders->isHidden() ? nullptr : tvwFolders->SelectedItem();
    m_host.AddTemplate(1, text, txtNewName->text(), QString(), m_folderId, folder ? folder->Key() : QString(), false, true);
    unload(QDialog::Accepted);
}

}  // namespace projectwizards
