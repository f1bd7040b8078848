/*
 * Guides the user through four pages and stores a frameset template, a blank page template for
 * each frame whose template does not exist yet and, on request, a component with the frameset
 * code. A click on a layout picture fills the frame rows with defaults; Wizard1_NextClick checks
 * the second and third page, and Wizard1_FinishClick the component name. Finish then writes
 * frameset, documents and component in that order, each row committed by itself. GeneratorInput
 * gathers the controls for FramesetCode, which produces the markup. m_framesetId remembers the
 * stored frameset row, so that a Finish repeated after a failure can write it again.
 */
#include "projectwizards/frmWizardFrameset.h"

#include "mainwindow/TransPicOCX.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/ui/RefusedCharacters.h"
#include "platform/vellumkit/VellumFileName.h"
#include "platform/vellumkit/VellumUtility.h"
#include "projectwizards/IWizardsHost.h"
#include "store/GlobalRoutines.h"
#include "store/LookupLists.h"
#include "store/MemoFields.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ProjectObject.h"
#include "store/TagBuilders.h"
#include "store/classApplicationSettings.h"
#include "tree/NameRule.h"
#include "tree/TreeBuilder.h"

#include <QApplication>
#include <QButtonGroup>
#include <QPainter>

// The layout pictures are compiled into the library that holds the wizard.
static void initFramesetPictures() { Q_INIT_RESOURCE(framesetwizard); }

namespace projectwizards {

namespace mif = MiscInterfaceFunctions;
namespace ui = platform::ui;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The 30 characters a typed name loses: those of the name rule.
const QString& typedRefused() {
    // Built on the first call and shared by the typing filters and by the check of whole frame
    // names in Wizard1_NextClick.
    static const QString list = QStringLiteral(" '\"{}<>%()&![]\\/|=,.;:*^$#@~`-");
    return list;
}

QPixmap layoutPicture(const QString& key) {
    // The key is the bare file name: a key followed by "num" selects the numbered variant of the
    // same layout. An unknown key gives a null pixmap, not an error.
    QPixmap p(QStringLiteral(":/framesetwizard/%1.svg").arg(key));
    return p;
}

// The grey disc with a row's number, as the numbered layout picture shows it.
QPixmap numberDisc(int n) {
    QPixmap p(18, 18);
    // A new pixmap has undefined contents; without this fill the corners around the disc could
    // show garbage.
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(128, 128, 128));
    painter.setPen(Qt::NoPen);
    // The circle is 16 pixels wide inside 18, which leaves a pixel on each side for the smoothed
    // edge.
    painter.drawEllipse(1, 1, 16, 16);
    painter.setPen(Qt::white);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    f.setBold(true);
    painter.setFont(f);
    painter.drawText(QRect(0, 0, 18, 18), Qt::AlignCenter, QString::number(n));
    return p;
}

QString resultText(int result) {
    switch (result) {
    case mif::LockRetryDeletedOrChanged: return QStringLiteral("The row was deleted or changed by another process.");
    case mif::LockRetryLocked: return QStringLiteral("The table is locked by another process.");
    default: return QStringLiteral("The row could not be written.");
    }
}

// A record routine that did not answer success ends the step.
void require(int result) {
    // Turning a result code into an exception sends lock failures through the same catch blocks as
    // database errors, where the edit is cancelled and the text shown.
    if (result != mif::LockRetryDone) throw platform::Error(0, QStringLiteral("frmWizardFrameset"), resultText(result));
}

// After a true answer the recordset is expected to stand on the row found: Wizard1_NextClick reads
// that row's Id.
bool seekName(dao::Recordset& rs, const QString& name) { return tree::NameIsDuplicate(rs, name, QString()); }


}  // namespace

