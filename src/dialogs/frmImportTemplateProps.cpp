/*
 * Lets the user pick a template in a tree and tick which of its custom properties to copy. A click
 * on a template node loads its properties into m_list and into the list view, and each tick
 * updates the OK button. OK replaces m_list with the ticked entries alone and sets m_confirmed,
 * which GetProperties checks before it answers the list. So m_list holds everything the chosen
 * template has until OK, and the selection afterwards.
 */
#include "dialogs/frmImportTemplateProps.h"

#include "mainwindow/MainImages.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/EditLocks.h"
#include "store/MemoFields.h"
#include "store/ProjectObject.h"
#include "store/modShared.h"
#include "tree/ChooserTree.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>

using platform::ui::Twips;

namespace {
// Works only inside a catch block, as there is no current exception outside one.
QString describeCurrent() { return platform::errorFromException(std::current_exception()).description(); }
}  // namespace

frmImportTemplateProps::frmImportTemplateProps(QWidget* owner) : Form(owner) {
    setObjectName(QStringLiteral("frmImportTemplateProps"));
    setWindowTitle(QStringLiteral("Import Properties"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    setFixedSize(Twips::toPxX(9015, this), Twips::toPxY(4320, this));
    imlMain = new commoncontrols::ImageList(this);
    imlMain->setObjectName(QStringLiteral("imlMain"));
    mainwindow::MainImages::Fill(*imlMain);

    tvwProjectTree = new commoncontrols::TreeView(this);
    tvwProjectTree->setObjectName(QStringLiteral("tvwProjectTree"));
    Twips::setGeometryTwips(tvwProjectTree, 60, 75, 3120, 3675);
    lvwIdentifiers = new commoncontrols::ListView(this);
    lvwIdentifiers->setObjectName(QStringLiteral("lvwIdentifiers"));
    Twips::setGeometryTwips(lvwIdentifiers, 3255, 90, 5655, 3675);
    lvwIdentifiers->setCheckboxes(true);
    lvwIdentifiers->AddColumnHeader(QStringLiteral("Property"), 2400);
    lvwIdentifiers->AddColumnHeader(QStringLiteral("Value"), 3000);
    chkImportValues = new QCheckBox(QStringLiteral("&Import values"), this);
    chkImportValues->setObjectName(QStringLiteral("chkImportValues"));
    Twips::setGeometryTwips(chkImportValues, 3270, 3825, 2400, 255);
    butOK = new QPushButton(QStringLiteral("OK"), this);
    butOK->setObjectName(QStringLiteral("butOK"));
    butOK->setDefault(true);
    // Nothing can be ticked until a template is chosen, so OK starts disabled.
    butOK->setEnabled(false);
    Twips::setGeometryTwips(butOK, 6345, 3840, 1245, 375);
    butCancel = new QPushButton(QStringLiteral("Cancel"), this);
    butCancel->setObjectName(QStringLiteral("butCancel"));
    Twips::setGeometryTwips(butCancel, 7665, 3840, 1245, 375);

    connect(tvwProjectTree, &commoncontrols::TreeView::NodeClick, this,
            [this](commoncontrols::Node& node) { tvwProjectTree_NodeClick(node); });
    connect(lvwIdentifiers, &commoncontrols::ListView::ItemCheck, this, [this](commoncontrols::ListItem&) { SetButtons(); });
    connect(butOK, &QPushButton::clicked, this, [this] { butOK_Click(); });
    // m_confirmed stays false here, as it does for the close box, and that alone makes
    // GetProperties answer nothing.
    connect(butCancel, &QPushButton::clicked, this, [this] {
        m_list = lvengine::EngineParameterList();
        hide();
        unload(QDialog::Rejected);
    });
}

std::optional<lvengine::EngineParameterList> frmImportTemplateProps::GetProperties() {
    frmImportTemplateProps dialog(platform::ui::activeOwner());
    dialog.showModal();
    if (!dialog.m_confirmed) return std::nullopt;
    return dialog.m_list;
}

void frmImportTemplateProps::Form_Load() {
    vellumkit::VellumUtility::PrepareForm(this);
    FillProjectTree();
    // The rows added by FillCustomProperties name their icon by key, so the list view needs its
    // image list before the first node click.
    lvwIdentifiers->setSmallIcons(imlMain);
}

void frmImportTemplateProps::FillProjectTree() {
    tvwProjectTree->setImageList(imlMain);
    // A failure is reported here and goes no further, so the rest of Form_Load still runs.
    try {
        tree::FillChooserTree(*tvwProjectTree, *GlobalRoutines::objProject(), tree::ChooserContent::Templates);
    } catch (const std::exception&) {
        platform::ui::MsgBox(QStringLiteral("An error occurred while filling the Project Tree.\r\n") + describeCurrent(),
                             platform::ui::mb::Exclamation, platform::ui::ProductTitle());
    }
}

void frmImportTemplateProps::tvwProjectTree_NodeClick(commoncontrols::Node& node) {
    // Template nodes have keys such as "tId=12"; dropping the first four characters leaves 12, the
    // template's id. Clicks on other nodes leave the shown properties and ticks as they are.
    if (!node.Key().startsWith(QLatin1String("tId="))) return;
    try {
        FillCustomProperties(node.Key().mid(4).toInt());
        SetButtons();
    } catch (const std::exception&) {
        modShared::ShowErrorBox(describeCurrent());
    }
}

// Loads the custom properties of one template. The old list and rows are cleared before the
// lookup, so a template that has been deleted does not leave another one's properties on screen.
// The error thrown for it is shown by the node click handler.
void frmImportTemplateProps::FillCustomProperties(std::int32_t lId) {
    m_list = lvengine::EngineParameterList();
    lvwIdentifiers->Clear();
    dao::Recordset& lookup = *GlobalRoutines::objProject()->TemplatesLookup();
    if (!MiscInterfaceFunctions::SeekExistingRecord(lookup, lId, false))
        throw platform::Error(3021, QStringLiteral("FillCustomProperties"),
                              QStringLiteral("This template no longer exists."));
    // The properties are stored as one text in a memo field, and setText turns that text into the
    // entries read below.
    m_list.setText(GlobalRoutines::ReadMemoField(lookup.Fields(QStringLiteral("CustomProperties"))));
    for (const auto& entry : m_list.Items()->Items()) {
        auto* item = lvwIdentifiers->Add(0, entry->Name().toLower(), entry->Name(), QStringLiteral("systemidentifier"));
        item->setSubItems(1, entry->Value());
        // Rows start unticked, so a newly chosen template leaves OK disabled until the user ticks
        // something.
        item->setChecked(false);
    }
}

void frmImportTemplateProps::SetButtons() {
    // A tick, not the highlight, says what OK imports.
    bool ticked = false;
    // Items are counted from 1, and the loop stops at the first tick: with the second of five rows
    // ticked it looks at two. An empty list gives false.
    for (int i = 1; i <= lvwIdentifiers->Count() && !ticked; ++i) ticked = lvwIdentifiers->Items(i)->Checked();
    butOK->setEnabled(ticked);
}

void frmImportTemplateProps::butOK_Click() {
    lvengine::EngineParameterList chosen;
    for (int i = 1; i <= lvwIdentifiers->Count(); ++i) {
        auto* item = lvwIdentifiers->Items(i);
        if (!item->Checked()) continue;
        // Without "Import values" the name is copied with an empty value: a ticked Colour with the
        // value Red arrives as Colour and no text.
        chosen.Add(item->Text(), chkImportValues->isChecked() ? item->SubItems(1) : QString(), 2);
    }
    // Assigned only once the loop is done, so GetProperties sees the ticked entries and none of
    // the others.
    m_list = chosen;
    m_confirmed = true;
    hide();
    // Lets the hidden window vanish from the screen before the unload.
    QCoreApplication::processEvents();
    unload(QDialog::Accepted);
}
