/*
 * Asks in a modal window for the name of a new component and, when the project has component
 * folders, for the folder it goes in. The static entry runs the dialog, and Form_Load chooses
 * between a folder tree and a smaller window without one. OK depends on a non-empty name and, with
 * the tree in use, on a folder node; the text handler and the node handler each test both, so
 * either can be filled in first. Nothing is written to the project here: the name and folder id go
 * back to the caller through members read after the modal loop.
 */
#include "dialogs/frmSaveAsComponent.h"

#include "mainwindow/MainImages.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/ui/RefusedCharacters.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/LookupLists.h"
#include "store/ProjectObject.h"
#include "store/modShared.h"
#include "tree/NameRule.h"
#include "tree/TreeBuilder.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::ui::Twips;
using namespace platform::ui;

// Lays out the full window with the tree; Form_Load shrinks it when there are no folders. Sizes
// are in twips, 1440 to the inch, so a width of 5400 is 360 pixels at 96 dpi.
frmSaveAsComponent::frmSaveAsComponent(QWidget* owner) : Form(owner) {
    setObjectName(QStringLiteral("frmSaveAsComponent"));
    setWindowTitle(QStringLiteral("Save As Component"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    setFixedSize(Twips::toPxX(5400, this), Twips::toPxY(5400, this));
    imlMain = new commoncontrols::ImageList(this);
    imlMain->setObjectName(QStringLiteral("imlMain"));
    mainwindow::MainImages::Fill(*imlMain);
    auto* labName = new QLabel(QStringLiteral("Name of new component"), this);
    Twips::setGeometryTwips(labName, 120, 120, 5000, 255);
    txtComponentName = new QLineEdit(this);
    txtComponentName->setObjectName(QStringLiteral("txtComponentName"));
    Twips::setGeometryTwips(txtComponentName, 120, 420, 5160, 315);
    platform::ui::RefuseCharacters(txtComponentName, tree::NameCharacterList());
    labFolders = new QLabel(QStringLiteral("Select in which folder the component must be stored"), this);
    labFolders->setObjectName(QStringLiteral("labFolders"));
    Twips::setGeometryTwips(labFolders, 120, 900, 5160, 255);
    tvwFolders = new commoncontrols::TreeView(this);
    tvwFolders->setObjectName(QStringLiteral("tvwFolders"));
    Twips::setGeometryTwips(tvwFolders, 120, 1200, 5160, 3480);
    butOK = new QPushButton(QStringLiteral("OK"), this);
    butOK->setObjectName(QStringLiteral("butOK"));
    butOK->setDefault(true);
    // The name box starts empty, so OK stays off until the text or node handler finds its
    // conditions met.
    butOK->setEnabled(false);
    butCancel = new QPushButton(QStringLiteral("Cancel"), this);
    butCancel->setObjectName(QStringLiteral("butCancel"));
    butHelp = new QPushButton(QStringLiteral("&Help"), this);
    butHelp->setObjectName(QStringLiteral("butHelp"));
    Twips::setGeometryTwips(butOK, 1320, 4860, 1245, 375);
    Twips::setGeometryTwips(butCancel, 2685, 4860, 1245, 375);
    Twips::setGeometryTwips(butHelp, 4050, 4860, 1245, 375);

    connect(txtComponentName, &QLineEdit::textChanged, this, [this] { txtComponentName_Change(); });
    connect(tvwFolders, &commoncontrols::TreeView::NodeClick, this,
            [this](commoncontrols::Node& node) { tvwFolders_NodeClick(node); });
    connect(butOK, &QPushButton::clicked, this, [this] { butOK_Click(); });
    connect(butCancel, &QPushButton::clicked, this, [this] { finish(QString()); });
    connect(butHelp, &QPushButton::clicked, this, [this] { butHelp_Click(); });
}

// The dialog lives on the stack, so its members can still be read once showModal returns. A cancel
// after a folder click can leave that folder's id in lFolderId, so callers must test the returned
// name first.
QString frmSaveAsComponent::GetComponentName(std::int32_t& lFolderId) {
    frmSaveAsComponent dialog(activeOwner());
    dialog.showModal();
    lFolderId = dialog.m_treeInUse ? dialog.m_folderId : 0;
    return dialog.m_result;
}

void frmSaveAsComponent::Form_Load() {
    try {
        vellumkit::VellumUtility::PrepareForm(this);
        auto& project = *GlobalRoutines::objProject();
        auto folders = project.ComponentFoldersLookup();
        // With no folders there is nothing to choose: the buttons move up from 4860 to 1000 twips
        // and the height drops from 5400 to 1900. With m_treeInUse false, a name alone enables OK
        // and the folder id comes back as 0.
        if (modShared::IsRecordsetEmpty(*folders)) {
            tvwFolders->hide();
            labFolders->hide();
            const int buttonsTop = 1000;
            for (QWidget* b : {static_cast<QWidget*>(butOK), static_cast<QWidget*>(butCancel), static_cast<QWidget*>(butHelp)})
                b->move(b->x(), Twips::toPxY(buttonsTop, this));
            setFixedHeight(Twips::toPxY(1900, this));
            m_treeInUse = false;
            return;
        }
        tvwFolders->setImageList(imlMain);
        tvwFolders->Add(QString(), commoncontrols::tvwLast, QStringLiteral("project"), project.ProjectFile().FileName(),
                        QStringLiteral("project"));
        tvwFolders->Add(QStringLiteral("project"), commoncontrols::tvwChild, QStringLiteral("components"),
                        QStringLiteral("Components"), QStringLiteral("components"));
        // The "mapc" prefix given here is what isFolderNode tests for and what the node handler
        // cuts off to get the id, so all three must change together.
        tree::PlaceFoldersInTree(*tvwFolders, *folders, QStringLiteral("components"), QStringLiteral("project"),
                                 QStringLiteral("mapc"), QStringLiteral("Components"), QStringLiteral("components"), nullptr);
        // Node positions count from 1, so the loop runs up to and including Count().
        for (int i = 1; i <= tvwFolders->Count(); ++i) tvwFolders->Nodes(i)->setExpanded(true);
        auto root = tvwFolders->Nodes(QStringLiteral("project"));
        root->EnsureVisible();
        // The project root is selected at the start but is not a folder node, so typing a name
        // does not enable OK until a folder or the components section is chosen.
        tvwFolders->setSelectedItem(root.get());
        m_treeInUse = true;
    } catch (const std::exception&) {
        modShared::ShowErrorBox(platform::errorFromException(std::current_exception()).description());
        finish(QString());
    }
}

// Accepts the components section and the folders below it; the project root fails the test and
// cannot hold a component.
bool frmSaveAsComponent::isFolderNode(const QString& key) {
    return key == QLatin1String("components") || key.startsWith(QLatin1String("mapc"));
}

void frmSaveAsComponent::tvwFolders_NodeClick(commoncontrols::Node& node) {
    if (!isFolderNode(node.Key())) {
        butOK->setEnabled(false);
        return;
    }
    butOK->setEnabled(!txtComponentName->text().isEmpty());
    // Cutting the four characters of "mapc" leaves the id: "mapc37" gives 37, while the section's
    // own key gives 0.
    m_folderId = node.Key() == QLatin1String("components") ? 0 : node.Key().mid(4).toInt();
}

// Runs on each change of the text. An empty name turns OK off whatever is selected; otherwise the
// selected node decides, and having no selection counts as no folder.
void frmSaveAsComponent::txtComponentName_Change() {
    if (txtComponentName->text().isEmpty()) {
        butOK->setEnabled(false);
        return;
    }
    if (!m_treeInUse) {
        butOK->setEnabled(true);
        return;
    }
    auto* selected = tvwFolders->SelectedItem();
    butOK->setEnabled(selected && isFolderNode(selected->Key()));
}

void frmSaveAsComponent::butOK_Click() {
    const QString name = txtComponentName->text();
    // The name rule holds here as for every component, also against the tag delimiters.
    if (!tree::CheckName(name)) {
        MsgBox(QStringLiteral("The component name contains illegal characters. Avoid these characters: ") +
                   tree::NameCharacterList(),
               mb::Exclamation, ProductTitle());
        return;
    }
    // The last argument is empty because a new component has no earlier name of its own. On a
    // duplicate the window stays open with the text kept, so another name can be tried.
    if (tree::NameIsDuplicate(*GlobalRoutines::objProject()->ComponentsScan(), name, QString())) {
        MsgBox(QStringLiteral("A component with this name already exists in this project."), mb::Exclamation,
               ProductTitle());
        return;
    }
    finish(name);
}

void frmSaveAsComponent::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        butHelp_Click();
        return;
    }
    Form::keyPressEvent(event);
}

void frmSaveAsComponent::butHelp_Click() {
    emit helpRequested(kHelpContext);
    modShared::ShowHelp(kHelpContext, this);
}

// The result is set before unload, since GetComponentName reads it after the modal loop. Hiding
// first and then processing events takes the window off the screen before it unloads. An empty
// result means Rejected, so the name alone separates OK from Cancel.
void frmSaveAsComponent::finish(const QString& result) {
    m_result = result;
    hide();
    QCoreApplication::processEvents();
    unload(result.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
}