// Builds the pages in order: headings, labels and placed controls belong to the page begun last,
// so moving a call past a beginPage moves the control to another page.
frmWizardFrameset::frmWizardFrameset(IWizardsHost& host)
    : CodeWizardWindow("frmWizardFrameset", QStringLiteral("Frameset Wizard"), 194, 7800, 6600), m_host(host) {
    // Needed before the first layoutPicture call, since resources in a static library may not
    // register themselves. The helper stands outside the namespace because Q_INIT_RESOURCE cannot
    // be used within one.
    initFramesetPictures();
    setWindowFlag(Qt::Tool, false);
    imlFrames = new commoncontrols::ImageList(this);
    imlFrames->setObjectName(QStringLiteral("imlFrames"));
    for (int layout = 1; layout <= 4; ++layout) {
        const QString key = FramesetCode::LayoutPicture(layout);
        imlFrames->Add(key, layoutPicture(key + QStringLiteral("num")));
    }

    beginPage({QStringLiteral("page1"), QStringLiteral("Introduction"), false, false, QStringLiteral("wiz")});
    heading(QStringLiteral("Frameset Wizard"), 240, 900);
    label(QStringLiteral("This wizard helps you make HTML framesets. It creates code and links to templates needed to "
                         "define a proper frameset."),
          240, 1350, 7200, 450);
    label(QStringLiteral("Select the frameset you like."), 240, 2000, 7200);
    // Slot 0 stays empty, so the index equals the layout number, 1 to 4.
    imgFrameset[0] = nullptr;
    for (int k = 1; k <= 4; ++k) {
        // The left edges are 240, 2100, 3960 and 5820 twips; with a width of 1800 that leaves gaps
        // of 60.
        imgFrameset[k] = place(new TransPicOCX, "imgFrameset", 240 + (k - 1) * 1860, 2450, 1800, 1410, k);
        imgFrameset[k]->setTransPicture(layoutPicture(FramesetCode::LayoutPicture(k)).toImage());
        imgFrameset[k]->setCursor(Qt::PointingHandCursor);
        // The number is captured by value, so each picture reports its own layout after the loop
        // has ended.
        connect(imgFrameset[k], &TransPicOCX::Click, this, [this, k] { imgFrameset_Click(k); });
    }

    beginPage({QStringLiteral("page2"), QStringLiteral("Define set")});
    heading(QStringLiteral("Define the frames"), 240, 900);
    label(QStringLiteral("Each frame has several properties. Set the properties for each frame."), 240, 1300, 5400, 450);
    imgFramesetNum = place(new TransPicOCX, "imgFramesetNum", 5880, 780, 1800, 1410);
    const struct {
        const char* text;
        int left;
    } heads[] = {{"Frame name", 600}, {"Template name", 2200}, {"Scrollbar", 4500}, {"Sizeable", 5500}, {"Border", 6500}};
    for (const auto& h : heads) label(QString::fromLatin1(h.text), h.left, 2300, 1500);
    conFrame[0] = nullptr;
    for (int k = 1; k <= 4; ++k) {
        // Each frame gets a container of its own, so SetFrameset can show or hide a whole row at
        // once. The tops are 2600, 3080, 3560 and 4040 twips.
        QWidget* row = place(new QWidget, "conFrame", 240, 2600 + (k - 1) * 480, 7300, 420, k);
        conFrame[k] = row;
        // Positions are relative to the row, which itself starts at 240: the name field at 360
        // thus stands at 600, under its column heading.
        const auto inRow = [&](QWidget* w, const char* name, int left, int top, int width, int height) {
            w->setParent(row);
            w->setObjectName(QString::fromLatin1(name));
            w->setProperty("Index", k);
            ui::Twips::setGeometryTwips(w, left, top, width, height);
        };
        labFrameNum[k] = new QLabel;
        labFrameNum[k]->setPixmap(numberDisc(k));
        inRow(labFrameNum[k], "labFrameNum", 0, 60, 300, 300);
        txtFrameName[k] = new QLineEdit;
        inRow(txtFrameName[k], "txtFrameName", 360, 30, 1500, 330);
        cmbTemplateName[k] = new QComboBox;
        // The user may choose an existing template or type a new name, which MakeDocuments later
        // turns into a template. NoInsert keeps typed names out of the list.
        cmbTemplateName[k]->setEditable(true);
        cmbTemplateName[k]->setInsertPolicy(QComboBox::NoInsert);
        inRow(cmbTemplateName[k], "cmbTemplateName", 1960, 30, 2100, 330);
        chkScrollbar[k] = new QCheckBox;
        inRow(chkScrollbar[k], "chkScrollbar", 4500, 60, 300, 300);
        chkSizeable[k] = new QCheckBox;
        inRow(chkSizeable[k], "chkSizeable", 5500, 60, 300, 300);
        chkBorder[k] = new QCheckBox;
        inRow(chkBorder[k], "chkBorder", 6500, 60, 300, 300);
        ui::SwallowTypedCharacters(txtFrameName[k], typedRefused());
        ui::SwallowTypedCharacters(cmbTemplateName[k], typedRefused());
    }

    beginPage({QStringLiteral("page3"), QStringLiteral("Folder")});
    heading(QStringLiteral("Frameset"), 240, 900);
    label(QStringLiteral("Enter the name of the frameset template"), 240, 1350, 7200);
    txtFrameSet = place(new QLineEdit(QStringLiteral("Frameset")), "txtFrameSet", 240, 1650, 3000, 330);
    ui::SwallowTypedCharacters(txtFrameSet, typedRefused());
    // Kept in a member because FillFolders hides the prompt together with the tree when the
    // project has no folders.
    labTemplateFolders =
        label(QStringLiteral("Select the folder for storing the template."), 240, 2150, 7200, 255, "labTemplateFolders");
    tvwTemplateFolders = place(new commoncontrols::TreeView, "tvwTemplateFolders", 240, 2450, 7300, 2600);

    beginPage({QStringLiteral("page4"), QStringLiteral("Conclude"), true});
    heading(QStringLiteral("Component"), 240, 900);
    label(QStringLiteral("The frameset code can be placed in a component for later use in future framesets."), 240, 1350,
          7200, 450);
    label(QStringLiteral("Do you want the code to be placed in a component?"), 240, 1850, 7200);
    Option2 = place(new QRadioButton(QStringLiteral("N&o")), "Option2", 480, 2150, 1500, 300);
    optInComponent = place(new QRadioButton(QStringLiteral("&Yes")), "optInComponent", 2100, 2150, 1500, 300);
    Option2->setChecked(true);
    auto* choice = new QButtonGroup(this);
    choice->addButton(Option2);
    choice->addButton(optInComponent);
    label(QStringLiteral("Component name"), 480, 2650, 1500);
    txtComponentName = place(new QLineEdit, "txtComponentName", 2100, 2610, 3000, 330);
    ui::SwallowTypedCharacters(txtComponentName, typedRefused());
    labComponentFolder = label(QStringLiteral("Folder"), 480, 3100, 1500, 255, "labComponentFolder");
    tvwComponentFolders = place(new commoncontrols::TreeView, "tvwComponentFolders", 2100, 3100, 5400, 1950);
    finishDesign(0);

    // The clicked signal comes from the user, not from setChecked above, so Form_Load sets the
    // initial state of the name field itself.
    connect(Option2, &QRadioButton::clicked, this, [this] { DisableComponentFields(); });
    connect(optInComponent, &QRadioButton::clicked, this, [this] { EnableComponentFields(); });
    connect(tvwTemplateFolders, &commoncontrols::TreeView::NodeClick, this, [this](commoncontrols::Node& node) {
        // A folder key carries its Id after four letters: "mapt12" gives 12. The project and
        // section nodes give 0, which stands for no folder.
        m_templateFolderId = node.Key().startsWith(QLatin1String("mapt")) ? node.Key().mid(4).toInt() : 0;
    });
    connect(tvwComponentFolders, &commoncontrols::TreeView::NodeClick, this, [this](commoncontrols::Node& node) {
        // The same rule for the component tree, with "mapc" as the prefix.
        m_componentFolderId = node.Key().startsWith(QLatin1String("mapc")) ? node.Key().mid(4).toInt() : 0;
    });
    connect(Wizard1, &wizardframe::Wizard::NextClick, this, &frmWizardFrameset::Wizard1_NextClick);
    connect(Wizard1, &wizardframe::Wizard::FinishClick, this, [this] { Wizard1_FinishClick(); });
    connect(Wizard1, &wizardframe::Wizard::CancelClick, this, [this] { unload(QDialog::Rejected); });
}

