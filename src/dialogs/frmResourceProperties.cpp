/*
 * Edits an image resource: its name, tooltip, picture and, where wanted, the external file that
 * holds it. SetProperties opens the window under an edit lock, and loadFromRow fills it from the
 * external file when that can be read, otherwise from the row. The picture is either stored bytes
 * (m_stored) or a link whose file content is kept in m_linked; optInProject and optLink decide
 * which of them the preview and the OK button look at. Two locks act on the controls: m_allLocked
 * for a read-only window, m_fileFieldsLocked for a read-only external file. OK gathers everything
 * in entries and passes it to ApplyResourceEntries.
 */
#include "dialogs/frmResourceProperties.h"

#include "dialogs/ObjectEditLock.h"
#include "dialogs/ResourceBrowser.h"
#include "mainwindow/MainImages.h"
#include "mainwindow/TransPicOCX.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/pictures/AnimatedPicture.h"
#include "platform/pictures/ScrollContainer.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/ui/RefusedCharacters.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumFileName.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/EditLocks.h"
#include "store/ExternalFiles.h"
#include "store/GlobalRoutines.h"
#include "store/MemoFields.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ObjectContent.h"
#include "store/ObjectFiles.h"
#include "store/ProjectObject.h"
#include "store/modShared.h"
#include "tree/NameRule.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace MIF = MiscInterfaceFunctions;
using dialogs::ExternalMode;
using platform::ui::Twips;
using namespace platform::ui;

namespace {

QString field(dao::Recordset& rs, const char* name) { return rs.Fields(QString::fromLatin1(name)).AsText(); }
bool flag(dao::Recordset& rs, const char* name) { return rs.Fields(QString::fromLatin1(name)).AsBool(); }
// Must be called from within a catch block, where the current exception is still set.
QString describeCurrent() { return platform::errorFromException(std::current_exception()).description(); }

}  // namespace

