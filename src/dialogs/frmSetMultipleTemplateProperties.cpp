/*
 * Builds the template window, with a General and a Custom Properties page beside the shared tree,
 * and turns its fields into the values the base class applies. PrepareFields loads what depends on
 * the open project once the tree is filled. The base class then calls CheckFields and Values on
 * OK, AfterWalk once the walk is complete and ResetFields on Reset. Fields can stand for "leave as
 * it is": option groups start with nothing chosen and three-state boxes start grey. The custom
 * properties live in one member that the editor changes and Values points to.
 */
#include "dialogs/frmSetMultipleTemplateProperties.h"

#include "dialogs/CustomPropertiesEditor.h"
#include "mainwindow/TransPicOCX.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/ui/Twips.h"
#include "relations/frmUpdateReport.h"
#include "store/GlobalRoutines.h"
#include "store/ProjectObject.h"
#include "store/LookupLists.h"
#include "store/modShared.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using platform::ui::Twips;
using namespace platform::ui;

namespace {

template <typename W>
W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
// Wraps only labels higher than 300 twips: a height of 255 holds a single line, while 435 and 600
// hold explanations of several lines.
QLabel* label(const QString& text, QWidget* parent, int left, int top, int width, int height) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(height > 300);
    Twips::setGeometryTwips(l, left, top, width, height);
    return l;
}

}  // namespace