void frmWizardFrameset::Show(IWizardsHost& host) {
    frmWizardFrameset dlg(host);
    dlg.showModal();
}

// Fills the controls from the open project. The lists are filled before the first layout is
// selected, because filling them afterwards could disturb the names SetFrameset puts into the
// fields.
void frmWizardFrameset::Form_Load() {
    if (const auto& project = GlobalRoutines::objProject()) {
        m_tagStart = project->TagStart();
        m_tagEnd = project->TagEnd();
    }
    vellumkit::VellumUtility::PrepareForm(this);
    for (int k = 1; k <= 4; ++k) {
        GlobalRoutines::ItemList list(cmbTemplateName[k]);
        GlobalRoutines::FillTemplateNames(list, false);
        // An editable list would otherwise show its first template as if the user had chosen it.
        cmbTemplateName[k]->setCurrentIndex(-1);
    }
    FillFolders(false);
    FillFolders(true);
    DisableComponentFields();
    // Starts with layout 1, so a frameset type and the row defaults are in place before the user
    // leaves the first page.
    imgFrameset_Click(1);
}

// Reads the controls anew on each call, so MakeFrameset and MakeComponent see the same values as
// long as the fields do not change between them. All four rows are copied, hidden ones too; the
// layout number goes along with them.
FramesetInput frmWizardFrameset::GeneratorInput() const {
    FramesetInput in;
    in.layout = m_framesetType;
    in.componentName = txtComponentName->text();
    in.tagStart = m_tagStart;
    in.tagEnd = m_tagEnd;
    // The function captures this window, so the returned input must not be used after the window
    // is gone.
    in.htmlCase = [this](const QString& s) { return m_host.ApplyHTMLKeywordCase(s); };
    const auto value = [](const QCheckBox* box) {
        // Yields 1 for checked, 2 for partially checked and 0 for unchecked, which differs from
        // Qt's own numbering of these states.
        return box->checkState() == Qt::Checked ? 1 : box->checkState() == Qt::PartiallyChecked ? 2 : 0;
    };
    for (int k = 1; k <= 4; ++k) {
        // Controls count from 1 and the generator's rows from 0, so frame 1 goes into slot 0.
        FrameRow& r = in.rows[static_cast<std::size_t>(k - 1)];
        r.frameName = txtFrameName[k]->text();
        // The link is built from the name alone, which allows the frameset to be stored before the
        // templates it points to.
        r.link = GlobalRoutines::MakeLinkTag(cmbTemplateName[k]->currentText());
        r.scrollbar = value(chkScrollbar[k]);
        r.sizeable = value(chkSizeable[k]);
        r.border = value(chkBorder[k]);
    }
    return in;
}