frmResourceProperties::frmResourceProperties(QWidget* owner)
    : PropertyForm("frmResourceProperties", QStringLiteral("Resource Properties"), kHelpContext, 7680, 7440, owner) {
    imlMain = new commoncontrols::ImageList(this);
    imlMain->setObjectName(QStringLiteral("imlMain"));
    mainwindow::MainImages::Fill(*imlMain);

    tabGeneral = named(new QTabWidget(this), "tabGeneral");
    Twips::setGeometryTwips(tabGeneral, 120, 120, 7440, 5160);
    auto* general = new QWidget;
    tabGeneral->addTab(general, QStringLiteral("General"));

    auto* labName = named(new QLabel(QStringLiteral("Name"), general), "labName");
    Twips::setGeometryTwips(labName, 120, 240, 1000, 255);
    txtName = named(new QLineEdit(general), "txtName");
    setNameBox(txtName);
    Twips::setGeometryTwips(txtName, 1200, 210, 5400, 315);
    // Characters that a resource name may not contain are refused while typing, so later steps
    // need not report them.
    platform::ui::RefuseCharacters(txtName, tree::NameCharacterList());
    auto* labTooltip = named(new QLabel(QStringLiteral("Tooltip"), general), "labTooltip");
    Twips::setGeometryTwips(labTooltip, 120, 660, 1000, 255);
    txtTooltip = named(new QLineEdit(general), "txtTooltip");
    Twips::setGeometryTwips(txtTooltip, 1200, 630, 5400, 315);

    fraImage = named(new QGroupBox(QStringLiteral("Image"), general), "fraImage");
    QFont bold = fraImage->font();
    bold.setBold(true);
    fraImage->setFont(bold);
    Twips::setGeometryTwips(fraImage, 120, 1080, 6600, 3720);
    // The leading blanks keep the caption clear of the small picture, which is laid over the
    // button from 360 to 600 twips.
    optInProject =
        named(new QRadioButton(QStringLiteral("       &Store image in the Project Database"), fraImage), "optInProject");
    Twips::setGeometryTwips(optInProject, 120, 330, 4500, 255);
    optInProject->setChecked(true);
    picResource = named(new TransPicOCX(fraImage), "picResource");
    Twips::setGeometryTwips(picResource, 360, 330, 240, 240);
    picResource->setTransPicture(imlMain->Picture(QStringLiteral("resource")).toImage());
    butSetImage = named(new QPushButton(QStringLiteral("Set &Image..."), fraImage), "butSetImage");
    Twips::setGeometryTwips(butSetImage, 4920, 270, 1440, 375);
    optLink = named(new QRadioButton(QStringLiteral("       &Maintain only the link to the image file"), fraImage),
                    "optLink");
    Twips::setGeometryTwips(optLink, 120, 750, 4500, 255);
    picResourceLinked = named(new TransPicOCX(fraImage), "picResourceLinked");
    Twips::setGeometryTwips(picResourceLinked, 360, 750, 240, 240);
    picResourceLinked->setTransPicture(imlMain->Picture(QStringLiteral("resourcelinked")).toImage());
    txtLink = named(new QLineEdit(fraImage), "txtLink");
    // The link box is read-only from the start and is never unlocked here; its text changes only
    // through code, so it stays in step with m_location and m_linked.
    GlobalRoutines::LockTextControl(txtLink);
    Twips::setGeometryTwips(txtLink, 360, 1080, 5640, 315);
    butBrowseLink = named(new QPushButton(QStringLiteral("..."), fraImage), "butBrowseLink");
    Twips::setGeometryTwips(butBrowseLink, 6060, 1080, 360, 315);
    // Only the frame's caption is bold: a font that names its weight is not the frame's.
    QFont plain = font();
    plain.setBold(false);
    // Child widgets inherit the group box's bold font, so each one with text gets the plain font
    // set explicitly.
    for (QWidget* w : std::initializer_list<QWidget*>{optInProject, butSetImage, optLink, txtLink, butBrowseLink})
        w->setFont(plain);
    contResource = named(new QFrame(fraImage), "contResource");
    contResource->setFrameShape(QFrame::StyledPanel);
    Twips::setGeometryTwips(contResource, 120, 1500, 6360, 2100);
    scResource = named(new platform::pictures::ScrollContainer(contResource), "scResource");
    auto* layout = new QVBoxLayout(contResource);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scResource);
    picGif = named(new platform::pictures::AnimatedPicture(scResource->Canvas()), "picGif");
    // Hidden until ShowPreview has data to show; entries takes this visibility as the sign that
    // there is a picture.
    picGif->setVisible(false);

    const dialogs::ExternalRow row = dialogs::CreateExternalRow(this, 5400);
    chkIsExternal = row.chkIsExternal;
    picExternal = row.picExternal;
    txtExternalSource = row.txtExternalSource;
    butBrowse = row.butBrowse;
    labAccessRights = row.labAccessRights;
    // The icon comes from imlMain, which has to be filled before this point.
    picExternal->setTransPicture(imlMain->Picture(QStringLiteral("resourceexternal")).toImage());

    createButtons(3480, 6840, 1260, 120);

    connect(txtName, &QLineEdit::textChanged, this, [this] { SetOKButton(); });
    // Raised by the user's click only, not by setChecked, so SetImageLocation has to set the two
    // browse buttons itself. Switching modes keeps both m_stored and m_linked, so the user can go
    // back and forth without picking the file again.
    connect(optInProject, &QRadioButton::clicked, this, [this] {
        butBrowseLink->setEnabled(false);
        butSetImage->setEnabled(!m_allLocked);
        ShowPreview();
        SetOKButton();
    });
    connect(optLink, &QRadioButton::clicked, this, [this] {
        // Browsing for a link needs both locks open, since the link is part of what the external
        // file stores.
        butBrowseLink->setEnabled(!m_allLocked && !m_fileFieldsLocked);
        butSetImage->setEnabled(false);
        ShowPreview();
        SetOKButton();
    });
    connect(butSetImage, &QPushButton::clicked, this, [this] { butSetImage_Click(); });
    connect(butBrowseLink, &QPushButton::clicked, this, [this] { butBrowseLink_Click(); });
    connect(chkIsExternal, &QCheckBox::clicked, this, [this] { chkIsExternal_Click(); });
    // Makes the picture beside the check box act like the box itself. Since toggle raises no
    // clicked signal, the handler is called directly.
    connect(picExternal, &TransPicOCX::Click, this, [this] {
        if (!chkIsExternal->isEnabled()) return;
        chkIsExternal->toggle();
        chkIsExternal_Click();
    });
    connect(butBrowse, &QPushButton::clicked, this, [this] { butBrowse_Click(); });
    connect(butOK, &QPushButton::clicked, this, [this] { butOK_Click(); });
}