// The base constructor has already made the tree and filled imlMain, so tvwTemplates can alias the
// first and the pictures below can come from the second.
frmSetMultipleTemplateProperties::frmSetMultipleTemplateProperties(QWidget* owner)
    : frmSetMultipleProperties(owner, dialogs::MultiKind::Templates, "frmSetMultipleTemplateProperties",
                               QStringLiteral("Set Multiple Template Properties"), 11880,
                               QStringLiteral("tvwTemplates"), QStringLiteral("      &Template is stored externally:"),
                               QStringLiteral("Note: Templates already external are not affected")),
      tvwTemplates(tvwObjects) {
    tabProperties = named(new QTabWidget(this), "tabProperties");
    Twips::setGeometryTwips(tabProperties, 3735, 120, 8025, 5055);
    // The two pages are created without a parent; addTab hands them to the tab widget, which then
    // owns them.
    auto* general = new QWidget;
    auto* custom = new QWidget;
    tabProperties->addTab(general, QStringLiteral("General"));
    tabProperties->addTab(custom, QStringLiteral("Custom Properties"));

    // Type, secure flag and export settings.
    fraType = named(new QGroupBox(QStringLiteral("Type"), general), "fraType");
    Twips::setGeometryTwips(fraType, 120, 60, 4575, 1335);
    // The leading spaces leave room for Picture1, which lies over the option from 360 to 600
    // twips.
    optTypeNormal = named(new QRadioButton(QStringLiteral("      No&rmal"), fraType), "optTypeNormal");
    optTypeNormal->setProperty("Index", 0);
    Twips::setGeometryTwips(optTypeNormal, 120, 300, 2400, 255);
    optTypeServer = named(new QRadioButton(QStringLiteral("      &Server script"), fraType), "optTypeServer");
    optTypeServer->setProperty("Index", 1);
    Twips::setGeometryTwips(optTypeServer, 120, 600, 2400, 255);
    Picture1 = named(new TransPicOCX(fraType), "Picture1");
    Twips::setGeometryTwips(Picture1, 360, 300, 240, 240);
    Picture1->setTransPicture(imlMain->Picture(QStringLiteral("template")).toImage());
    Picture2 = named(new TransPicOCX(fraType), "Picture2");
    Twips::setGeometryTwips(Picture2, 360, 600, 240, 240);
    Picture2->setTransPicture(imlMain->Picture(QStringLiteral("templateserverscript")).toImage());
    // Neither option is checked at the start, which leaves the type unset in Values. The explicit
    // group is also what lets clearOptions return to that state.
    m_typeGroup = new QButtonGroup(this);
    m_typeGroup->addButton(optTypeNormal, 0);
    m_typeGroup->addButton(optTypeServer, 1);
    chkIsSecure = addLeavingGreyBox(fraType, QStringLiteral("chkIsSecure"), QStringLiteral("Secure (https)"));
    Twips::setGeometryTwips(chkIsSecure, 120, 960, 2800, 255);
    // Moves the shared controls from the window to the General page. The type frame above ends at
    // 60 + 1335 = 1395, and the block ends at 1500 + 1635 = 3135, before the box at 3300.
    placeExportSettings(general, 120, 1500);
    picExternal->setTransPicture(imlMain->Picture(QStringLiteral("templateexternal")).toImage());

    chkTabs = addCounterBox(general, QStringLiteral("chkTabs"), QStringLiteral("Re&move tabs and linefeeds"));
    Twips::setGeometryTwips(chkTabs, 120, 3300, 4455, 255);
    chkExpose = addCounterBox(general, QStringLiteral("chkExpose"), QStringLiteral("&Visible in Lumivarde Publisher"));
    Twips::setGeometryTwips(chkExpose, 120, 3600, 4455, 255);
    label(QStringLiteral("Default syntax"), general, 120, 3960, 2400, 255);
    cmbDefaultSyntax = named(new QComboBox(general), "cmbDefaultSyntax");
    // The order matters, because Values passes on the index and not the text: ASP gives 2.
    cmbDefaultSyntax->addItems(
        {QStringLiteral("(default)"), QStringLiteral("JavaScript/VBScript"), QStringLiteral("ASP")});
    Twips::setGeometryTwips(cmbDefaultSyntax, 120, 4200, 2400, 315);

    // Where and under which name the templates are published.
    fraStorage = named(new QGroupBox(QStringLiteral("Storage"), general), "fraStorage");
    Twips::setGeometryTwips(fraStorage, 4815, 60, 3060, 4500);
    auto* labLocation = label(QStringLiteral("&Location at server (path only)"), fraStorage, 120, 240, 2820, 255);
    labServerPrefix = named(label(QString(), fraStorage, 120, 480, 2820, 255), "labServerPrefix");
    cmbServerLocation = named(new QComboBox(fraStorage), "cmbServerLocation");
    cmbServerLocation->setEditable(true);
    // Typed text stays in the edit field and is not added to the list of existing locations.
    cmbServerLocation->setInsertPolicy(QComboBox::NoInsert);
    Twips::setGeometryTwips(cmbServerLocation, 120, 720, 2820, 315);
    labLocation->setBuddy(cmbServerLocation);
    label(QStringLiteral("Use <location> to refer to existing locations. E.g. \\newdir<location>"), fraStorage, 120,
          1080, 2820, 600);
    label(QStringLiteral("Filename"), fraStorage, 120, 1710, 2820, 255);
    txtFilename = named(new QLineEdit(fraStorage), "txtFilename");
    Twips::setGeometryTwips(txtFilename, 120, 1950, 2820, 315);
    label(QStringLiteral("Use <filename> to refer to existing filename."), fraStorage, 120, 2310, 2820, 435);
    fraExtension = named(new QGroupBox(QStringLiteral("Extension"), fraStorage), "fraExtension");
    Twips::setGeometryTwips(fraExtension, 120, 2790, 2820, 975);
    optExtensionDefault = named(new QRadioButton(QStringLiteral("&Use default"), fraExtension), "optExtensionDefault");
    optExtensionDefault->setProperty("Index", 0);
    Twips::setGeometryTwips(optExtensionDefault, 120, 240, 2580, 255);
    optExtensionOther = named(new QRadioButton(QStringLiteral("&Other"), fraExtension), "optExtensionOther");
    optExtensionOther->setProperty("Index", 1);
    Twips::setGeometryTwips(optExtensionOther, 120, 600, 900, 255);
    txtExtension = named(new QLineEdit(fraExtension), "txtExtension");
    Twips::setGeometryTwips(txtExtension, 1080, 570, 1200, 315);
    m_extensionGroup = new QButtonGroup(this);
    m_extensionGroup->addButton(optExtensionDefault, 0);
    m_extensionGroup->addButton(optExtensionOther, 1);
    chkAddParameters =
        addCounterBox(fraStorage, QStringLiteral("chkAddParameters"), QStringLiteral("&Add parameters automatically"));
    Twips::setGeometryTwips(chkAddParameters, 120, 3870, 2820, 255);
    // The extension can be typed only after Other has been clicked.
    LockExtension();

    // Custom properties.
    const auto customControls = dialogs::CreateCustomPropertiesControls(custom);
    lvwIdentifiers = customControls.lvwIdentifiers;
    butAdd = customControls.butAdd;
    butEdit = customControls.butEdit;
    butDelete = customControls.butDelete;
    butImport = customControls.butImport;
    chkRemoveExisting =
        named(new QCheckBox(QStringLiteral("R&emove existing properties first before updating"), custom),
              "chkRemoveExisting");
    Twips::setGeometryTwips(chkRemoveExisting, 120, 4440, 5640, 255);
    // The editor gets m_customProperties itself, the same member whose address Values hands to the
    // walk, so edits need no copying back.
    m_customEditor = new dialogs::CustomPropertiesEditor(lvwIdentifiers, butAdd, butEdit, butDelete, butImport,
                                                         m_customProperties, [] { return true; });

    placeReset(3735);

    connect(optTypeNormal, &QRadioButton::clicked, this, [this] { optType_Click(); });
    connect(optTypeServer, &QRadioButton::clicked, this, [this] { optType_Click(); });
    // The picture covers part of the option and takes the click itself. setChecked does not emit
    // clicked, so the handler has to be called by hand.
    connect(Picture1, &TransPicOCX::Click, this, [this] {
        optTypeNormal->setChecked(true);
        optType_Click();
    });
    connect(Picture2, &TransPicOCX::Click, this, [this] {
        optTypeServer->setChecked(true);
        optType_Click();
    });
    connect(optExtensionDefault, &QRadioButton::clicked, this, [this] { LockExtension(); });
    connect(optExtensionOther, &QRadioButton::clicked, this, [this] { UnlockExtension(); });
}