// Also replaces the frame names, template names and component name by the defaults of the new
// layout, so earlier typing is lost.
void frmWizardFrameset::imgFrameset_Click(int index) {
    DeSelectAll();
    imgFrameset[index]->setBorderStyle(1);
    SetFrameset(index);
    m_framesetType = index;
}

void frmWizardFrameset::DeSelectAll() {
    for (int k = 1; k <= 4; ++k) imgFrameset[k]->setBorderStyle(0);
}

void frmWizardFrameset::SetFrameset(int layout) {
    imgFramesetNum->setTransPicture(imlFrames->Picture(FramesetCode::LayoutPicture(layout)).toImage());
    // Only rows 3 and 4 are hidden before the needed ones are shown: three frames bring back row 3
    // and leave row 4 hidden. This relies on a layout having at least two frames.
    conFrame[3]->hide();
    conFrame[4]->hide();
    const int rows = FramesetCode::FrameCount(layout);
    for (int k = 1; k <= rows; ++k) conFrame[k]->show();
    // Without a project there is nothing to compare with, and the default names are proposed
    // unchecked.
    const auto scan = GlobalRoutines::objProject() ? GlobalRoutines::objProject()->TemplatesScan() : nullptr;
    // Hidden rows are reset as well, so no text from an earlier layout is left in them.
    for (int k = 1; k <= 4; ++k) {
        const FramesetCode::RowDefaults d = FramesetCode::DefaultsOf(layout, k);
        txtFrameName[k]->setText(d.frameName);
        QString name = d.templateName;
        // A default that already names an object is not proposed.
        if (k <= rows && scan && !name.isEmpty() && seekName(*scan, name)) name.clear();
        // The order counts: setting the index to -1 clears the edit text, so doing it second would
        // wipe out the proposed name.
        cmbTemplateName[k]->setCurrentIndex(-1);
        cmbTemplateName[k]->setEditText(name);
        chkScrollbar[k]->setChecked(d.scrollbar);
    }
    txtComponentName->setText(QStringLiteral("Frameset") + FramesetCode::LayoutWord(layout));
}