// Only keeps the arguments; the row is read in Form_Load. The recordset is held by pointer and
// must outlive the window.
frmResourceProperties::frmResourceProperties(std::int32_t lId, dao::Recordset& objRecordset, bool bReadOnly, bool bNew,
                                             QWidget* owner)
    : frmResourceProperties(owner) {
    m_id = lId;
    m_rs = &objRecordset;
    m_readOnly = bReadOnly;
    m_locked = !bReadOnly;
    m_new = bNew;
}

frmResourceProperties::~frmResourceProperties() = default;

// True means that nothing was stored: the row was missing, or the window closed without a
// successful OK. False is answered only after the entries were applied.
bool frmResourceProperties::SetProperties(std::int32_t lId, dao::Recordset& objRecordset, bool bReadOnly, bool bNew) {
    // No row: no window and no message.
    if (!MIF::SeekExistingRecord(objRecordset, lId, false)) return true;
    // The window follows the readOnly value handed to this lambda, not bReadOnly, because the
    // outcome of the edit lock may differ from what the caller asked for.
    const QString applied = dialogs::OpenUnderEditLock(objRecordset, lId, bReadOnly, [&](bool readOnly) {
        frmResourceProperties dialog(lId, objRecordset, readOnly, bNew, activeOwner());
        dialog.showModal();
        return dialog.m_applied ? QStringLiteral("applied") : QString();
    });
    return applied.isEmpty();
}

void frmResourceProperties::Form_Load() {
    try {
        loadFromRow();
    } catch (const std::exception&) {
        modShared::ShowErrorBox(describeCurrent());
    }
}