void frmSetMultipleTemplateProperties::Show() {
    frmSetMultipleTemplateProperties dialog(platform::ui::activeOwner());
    dialog.showModal();
}

// Runs from Form_Load and not from the constructor.
void frmSetMultipleTemplateProperties::PrepareFields() {
    FillLocations();
    labServerPrefix->setText(GlobalRoutines::projectObject().ServerLocation());
    // Must follow FillLocations: a combo box that was empty selects its first item when items are
    // added, and that location would otherwise be applied to the ticked templates.
    cmbServerLocation->setEditText(QString());
    lvwIdentifiers->setSmallIcons(imlMain);
}

// Offers the paths already used by templates. If reading fails, the error is shown and the paths
// gathered so far are still listed.
void frmSetMultipleTemplateProperties::FillLocations() {
    QStringList locations;
    try {
        auto scan = GlobalRoutines::projectObject().TemplatesScan();
        if (!modShared::IsRecordsetEmpty(*scan)) {
            for (; !scan->Eof(); scan->MoveNext()) {
                QString path = scan->Fields(QStringLiteral("Path")).AsText();
                // Slashes are unified before the duplicate test, so a/b and a\b become one entry.
                // The test is case-sensitive while the sort is not, so Docs and docs both stay and
                // end up next to each other.
                path.replace(QLatin1Char('/'), QLatin1Char('\\'));
                if (!locations.contains(path)) locations << path;
            }
        }
    } catch (const std::exception&) {
        modShared::ShowErrorBox(platform::errorFromException(std::current_exception()).description());
    }
    locations.sort(Qt::CaseInsensitive);
    cmbServerLocation->clear();
    cmbServerLocation->addItems(locations);
}

void frmSetMultipleTemplateProperties::FillCustomProperties() { m_customEditor->Fill(); }

void frmSetMultipleTemplateProperties::LockExtension() { GlobalRoutines::LockTextControl(txtExtension); }
void frmSetMultipleTemplateProperties::UnlockExtension() { GlobalRoutines::UnlockTextControl(txtExtension); }