// Serves both folder trees; the flag picks the recordset, the controls, the key prefix and the
// member that holds the chosen folder.
void frmWizardFrameset::FillFolders(bool templates) {
    lvengine::EngineProject* project = GlobalRoutines::objProject().get();
    commoncontrols::TreeView* tvw = templates ? tvwTemplateFolders : tvwComponentFolders;
    QLabel* prompt = templates ? labTemplateFolders : labComponentFolder;
    if (!project) return;
    const auto folders = templates ? project->TemplateFoldersLookup() : project->ComponentFoldersLookup();
    // With no folders there is nothing to choose, so the tree and its prompt disappear from the
    // page.
    if (modShared::IsRecordsetEmpty(*folders)) {
        tvw->hide();
        prompt->hide();
        return;
    }
    const QString section = templates ? QStringLiteral("templates") : QStringLiteral("components");
    const QString text = templates ? QStringLiteral("Templates") : QStringLiteral("Components");
    // The prefix must match the one tested by the NodeClick handlers and the parent keys built
    // when StoreTemplate and MakeComponent add a node.
    const QString prefix = templates ? QStringLiteral("mapt") : QStringLiteral("mapc");
    tvw->setImageList(m_host.MainImages());
    const QString fileName = objApplicationSettings && objApplicationSettings->objProjectFile
                                 ? objApplicationSettings->objProjectFile->FileName()
                                 : project->ProjectFile().FileName();
    // Parents have to exist before their children: first the project node, then the section below
    // it, then the folders.
    commoncontrols::NodePtr root = tvw->Add(QString(), commoncontrols::tvwChild, QStringLiteral("project"), fileName,
                                            QStringLiteral("project"));
    tvw->Add(QStringLiteral("project"), commoncontrols::tvwChild, section, text, section);
    root->setExpanded(true);
    tree::PlaceFoldersInTree(*tvw, *folders, section, QStringLiteral("project"), prefix, text, section, nullptr);
    // The section node is selected to match the folder number 0 set at the end, so the tree shows
    // what would be stored without a click.
    if (commoncontrols::Node* node = tvw->find(section)) {
        node->setExpanded(true);
        tvw->setSelectedItem(node);
    }
    (templates ? m_templateFolderId : m_componentFolderId) = 0;
}

void frmWizardFrameset::EnableComponentFields() {
    txtComponentName->setEnabled(true);
    GlobalRoutines::SetTextControlLocked(txtComponentName, false);
}

void frmWizardFrameset::DisableComponentFields() {
    txtComponentName->setEnabled(false);
    GlobalRoutines::SetTextControlLocked(txtComponentName, true);
}

// Looks only at the rows of the current layout, since hidden rows may be empty by default and must
// not block the page.
bool frmWizardFrameset::FramesetDefsOk() const {
    for (int k = 1; k <= 4; ++k)
        if (RowShown(k) && txtFrameName[k]->text().isEmpty()) return false;
    for (int k = 1; k <= 4; ++k)
        if (RowShown(k) && cmbTemplateName[k]->currentText().isEmpty()) return false;
    return true;
}

// True means refused, and the user has already been told, so callers only have to stop.
bool frmWizardFrameset::NameRefused(const QString& name, const QString& kind) {
    if (tree::CheckName(name)) return false;
    ui::MsgBox(QStringLiteral("The ") + kind + QStringLiteral(" name contains illegal characters. Avoid these characters: ") +
                   tree::NameCharacterList(),
               ui::mb::Exclamation, ui::ProductTitle(), this);
    return true;
}