// Fills the window in an order that matters: the external file is tried before the row, the image
// mode is set before the preview that depends on it, and the full lock comes last. Once
// m_allLocked is set, chkIsExternal_Click and SetOKButton return at once.
void frmResourceProperties::loadFromRow() {
    dao::Recordset& rs = *m_rs;
    vellumkit::VellumUtility::PrepareForm(this);  // 1
    if (!MIF::SeekExistingRecord(rs, m_id, false)) throw platform::Error(3021, QString(), QStringLiteral("No current record."));
    // Stays off for a resource that is not external; chkIsExternal_Click below turns it on
    // otherwise.
    butBrowse->setEnabled(false);
    // Kept so that followName can tell whether the user has changed the name, and passed on by
    // entries.
    m_nameAtLoad = field(rs, "Name");  // 2
    txtName->setText(m_nameAtLoad);
    m_stored.clear();
    m_linked.clear();
    m_externalAtLoad = field(rs, "ExternalFilename");
    bool linked = false;
    // Cleared only when a valid external record was read; an unreadable or invalid file falls back
    // to the row's own copy of the fields.
    bool fromRow = true;
    if (flag(rs, "IsExternal")) {  // 3
        m_fullPath = dialogs::ResolvedPath(m_externalAtLoad);
        QString path = m_fullPath;
        bool isResource = true;
        // Must be known before chkIsExternal_Click, which passes the full path and the access
        // state on to the external lock.
        m_accessState = GlobalRoutines::GetExternalAccessState(&rs, path, isResource);
        chkIsExternal->setChecked(true);
        // setChecked raises no clicked signal, so the handler is called to enable the browse
        // button and apply the lock.
        chkIsExternal_Click();
        txtExternalSource->setText(m_externalAtLoad);
        if (m_accessState == eaRead || m_accessState == eaReadWrite) {
            m_record = GlobalRoutines::ReadResourceFile(vellumkit::VellumFileName(m_fullPath));
            if (m_record.bValid) {
                fromRow = false;
                m_type = m_record.Type;
                m_location = m_record.Location;
                m_comment = m_record.Comment;
                m_commentRTF = m_record.CommentRTF;
                // The name is not taken from the file here, so the row's name stays in the box.
                linked = SetExternalObjectInfo(m_record, m_externalAtLoad, false);
            }
        }
    }
    if (fromRow) {  // 4
        linked = flag(rs, "ImageIsExternal");
        txtTooltip->setText(field(rs, "Tooltip"));
        m_location = field(rs, "Location");
        m_comment = GlobalRoutines::ReadMemoField(rs.Fields(QStringLiteral("Comment")));
        m_commentRTF = GlobalRoutines::ReadMemoField(rs.Fields(QStringLiteral("CommentRTF")));
        m_type = field(rs, "Type");
        // A row without a type gets it from the extension of its location.
        if (m_type.isEmpty()) m_type = vellumkit::VellumFileName(m_location).Extension();
        if (linked) {
            txtLink->setText(m_location);
            // Only the bytes for the chosen mode are loaded; the other array stays empty as
            // cleared above.
            m_linked = GetLinkImage(vellumkit::VellumFileName(dialogs::ResolvedPath(m_location)));
        } else {
            m_stored = GlobalRoutines::ReadMemoBytes(rs.Fields(QStringLiteral("Blob")));
        }
    }
    // ShowPreview and SetOKButton both read the radio buttons, so the mode has to be set before
    // them.
    SetImageLocation(linked);  // 5
    ShowPreview();
    SetOKButton();
    // Last, so that no step above can enable a control again in a read-only window.
    if (m_readOnly) LockAll();  // 6
}

// Copies an external file's record into the controls and answers whether its image is a link,
// which callers hand to SetImageLocation. One image source is filled and the other cleared, so
// bytes from an earlier file cannot come back when the mode is switched. The type and the comments
// are not copied here.
bool frmResourceProperties::SetExternalObjectInfo(const ResourceFileRecord& record, const QString& sExternalFile,
                                                  bool bUpdateName) {
    txtTooltip->setText(record.Tooltip);
    m_location = record.Location;
    chkIsExternal->setChecked(true);
    txtExternalSource->setText(sExternalFile);
    if (bUpdateName) txtName->setText(record.Name);
    if (record.ImageIsExternal) {
        m_linked = GetLinkImage(vellumkit::VellumFileName(dialogs::ResolvedPath(record.Location)));
        m_stored.clear();
        txtLink->setText(record.Location);
    } else {
        m_stored = record.Blob;
        txtLink->clear();
        m_linked.clear();
    }
    return record.ImageIsExternal;
}

// Answers the file's bytes, or an empty array after a message when it does not exist. Callers take
// the empty result as no picture.
QByteArray frmResourceProperties::GetLinkImage(const vellumkit::VellumFileName& objFile) {
    if (objFile.Exists()) return objFile.ReadAllBytes();
    MsgBox(QStringLiteral("The image ") + objFile.FullPath() + QStringLiteral(" cannot be found."), mb::Exclamation,
           ProductTitle());
    return {};
}

// Selects the mode and sets both picture buttons to match, as setChecked does not run the click
// handlers. With a link in an unlocked window, browsing for the link is on and "Set Image" is off.
void frmResourceProperties::SetImageLocation(bool bImageIsExternal) {
    (bImageIsExternal ? optLink : optInProject)->setChecked(true);
    // The link's browse button also keeps the external file's lock.
    butBrowseLink->setEnabled(bImageIsExternal && !m_allLocked && !m_fileFieldsLocked);
    butSetImage->setEnabled(!bImageIsExternal && !m_allLocked);
}