// Anything but a checked Normal option gives the server script picture, including no choice at
// all. The key is also kept as a property, because the picture alone does not tell which one is
// shown.
void frmSetMultipleTemplateProperties::SetExternalPicture() {
    const QString key = optTypeNormal->isChecked() ? QStringLiteral("templateexternal")
                                                   : QStringLiteral("templateserverscriptexternal");
    picExternal->setTransPicture(imlMain->Picture(key).toImage());
    picExternal->setProperty("imageKey", key);
}

// Expects one of the two options to be checked already, as both the option and the picture
// handlers ensure.
void frmSetMultipleTemplateProperties::optType_Click() {
    const auto& project = GlobalRoutines::projectObject();
    const QString extension = optTypeNormal->isChecked() ? project.DefaultExtension() : project.ServerScriptExtension();
    // The dot is added here, so an extension stored as abc is shown as (.abc).
    optExtensionDefault->setText(QStringLiteral("&Use Default   (.") + extension + QLatin1Char(')'));
    SetExternalPicture();
}

// An exclusive group does not let its checked button be unchecked, so exclusivity is lifted for
// the loop and restored afterwards.
void frmSetMultipleTemplateProperties::clearOptions(QButtonGroup* group) {
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(false);
    group->setExclusive(true);
}

// Called by the base class after it has reset the external box.
void frmSetMultipleTemplateProperties::ResetFields() {
    clearOptions(m_typeGroup);
    for (QCheckBox* box : {chkAddParameters, chkTabs}) {
        // Tag is set along with the grey state, because the next click counts on from Tag and not
        // from what the box shows.
        box->setProperty("Tag", QStringLiteral("3"));
        setGrey(box);
    }
    cmbServerLocation->setEditText(QString());
    txtFilename->clear();
    clearOptions(m_extensionGroup);
    txtExtension->clear();
    // Unchecking the options emits no clicked signal, so the field has to be locked explicitly.
    LockExtension();
    cmbDefaultSyntax->setCurrentIndex(0);
}

// A filename is only warned about, since one name for many templates can be intended; any answer
// but Yes stops OK. Choosing Other without an extension always stops it. Nothing has been written
// at this point.
bool frmSetMultipleTemplateProperties::CheckFields() {
    if (!txtFilename->text().isEmpty() &&
        MsgBox(
            QStringLiteral("Setting the filename for multiple templates may result in documents being overwritten by "
                           "other documents during publication.\r\nAre you sure you want this?"),
            mb::YesNo | mb::Question, ProductTitle()) != Yes)
        return false;
    if (optExtensionOther->isChecked() && txtExtension->text().isEmpty()) {
        MsgBox(QStringLiteral("Set the extension first."), mb::Exclamation, ProductTitle());
        return false;
    }
    return true;
}

dialogs::MultiValues frmSetMultipleTemplateProperties::Values() const {
    dialogs::MultiValues values = frmSetMultipleProperties::Values();
    // The value for server script is 2, unlike its button id of 1, so the id can't be used in its
    // place. With no option checked, the type keeps the initial value of the structure.
    if (optTypeNormal->isChecked()) values.type = 0;
    if (optTypeServer->isChecked()) values.type = 2;
    values.isSecure = TriState(chkIsSecure);
    values.location = cmbServerLocation->currentText();
    values.filename = txtFilename->text();
    // Two separate tests instead of one assignment, so that an untouched group does not count as a
    // choice for Other.
    if (optExtensionDefault->isChecked()) values.useDefaultExtension = true;
    if (optExtensionOther->isChecked()) values.useDefaultExtension = false;
    values.extension = txtExtension->text();
    values.addParameters = TriState(chkAddParameters);
    values.removeTabs = TriState(chkTabs);
    values.expose = TriState(chkExpose);
    // No selection is index -1 and becomes 0, the first entry.
    values.defaultSyntax = std::max(0, cmbDefaultSyntax->currentIndex());
    // Only a pointer is passed, so the result may not outlive this dialog. butOK_Click keeps to
    // that by using it while the window exists.
    values.customProperties = &m_customProperties;
    values.removeExisting = chkRemoveExisting->isChecked();
    return values;
}

// Shown while the window is still open; an empty report shows nothing, and the base class closes
// the window afterwards.
void frmSetMultipleTemplateProperties::AfterWalk(const QString& report) {
    if (!report.isEmpty()) frmUpdateReport::Report(report);
}