// Setting a.Cancel keeps the user on the page. Pages other than the second and third are left
// unchecked here; the component name on the last page is checked by Wizard1_FinishClick.
void frmWizardFrameset::Wizard1_NextClick(wizardframe::NextClickArgs& a) {
    lvengine::EngineProject* project = GlobalRoutines::objProject().get();
    if (a.CurrentPage == QLatin1String("page2")) {
        if (!FramesetDefsOk()) {
            a.Cancel = true;
            ui::MsgBox(QStringLiteral("Select or enter the name of the frame templates."), ui::mb::Information,
                       ui::ProductTitle(), this);
            return;
        }
        // Pasted names are not filtered while typed: they must still keep to the rules, since
        // they stand in the markup and in tags as they are.
        for (int k = 1; k <= 4; ++k) {
            if (!RowShown(k)) continue;
            const QString frame = txtFrameName[k]->text();
            // The frame name is tested character by character against the typing filter's list,
            // while the template name goes through the full name rule in NameRefused.
            if (std::any_of(frame.begin(), frame.end(), [](QChar c) { return typedRefused().contains(c); })) {
                a.Cancel = true;
                ui::MsgBox(QStringLiteral("The frame name contains illegal characters. Avoid these characters: ") +
                               tree::NameCharacterList(),
                           ui::mb::Exclamation, ui::ProductTitle(), this);
                return;
            }
            if (NameRefused(cmbTemplateName[k]->currentText(), QStringLiteral("template"))) {
                a.Cancel = true;
                return;
            }
        }
    } else if (a.CurrentPage == QLatin1String("page3")) {
        const QString name = txtFrameSet->text();
        if (NameRefused(name, QStringLiteral("frameset"))) {
            a.Cancel = true;
            return;
        }
        // The frameset template this window stored on a failed Finish is its own: it is written
        // again, not refused.
        const auto scan = project->TemplatesScan();
        // With m_framesetId at 41, a match on row 41 passes and a match on row 12 is refused. The
        // Id must be read right after seekName, while the recordset still stands on the match.
        if (seekName(*scan, name) && scan->Fields(QStringLiteral("Id")).AsLong() != m_framesetId) {
            a.Cancel = true;
            ui::MsgBox(QStringLiteral("A template or publication script with this name already exists in this project."),
                       ui::mb::Exclamation, ui::ProductTitle(), this);
            return;
        }
        // A frame that showed the frameset itself would nest it without end.
        for (int k = 1; k <= 4; ++k) {
            // Compared without regard to case, so "Menu" and "menu" count as the same template.
            if (RowShown(k) && cmbTemplateName[k]->currentText().compare(name, Qt::CaseInsensitive) == 0) {
                a.Cancel = true;
                ui::MsgBox(QStringLiteral("A frame shows a template of this name; the frameset template needs another name."),
                           ui::mb::Exclamation, ui::ProductTitle(), this);
                return;
            }
        }
    }
}

// The component name is checked before Finish writes anything, so a refused name leaves the
// project unchanged.
void frmWizardFrameset::Wizard1_FinishClick() {
    lvengine::EngineProject* project = GlobalRoutines::objProject().get();
    if (!project) return;
    if (optInComponent->isChecked()) {
        const QString name = txtComponentName->text();
        if (NameRefused(name, QStringLiteral("component"))) return;
        if (seekName(*project->ComponentsScan(), name)) {
            ui::MsgBox(QStringLiteral("A component with this name already exists in this project."), ui::mb::Exclamation,
                       ui::ProductTitle(), this);
            return;
        }
    }
    // After a failure the window stays open with its fields intact, and the user can correct them
    // and finish again.
    if (Finish()) unload(QDialog::Accepted);
}

// Steps already committed are not undone when a later one fails. A repeated Finish copes with
// that: the frameset row is rewritten through m_framesetId, existing documents are skipped, and
// the component comes last.
bool frmWizardFrameset::Finish() {
    QString key;
    if (!MakeFrameset(key)) return false;
    if (!MakeDocuments()) return false;
    if (!MakeComponent()) return false;
    m_host.ClickSelectedNode(key, true, false);
    return true;
}

// A single backslash is the answer for no folder, for a folder that is no longer found and for a
// folder with an empty path.
QString frmWizardFrameset::GetTemplatePath() {
    if (m_templateFolderId == 0) return QStringLiteral("\\");
    const auto folders = GlobalRoutines::objProject()->TemplateFoldersLookup();
    // Seek works on the current index, so the index has to be chosen first.
    folders->setIndex(QStringLiteral("IndexId"));
    folders->Seek(QStringLiteral("="), {m_templateFolderId});
    if (folders->NoMatch()) return QStringLiteral("\\");
    const QString path = folders->Fields(QStringLiteral("DefaultPath")).AsText();
    return path.isEmpty() ? QStringLiteral("\\") : path;
}