// Shows the bytes of the selected mode. With none, the picture is cleared and also hidden, because
// entries would otherwise report a picture.
void frmResourceProperties::ShowPreview() {
    QByteArray data = optInProject->isChecked() ? m_stored : m_linked;
    if (data.isEmpty()) {
        picGif->Clear();
        picGif->setVisible(false);
        return;
    }
    MIF::ShowResource(nullptr, *picGif, scResource, data, m_location);
}

void frmResourceProperties::SetOKButton() {
    if (m_allLocked) return;
    // A stored image needs its bytes, while a link needs only its text. An external resource must
    // also have a file: with the name logo and a picture set, but the external box ticked and no
    // file chosen, OK stays disabled.
    const bool picture = optInProject->isChecked() ? !m_stored.isEmpty() : !txtLink->text().isEmpty();
    butOK->setEnabled(!txtName->text().isEmpty() && picture &&
                      (!chkIsExternal->isChecked() || !txtExternalSource->text().isEmpty()));
}

void frmResourceProperties::chkIsExternal_Click() {
    if (m_allLocked) return;
    butBrowse->setEnabled(chkIsExternal->isChecked());
    // Run for both states of the box, so that unticking it can also release the fields locked for
    // a read-only file.
    SetLockedState();
    SetOKButton();
}

void frmResourceProperties::SetLockedState() {
    // The last access state goes in and the new one replaces it; the two callbacks lock or free
    // the fields that are stored in the external file.
    m_accessState = dialogs::ApplyExternalLock(chkIsExternal, labAccessRights, m_fullPath, true, m_accessState,
                                               [this] { LockReadOnlyFields(); }, [this] { UnlockReadOnlyFields(); });
}

void frmResourceProperties::LockReadOnlyFields() {
    // Remembered as a flag because later mode changes work out the link button's state anew and
    // would otherwise enable it.
    m_fileFieldsLocked = true;
    for (QWidget* w : std::initializer_list<QWidget*>{optInProject, optLink, butBrowseLink}) w->setEnabled(false);
    GlobalRoutines::LockTextControl(txtLink);
    GlobalRoutines::LockTextControl(txtTooltip);
}

void frmResourceProperties::UnlockReadOnlyFields() {
    m_fileFieldsLocked = false;
    // The file's lock is gone, but a read-only window keeps its controls disabled.
    if (m_allLocked) return;
    optInProject->setEnabled(true);
    optLink->setEnabled(true);
    // The link's browse button serves the linked mode only.
    butBrowseLink->setEnabled(optLink->isChecked());
    GlobalRoutines::UnlockTextControl(txtTooltip);
}

void frmResourceProperties::LockAll() {
    // Set before the controls are disabled, so a handler that runs from here on already finds the
    // window locked.
    m_allLocked = true;
    GlobalRoutines::LockTextControl(txtName);
    GlobalRoutines::LockTextControl(txtTooltip);
    for (QWidget* w : std::initializer_list<QWidget*>{optInProject, optLink, butSetImage, butBrowse, chkIsExternal,
                                                      picExternal, butBrowseLink, butOK})
        w->setEnabled(false);
}

// Gives a new resource the name of the chosen file, but only while the name is still the one it
// was loaded with. A name the user has typed is kept, and so are the names of existing resources.
void frmResourceProperties::followName(const QString& file) {
    if (m_new && txtName->text() == m_nameAtLoad && !txtName->isReadOnly())
        txtName->setText(vellumkit::VellumFileName(file).BaseName());
}

void frmResourceProperties::butSetImage_Click() {
    const QString file = dialogs::GetFileList(false, false);
    if (file.isEmpty()) return;
    const vellumkit::VellumFileName picture(file);
    // If the file has vanished since it was chosen this is empty, which clears the preview and
    // disables OK.
    m_stored = GetLinkImage(picture);
    m_type = picture.Extension();
    // A stored image keeps only the file name, as its content no longer depends on the folder it
    // came from.
    m_location = picture.FileName();
    ShowPreview();
    SetOKButton();
    followName(file);
}