// The id goes in and out: 0 asks for a new row, another value names a row from an earlier attempt.
// After success it holds the Id of the stored row.
bool frmWizardFrameset::StoreTemplate(const QString& name, const QString& code, const QString& sentence, std::int32_t& id) {
    lvengine::EngineProject* project = GlobalRoutines::objProject().get();
    const auto rs = project->TemplatesScan();
    bool again = false;
    if (id != 0) {
        // The frameset row a failed Finish left is written again while it keeps its name.
        rs->setIndex(QStringLiteral("IndexId"));
        rs->Seek(QStringLiteral("="), {id});
        // If row 41 is still called "Frameset" and that name is wanted, it is edited. If the user
        // has meanwhile chosen "Main", the id falls back to 0 and a new row is added.
        again = !rs->NoMatch() && rs->Fields(QStringLiteral("Name")).AsText() == name;
        if (!again) id = 0;
    }
    // The two flags tell the handler how far the work got: started means an edit is open and must
    // be cancelled, saved means the row is committed.
    bool started = false;
    bool saved = false;
    try {
        if (again) {
            require(mif::EditRecord(*rs, true, 2, true, false));
        } else {
            require(mif::AddNewRecord(*rs, true, 2));
            // Read while the new row is being edited, because the host calls and the caller need
            // the Id after the update.
            id = rs->Fields(QStringLiteral("Id")).AsLong();
        }
        started = true;
        rs->Fields(QStringLiteral("Name")).setValue(name);
        rs->Fields(QStringLiteral("FolderId")).setValue(m_templateFolderId);
        GlobalRoutines::WriteMemoField(code, rs->Fields(QStringLiteral("Code")));
        rs->Fields(QStringLiteral("Comment")).setValue(QString());
        rs->Fields(QStringLiteral("Type")).setValue(0);
        rs->Fields(QStringLiteral("Path")).setValue(GetTemplatePath());
        rs->Fields(QStringLiteral("FileName")).setValue(name);
        for (const char* field : {"Resources", "Parameters", "Dependencies", "Extension", "ExternalFilename"})
            rs->Fields(QString::fromLatin1(field)).setValue(QString());
        rs->Fields(QStringLiteral("UseDefaultExtension")).setValue(true);
        rs->Fields(QStringLiteral("AddParametersToFileName")).setValue(true);
        rs->Fields(QStringLiteral("IsExternal")).setValue(false);
        rs->Fields(QStringLiteral("RemoveTabCrLf")).setValue(false);
        rs->Fields(QStringLiteral("ExposeInExternalEngine")).setValue(false);
        // Taken before the update: after adding a row DAO does not make it the current one, so a
        // later read could return another row's name.
        const QString stored = rs->Fields(QStringLiteral("Name")).AsText();
        started = false;  // a failed update has rolled back its own level
        require(mif::UpdateRecord(*rs, true, 2, false, false));
        saved = true;
        // A rewritten row keeps its name, so it is not announced to the host a second time.
        if (again) return true;
        // Only a committed row becomes a keyword and a node.
        m_host.AddTemplateScript(stored, QString(), true, false, id);
        // Builds the key under which FillFolders' naming knows the parent: folder 7 gives "mapt7",
        // no folder gives the section node "templates".
        const QString parent = m_templateFolderId != 0 ? QStringLiteral("mapt") + QString::number(m_templateFolderId)
                                                       : QStringLiteral("templates");
        m_host.AddTreeNode(parent, QStringLiteral("tId=") + QString::number(id), stored, QStringLiteral("template"));
        return true;
    } catch (...) {
        // Fetched before the cancel, so the message tells the original error whatever happens
        // while cleaning up.
        const QString description = platform::errorFromException(std::current_exception()).description();
        if (started) platform::tryStep([&] { mif::CancelRecordEdit(*rs); });
        // A new row that was not committed must not be remembered. If the commit succeeded and a
        // later host call failed, the id is kept, and for the frameset the next Finish edits that
        // row.
        if (!saved && !again) id = 0;
        ui::MsgBox(sentence + kCrLf + description, ui::mb::Exclamation, ui::ProductTitle(), this);
        return false;
    }
}

// With the component option the template holds just a call of the component, and MakeComponent
// stores the actual code; otherwise the full frameset goes into the template.
bool frmWizardFrameset::MakeFrameset(QString& key) {
    const FramesetInput in = GeneratorInput();
    const QString code = optInComponent->isChecked() ? FramesetCode::ComponentCall(in) : FramesetCode::Frameset(in);
    if (!StoreTemplate(txtFrameSet->text(), code,
                       QStringLiteral("An error occurred while creating the frameset definition."), m_framesetId))
        return false;
    key = QStringLiteral("tId=") + QString::number(m_framesetId);
    return true;
}

// Templates that already exist are used as they are and not overwritten. This also lets a repeated
// Finish pass over the documents stored by the attempt before.
bool frmWizardFrameset::MakeDocuments() {
    const auto scan = GlobalRoutines::objProject()->TemplatesScan();
    for (int k = 1; k <= 4; ++k) {
        if (!RowShown(k)) continue;
        const QString name = cmbTemplateName[k]->currentText();
        // Each new row is saved before the next name is looked up: one template per name.
        if (seekName(*scan, name)) continue;
        if (!MakeDocumentTemplate(name)) return false;
    }
    return true;
}

bool frmWizardFrameset::MakeDocumentTemplate(const QString& name) {
    const QString page = m_host.ApplyHTMLKeywordCase(QStringLiteral("<HTML>\r\n<BODY>\r\n\r\n</BODY>\r\n</HTML>"));
    // A local 0 makes StoreTemplate add a new row; the Id it hands back is not needed here. The
    // page goes into the same folder as the frameset.
    std::int32_t id = 0;
    return StoreTemplate(name, page, QStringLiteral("An error occurred while creating frameset documents."), id);
}

// Choosing no component counts as success, so Finish can go on. The name was checked for
// duplicates in Wizard1_FinishClick, before any row was written.
bool frmWizardFrameset::MakeComponent() {
    if (!optInComponent->isChecked()) return true;
    const auto rs = GlobalRoutines::objProject()->ComponentsScan();
    bool started = false;
    try {
        require(mif::AddNewRecord(*rs, true, 2));
        started = true;
        const QString name = txtComponentName->text();
        rs->Fields(QStringLiteral("Name")).setValue(name);
        QString definitions;
        // ComponentBody also fills definitions, so it has to run before the Parameters field is
        // written and before the host is told about the component.
        const QString body = FramesetCode::ComponentBody(GeneratorInput(), definitions);
        GlobalRoutines::WriteMemoField(body, rs->Fields(QStringLiteral("Code")));
        rs->Fields(QStringLiteral("IsVisibleInDebug")).setValue(true);
        rs->Fields(QStringLiteral("FolderId")).setValue(m_componentFolderId);
        GlobalRoutines::WriteMemoField(definitions, rs->Fields(QStringLiteral("Parameters")));
        // These values are read while the row is still being edited, for the same reason as in
        // StoreTemplate: after the update the recordset may stand elsewhere.
        const std::int32_t id = rs->Fields(QStringLiteral("Id")).AsLong();
        const QString stored = rs->Fields(QStringLiteral("Name")).AsText();
        const bool external = rs->Fields(QStringLiteral("IsExternal")).AsBool();
        const QString description = rs->Fields(QStringLiteral("Description")).AsText();
        // From here a failed update undoes its own level, so the handler must not cancel the edit
        // again.
        started = false;
        require(mif::UpdateRecord(*rs, true, 2, false, false));
        // The host learns of the component only after the commit, so a failed update leaves no
        // keyword or tree node without a row behind it.
        m_host.AddComponent(stored, external, definitions, description, id);
        const QString parent = m_componentFolderId != 0 ? QStringLiteral("mapc") + QString::number(m_componentFolderId)
                                                        : QStringLiteral("components");
        m_host.AddTreeNode(parent, QStringLiteral("cId=") + QString::number(id), name, QStringLiteral("component"));
        return true;
    } catch (...) {
        const QString description = platform::errorFromException(std::current_exception()).description();
        // Runs only for a failure between the start of the edit and the update. Returning false
        // afterwards keeps the wizard open through Finish.
        if (started) platform::tryStep([&] { mif::CancelRecordEdit(*rs); });
        ui::MsgBox(QStringLiteral("An error occurred while creating the frameset component.") + kCrLf + description,
                   ui::mb::Exclamation, ui::ProductTitle(), this);
        return false;
    }
}

}  // namespace projectwizards