void frmResourceProperties::butBrowseLink_Click() {
    const QString file = dialogs::GetFileList(false, false);
    if (file.isEmpty()) return;
    txtLink->setText(file);
    const vellumkit::VellumFileName picture(file);
    // Read through the chosen path as it stands, before the project-relative form is worked out
    // for storing.
    m_linked = GetLinkImage(picture);
    QString relative = file;
    // Rewrites its last argument in place, so it gets a copy and leaves file intact for
    // followName.
    MIF::MakeProjectRelativePath(GlobalRoutines::objProject().get(), nullptr, relative);
    txtLink->setText(relative);
    m_location = relative;
    m_type = picture.Extension();
    ShowPreview();
    SetOKButton();
    followName(file);
}

// Chooses the external file. The first callback reads and checks a candidate, and the second takes
// it over into the window. The record is read into a local variable, so m_record keeps its old
// content unless the second callback runs.
void frmResourceProperties::butBrowse_Click() {
    ResourceFileRecord read;
    const auto end = dialogs::BrowseExternalFile(
        this, txtExternalSource, m_externalAtLoad, txtName->text() + QStringLiteral(".lmvr"),
        QStringLiteral("Resources (*.lmvr)|*.lmvr"), true,
        [&](const QString& path) {
            read = GlobalRoutines::ReadResourceFile(vellumkit::VellumFileName(path));
            return read.bValid;
        },
        m_mode, m_fullPath, [&] {
            m_record = read;
            // An empty name is filled without asking; otherwise the user decides whether the
            // file's name replaces the one in the box.
            const bool takeName =
                txtName->text().isEmpty() ||
                MsgBox(QStringLiteral("Overwrite the name with the name stored in the external resource?"),
                       mb::YesNo | mb::Question, ProductTitle()) == Yes;
            // The inner call runs first: it loads the image and answers the mode that
            // SetImageLocation then selects.
            SetImageLocation(SetExternalObjectInfo(m_record, txtExternalSource->text(), takeName));
            m_location = m_record.Location;
            m_comment = m_record.Comment;
            m_commentRTF = m_record.CommentRTF;
        });
    // The chosen file may have other access rights than the last one, so the lock is applied again
    // before the early return.
    SetLockedState();
    if (end == dialogs::BrowseEnd::OverwriteInvalid) return;
    SetOKButton();
    ShowPreview();
}

// Takes a snapshot of the controls and the fields behind them, so the code that stores it needs no
// access to the window. It must be called while the preview is still loaded, since the size is
// read from it.
dialogs::ResourceEntries frmResourceProperties::entries() const {
    dialogs::ResourceEntries e;
    e.id = m_id;
    e.name = txtName->text();
    e.nameAtLoad = m_nameAtLoad;
    e.type = m_type;
    // isVisibleTo asks about the picture relative to its parent, so the answer does not depend on
    // whether the window itself is on screen. A picture without width counts as none.
    e.hasPicture = picGif->isVisibleTo(picGif->parentWidget()) && picGif->PictureWidth() > 0;
    e.width = picGif->PictureWidth();
    e.height = picGif->PictureHeight();
    e.tooltip = txtTooltip->text();
    e.location = m_location;
    e.comment = m_comment;
    e.commentRTF = m_commentRTF;
    e.linked = optLink->isChecked();
    e.stored = m_stored;
    e.isExternal = chkIsExternal->isChecked();
    e.externalFile = txtExternalSource->text();
    e.mode = m_mode;
    e.locked = m_locked;
    return e;
}

void frmResourceProperties::butOK_Click() {
    // On false the window stays open with its entries and preview, and the user can correct them
    // or cancel.
    if (!dialogs::ApplyResourceEntries(entries(), *m_rs, *GlobalRoutines::objProject()->ResourcesScan())) return;
    m_applied = true;
    // Cleared only after the entries were applied, because the picture's width and height come
    // from it.
    picGif->Clear();
    finish(QStringLiteral("applied"));
}
