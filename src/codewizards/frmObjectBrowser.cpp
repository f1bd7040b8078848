/*
 * Lets the user narrow a registered type library to a type and a member and builds an object tag
 * from the choice. A chosen library fills the class list, a chosen class runs ChooseType, and a
 * chosen member runs UpdateCode, which reads the definition and has BuildTag join it with the
 * state of the controls. The tag is kept twice: whole in rtDescription, which Insert reads, and
 * wrapped in reCode for display. bBusy stops handlers from answering changes that code makes
 * itself. LoadSteps must have built the catalogue before FillLibraries can list it.
 */
#include "codewizards/frmObjectBrowser.h"

#include "codeeditor/syntax/EditorObjects.h"
#include "codeeditor/syntax/classSyntaxManager.h"
#include "codewizards/ObjectTag.h"
#include "codewizards/frmFetchingInfo.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/ICodeEditorHost.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/commoncontrols/StatusBar.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/ProjectObject.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

using platform::ui::Twips;
using vellumkit::VellumUtility;

// Stands outside the namespaces because Q_INIT_RESOURCE declares a function of global scope and
// does not work inside a namespace. It must run before the first ":/objectbrowser/" path is
// opened.
static void initObjectBrowserPictures() { Q_INIT_RESOURCE(objectbrowser); }

namespace codewizards {

namespace {

// Doubles as the mark by which cmbLibraries_Click recognises the dividing line, so the text shown
// and the text compared have to stay the same constant.
const QString kSeparator = QString(61, QLatin1Char('-'));
constexpr int kMaxRecent = 10;
constexpr std::uint32_t kButtonFace = 0x8000000F;
constexpr std::uint32_t kButtonShadow = 0x80000010;

// The QPointer turns null by itself when the window is deleted, which happens on closing because
// of WA_DeleteOnClose. ShowBrowser can therefore test it to decide between reusing the window and
// making a new one.
QPointer<frmObjectBrowser>& theBrowser() {
    static QPointer<frmObjectBrowser> browser;
    return browser;
}

codeeditor::IQuilltext faceOf(quilltext::CQuilltextCtrl* editor) { return codeeditor::IQuilltext(editor->dispatch()); }

// Names the widget and places it in twips, then hands it back so that creation and placement fit
// in one expression. At 96 dpi a pixel is 15 twips, so a width of 9600 becomes 640 pixels.
template <typename W>
W* placed(W* w, const char* name, int left, int top, int width, int height) {
    w->setObjectName(QString::fromLatin1(name));
    Twips::setGeometryTwips(w, left, top, width, height);
    return w;
}

// "name\tID" entries of the recently chosen libraries.
QStringList recentEntries() {
    return frmObjectBrowser::sRecentLibraries().split(QChar(0), Qt::SkipEmptyParts);
}

}  // namespace

// A function-local static outlives the window, so reopening the browser skips the long walk
// through the registry. Only butRefresh_Click sets it back to false.
bool& frmObjectBrowser::bLibrariesRead() {
    static bool read = false;
    return read;
}

QString& frmObjectBrowser::sRecentLibraries() {
    static QString recent;
    return recent;
}

frmObjectBrowser* frmObjectBrowser::loaded() { return theBrowser(); }

// A browser that is already loaded is reused and keeps the host and hook it was created with; the
// arguments of a later call then have no effect. Without a host the active window becomes the
// owner.
QString frmObjectBrowser::ShowBrowser(mainwindow::ICodeEditorHost* host, MenuEnabledHook menuEnabled) {
    frmObjectBrowser* b = theBrowser();
    if (!b) {
        b = new frmObjectBrowser(host ? host->HostWindow() : platform::ui::activeOwner(), host, std::move(menuEnabled));
        theBrowser() = b;
    }
    b->show();
    b->raise();
    b->activateWindow();
    return {};
}

frmObjectBrowser::frmObjectBrowser(QWidget* owner, mainwindow::ICodeEditorHost* host, MenuEnabledHook menuEnabled)
    : Form(owner), m_host(host), m_menuEnabled(std::move(menuEnabled)) {
    setObjectName(QStringLiteral("frmObjectBrowser"));
    setWindowTitle(QStringLiteral("Object Browser"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // Closing destroys the window, so nothing kept in its members survives; what must last for the
    // run is held in the static functions above.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFixedSize(Twips::toPxX(11175, this), Twips::toPxY(7035, this));

    initObjectBrowserPictures();
    ImageList1 = new commoncontrols::ImageList(this);
    ImageList1->setObjectName(QStringLiteral("ImageList1"));
    // These keys are the icon names that ShowClasses and ChooseType give to their list items, and
    // they also form the file names: "enum" loads ":/objectbrowser/tlenum.svg". A new icon name
    // needs an entry here and a picture in the resource.
    for (const char* key : {"type", "const", "enum", "method", "module", "property", "class", "lt"})
        ImageList1->AddFromFile(QString::fromLatin1(key), QStringLiteral(":/objectbrowser/tl%1.svg").arg(QLatin1String(key)));

    cmbLibraries = placed(new QComboBox(this), "cmbLibraries", 120, 120, 9600, 315);
    butRefresh = placed(new QPushButton(QStringLiteral("&Refresh"), this), "butRefresh", 9840, 105, 1215, 345);

    lvwClasses = placed(new commoncontrols::ListView(this), "lvwClasses", 120, 555, 3000, 3600);
    lvwClasses->setSmallIcons(ImageList1);
    lvwClasses->AddColumnHeader(QStringLiteral("Classes"), 2700);
    lvwMembers = placed(new commoncontrols::ListView(this), "lvwMembers", 3240, 555, 3000, 3600);
    lvwMembers->setSmallIcons(ImageList1);
    lvwMembers->AddColumnHeader(QStringLiteral("Members"), 2700);

    Label7 = placed(new QLabel(QStringLiteral("Parameters"), this), "Label7", 6360, 555, 2280, 195);
    lstParameters = placed(new QListWidget(this), "lstParameters", 6360, 780, 2280, 1590);
    labReturn = placed(new QLabel(QStringLiteral("Returns"), this), "labReturn", 8760, 555, 2295, 195);
    txtReturn = placed(new QLineEdit(this), "txtReturn", 8760, 780, 2295, 285);
    txtReturn->setReadOnly(true);
    txtReturn->setStyleSheet(QStringLiteral("background-color: palette(button);"));
    Label3 = placed(new QLabel(QStringLiteral("Object name"), this), "Label3", 8760, 1140, 1575, 195);
    txtObjectName = placed(new QLineEdit(this), "txtObjectName", 8760, 1365, 1335, 285);
    chkObjectGlobal = placed(new QCheckBox(QStringLiteral("Global"), this), "chkObjectGlobal", 10170, 1380, 960, 255);
    optCreateObject = placed(new QRadioButton(QStringLiteral("Create object"), this), "optCreateObject", 8760, 1785, 2295, 255);
    optCallMember = placed(new QRadioButton(QStringLiteral("Call member"), this), "optCallMember", 8760, 2070, 2295, 255);
    // The start state is calling a member. Creating an object stays disabled until ChooseType
    // meets a class that can be created.
    optCallMember->setChecked(true);
    optCreateObject->setEnabled(false);

    // Get and Set are children of the group box, so Qt treats them as an exclusive pair apart from
    // Create and Call, whose parent is the window.
    Frame2 = placed(new QGroupBox(this), "Frame2", 6360, 2460, 4695, 1695);
    optGet = placed(new QRadioButton(QStringLiteral("GetProperty"), Frame2), "optGet", 120, 240, 2000, 255);
    optGet->setChecked(true);
    optSet = placed(new QRadioButton(QStringLiteral("SetProperty. Value:"), Frame2), "optSet", 120, 585, 2000, 255);
    txtPropertyValue = placed(new QLineEdit(Frame2), "txtPropertyValue", 2160, 555, 2400, 285);
    Label2 = placed(new QLabel(QStringLiteral("Return varname"), Frame2), "Label2", 120, 1020, 1500, 195);
    txtReturnVarname = placed(new QLineEdit(Frame2), "txtReturnVarname", 1680, 975, 1860, 285);
    chkReturnVariableGlobal = placed(new QCheckBox(QStringLiteral("Global"), Frame2), "chkReturnVariableGlobal", 3630, 990, 1005, 255);

    Label1 = placed(new QLabel(QStringLiteral("VB Style definition/description"), this), "Label1", 120, 4260, 5400, 195);
    rtVBCode = placed(new platform::richtext::RichTextBox(this), "rtVBCode", 120, 4485, 5400, 1560);
    rtVBCode->setReadOnly(true);
    Label4 = placed(new QLabel(QStringLiteral("Code to insert"), this), "Label4", 5640, 4260, 5415, 195);
    reCode = placed(new quilltext::CQuilltextCtrl(this), "reCode", 5640, 4485, 5415, 1560);
    reCode->setLocked(true);
    reCode->setFontSize(12);
    reCode->setTabSpacing(4);
    // The unwrapped tag that Insert takes, below what the window shows.
    rtDescription = placed(new platform::richtext::RichTextBox(this), "rtDescription", 120, 7500, 5400, 400);
    rtDescription->hide();

    butInsert = placed(new QPushButton(QStringLiteral("&Insert"), this), "butInsert", 8400, 6135, 1215, 345);
    butClose = placed(new QPushButton(QStringLiteral("&Close"), this), "butClose", 9840, 6135, 1215, 345);
    StatusBar1 = new commoncontrols::StatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->AddPanel(QStringLiteral("library"), QString(), 6000, true);
    // The engine leaves object tags alone: they are written, never run.
    StatusBar1->AddPanel(QStringLiteral("tags"), QStringLiteral("Object tags are not run when publishing."), 4000);
    const int barHeight = Twips::toPxY(330, this);
    StatusBar1->setGeometry(0, height() - barHeight, width(), barHeight);

    // QComboBox emits activated only for a choice by the user, so the clear, insert and
    // setCurrentIndex calls in FillLibraries do not come back here.
    connect(cmbLibraries, &QComboBox::activated, this, [this] { cmbLibraries_Click(); });
    connect(butRefresh, &QPushButton::clicked, this, &frmObjectBrowser::butRefresh_Click);
    connect(lvwClasses, &commoncontrols::ListView::ItemClick, this, &frmObjectBrowser::lvwClasses_ItemClick);
    // Only a newly chosen member rebuilds the parameter list. The connections below pass false,
    // because a rebuild would throw away the ticks the user has set.
    connect(lvwMembers, &commoncontrols::ListView::ItemClick, this, [this] { UpdateCode(true); });
    connect(optCallMember, &QRadioButton::clicked, this, [this] { UpdateCode(false); });
    connect(chkObjectGlobal, &QCheckBox::clicked, this, [this] { UpdateCode(false); });
    connect(chkReturnVariableGlobal, &QCheckBox::clicked, this, [this] { UpdateCode(false); });
    connect(txtObjectName, &QLineEdit::textChanged, this, [this] { UpdateCode(false); });
    connect(txtPropertyValue, &QLineEdit::textChanged, this, [this] { UpdateCode(false); });
    connect(txtReturnVarname, &QLineEdit::textChanged, this, [this] { UpdateCode(false); });
    // The radio buttons are connected through clicked, not toggled, so the setChecked call in
    // ChooseType does not start another round of UpdateCode.
    connect(optCreateObject, &QRadioButton::clicked, this, [this] {
        if (bBusy) return;
        UpdateCode(false);
        DisableProperty();
    });
    for (QRadioButton* o : {optGet, optSet})
        connect(o, &QRadioButton::clicked, this, [this] {
            if (!bBusy) UpdateCode(false);
        });
    // itemChanged also fires while UpdateCode gives new items their flags and check state; the
    // handler relies on bBusy to ignore those.
    connect(lstParameters, &QListWidget::itemChanged, this, &frmObjectBrowser::lstParameters_ItemCheck);
    connect(butInsert, &QPushButton::clicked, this, &frmObjectBrowser::butInsert_Click);
    connect(butClose, &QPushButton::clicked, this, [this] { close(); });
}

// Covers a window that is destroyed without a close event. closeEvent clears m_linked, so the
// editor is not removed twice, and reCode still exists here because Qt deletes child widgets after
// this body has run.
frmObjectBrowser::~frmObjectBrowser() {
    if (m_linked) classSyntaxManager::Global().RemoveLinkedEditor(faceOf(reCode));
}

void frmObjectBrowser::Form_Load() { LoadSteps(); }

// Serves both the first load and Refresh, so its steps must bear repeating: m_linked keeps reCode
// from being linked twice, and PrepareForm is left out when the window is already visible.
// FillLibraries switches the hourglass off as its last step, which leaves only the failure path to
// do so here.
void frmObjectBrowser::LoadSteps() {
    theBrowser() = this;
    if (!isVisible()) VellumUtility::PrepareForm(this);
    try {
        quilltext::CQuilltextCtrl* txtCode = m_host ? m_host->CodeEditorControl() : nullptr;
        if (txtCode) reCode->UseSpansFrom(txtCode);
        if (!m_linked) {
            classSyntaxManager::Global().AddLinkedEditor(faceOf(reCode));
            m_linked = true;
        }
        reCode->setText(QString());
        reCode->setLockColor(kButtonFace);
        VellumUtility::HourglassOn();
        // Lets pending paint events through before the catalogue is built, which would otherwise
        // hold them up.
        QApplication::processEvents();
        // The flag is set only after ReadLibs has returned. If it throws, the flag stays false and
        // the next load tries again.
        if (!bLibrariesRead()) {
            show();
            frmFetchingInfo::ReadLibs(this);
            bLibrariesRead() = true;
        }
        FillLibraries(QString());
    } catch (...) {
        // The window stays as far as it got; the next load walks the registry again.
        VellumUtility::HourglassOff();
    }
}

void frmObjectBrowser::closeEvent(QCloseEvent* event) {
    if (m_linked) {
        classSyntaxManager::Global().RemoveLinkedEditor(faceOf(reCode));
        m_linked = false;
    }
    Form::closeEvent(event);
}

// Rebuilds the box as the recent libraries, a dividing line and the full list by name, then
// selects sSelect, or nothing when it is empty. Recent entries whose ID is no longer in the
// catalogue are dropped from the stored string as well.
void frmObjectBrowser::FillLibraries(const QString& sSelect) {
    cmbLibraries->clear();
    bBusy = true;
    const classLibraries& catalogue = classLibraries::Global();
    struct Entry {
        QString name;
        int position;
    };
    std::vector<Entry> entries;
    // The catalogue counts from 1, and the position travels with the name as item data because
    // sorting breaks the link between row and position. With "Beta" at 1 and "alpha" at 2, the box
    // shows alpha with data 2, then Beta with data 1.
    for (int i = 1; i <= catalogue.Count(); ++i) entries.push_back({catalogue.Item(i)->Name(), i});
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.name.compare(b.name, Qt::CaseInsensitive) < 0; });
    for (const Entry& e : entries) cmbLibraries->addItem(e.name, e.position);
    // The recently chosen libraries, by the ID they had; one that went with a new walk goes.
    QStringList kept;
    std::vector<Entry> recent;
    for (const QString& entry : recentEntries()) {
        // The ID is whatever follows the tab. PositionOf gives 0 for an ID that is not in the
        // catalogue, which cannot be confused with a real position.
        const int position = catalogue.PositionOf(entry.section(QLatin1Char('\t'), 1));
        if (position == 0) continue;
        kept << entry;
        recent.push_back({catalogue.Item(position)->Name(), position});
    }
    sRecentLibraries() = kept.join(QChar(0));
    if (!recent.empty()) {
        // Inserting at row 0 turns the order round: the line goes in first and is pushed down by
        // the names. Stored entries A and B give B, A, line, full list.
        cmbLibraries->insertItem(0, kSeparator, 0);
        for (const Entry& e : recent) cmbLibraries->insertItem(0, e.name, e.position);
    }
    // findText returns the first match, so a library that is also among the recent ones is
    // selected in the upper part.
    cmbLibraries->setCurrentIndex(sSelect.isEmpty() ? -1 : cmbLibraries->findText(sSelect, Qt::MatchExactly | Qt::MatchCaseSensitive));
    bBusy = false;
    VellumUtility::HourglassOff();
}

// Remembers the chosen library among the recent ones, makes it current and shows its types. The
// dividing line and an empty selection are ignored.
void frmObjectBrowser::cmbLibraries_Click() {
    const QString chosen = cmbLibraries->currentText();
    if (bBusy || chosen == kSeparator || cmbLibraries->currentIndex() < 0) return;
    const classLibraries& catalogue = classLibraries::Global();
    const QStringList recent = recentEntries();
    const bool listed = std::any_of(recent.begin(), recent.end(),
                                    [&](const QString& e) { return e.section(QLatin1Char('\t'), 0, 0) == chosen; });
    // Once ten entries are stored, further choices are not added; room comes only when
    // FillLibraries drops an entry that has left the catalogue.
    if (recent.size() < kMaxRecent && !listed) {
        if (const std::shared_ptr<classLibrary> lib = catalogue.Item(cmbLibraries->currentData().toInt())) {
            sRecentLibraries() = VellumUtility::AppendField(sRecentLibraries(), chosen + QLatin1Char('\t') + lib->ID(), QString(QChar(0)));
            FillLibraries(chosen);
        }
    }
    // The item data is read again here because FillLibraries may just have rebuilt the box.
    // ClearAll then removes the types and tag of the previous library before the test for null, so
    // a failed lookup leaves empty lists.
    objCurrentLibrary = catalogue.Item(cmbLibraries->currentData().toInt());
    ClearAll();
    if (!objCurrentLibrary) return;
    ShowClasses(*objCurrentLibrary);
    StatusBar1->Panels(QStringLiteral("library"))
        ->setText(objCurrentLibrary->objInfo->File() + QStringLiteral(" (") + objCurrentLibrary->Version() +
                  QLatin1Char(')'));
}

// Lists the types of the library. The tag of a row holds searchData, which ChooseType later passes
// on to read the members and the description of that type.
void frmObjectBrowser::ShowClasses(const classLibrary& objLib) {
    lvwMembers->Clear();
    const std::vector<typelib::TypeEntry> types = objLib.objInfo->Types(239, true);
    lvwClasses->Clear();
    // Declared outside the loop on purpose: an entry with searchType 128 keeps the icon of the row
    // before it. A 4 followed by a 128 gives "enum" twice.
    QString icon;
    int n = 0;
    for (const typelib::TypeEntry& t : types) {
        switch (t.searchType) {
            case 1: case 3: icon = QStringLiteral("class"); break;
            case 4: icon = QStringLiteral("enum"); break;
            case 32: icon = QStringLiteral("type"); break;
            case 128: break;  // the icon of the type before it
            default: icon.clear(); break;
        }
        commoncontrols::ListItem* item = lvwClasses->Add(0, QStringLiteral("t%1").arg(++n), t.name, icon);
        item->setTag(t.searchData);
    }
}

void frmObjectBrowser::lvwClasses_ItemClick(commoncontrols::ListItem&) { ChooseType(); }

// Shows the members and the description of the selected type. The work is split into steps that
// share only members and description; both are declared outside and start empty, so a later step
// finds an empty list or no description when an earlier one did not fill them.
void frmObjectBrowser::ChooseType() {
    using platform::tryStep;
    if (!objCurrentLibrary) return;
    typelib::ITypeLibReader& info = *objCurrentLibrary->objInfo;
    commoncontrols::ListItem* type = lvwClasses->SelectedItem();
    tryStep([&] {
        ClearMembers();
        // There is nothing to call until a member is chosen. UpdateCode enables the controls
        // again.
        DisableCallMember();
    });
    std::vector<typelib::MemberEntry> members;
    tryStep([&] {
        if (!type) return;
        // The filter belongs to the reader and has to be set before Members is called.
        info.SetMemberFilter(129, 256);
        members = info.Members(type->Tag().toInt(), true);
    });
    tryStep([&] {
        lvwMembers->Clear();
        int n = 0;
        for (const typelib::MemberEntry& m : members) {
            // Entries without an invoke kind and event functions are left out. The counter behind
            // the keys moves only for rows that are added, so the keys run m1, m2, m3 without
            // gaps.
            if (m.invokeKinds == 0 || m.invokeKinds == typelib::INVOKE_EVENTFUNC) continue;
            QString icon;
            switch (m.invokeKinds) {
                case 1: icon = QStringLiteral("method"); break;
                case 2: case 4: case 6: case 8: case 10: case 12: case 14: icon = QStringLiteral("property"); break;
                case 32: case 38: icon = QStringLiteral("const"); break;
                default: break;
            }
            commoncontrols::ListItem* item = lvwMembers->Add(0, QStringLiteral("m%1").arg(++n), m.name, icon);
            // UpdateCode reads the invoke kinds back from this tag to look up the definition and
            // to choose between Get and Set.
            item->setTag(m.invokeKinds);
            // Hidden members stay selectable and are only drawn in the shadow colour.
            if (m.hidden) item->setForeColor(kButtonShadow);
        }
    });
    // Switched off for all kinds of type first; the coclass branch below is the one place that
    // switches it on again.
    tryStep([&] { optCreateObject->setEnabled(false); });
    std::optional<typelib::TypeDescription> description;
    tryStep([&] {
        if (!type) return;
        description = info.TypeInfo(GetTypeInfoNumber(type->Tag().toInt()));
        rtDescription->setText(QString());
        reCode->setText(QString());
    });
    tryStep([&] {
        if (!description) return;
        const QString& name = description->name;
        switch (description->kind) {
            case typelib::TKIND_ENUM: rtVBCode->setText(QStringLiteral("Enum ") + name); break;
            case typelib::TKIND_RECORD: rtVBCode->setText(QStringLiteral("Type ") + name); break;
            case typelib::TKIND_MODULE: rtVBCode->setText(QStringLiteral("Module ") + name); break;
            case typelib::TKIND_INTERFACE: rtVBCode->setText(QStringLiteral("Interface ") + name); break;
            case typelib::TKIND_DISPATCH: rtVBCode->setText(QStringLiteral("Class ") + name); break;
            // A coclass can be created, so this branch offers a tag before a member is chosen.
            // BuildTag is told to create, because the radio button is ticked only afterwards.
            case typelib::TKIND_COCLASS: {
                bBusy = true;
                rtVBCode->setText(QStringLiteral("Class ") + name);
                const QString tag = BuildTag(MemberDefinition{}, true);
                rtDescription->setText(tag);
                reCode->setText(FormatCode(tag));
                optCreateObject->setEnabled(true);
                optCreateObject->setChecked(true);
                bBusy = false;
                break;
            }
            default: rtVBCode->setText(QString()); break;
        }
    });
    tryStep([&] {
        // Added after the switch so that the help text follows whatever heading was written; for a
        // kind without a heading it stands alone.
        if (description) rtVBCode->setText(rtVBCode->Text() + QStringLiteral("\r\n  ") + description->helpString);
    });
}

// Reads the selected member's definition, sets the controls to what that member allows and
// rebuilds the tag. With bParameters false the parameter list and its ticks stay as they are and
// go into the new tag.
void frmObjectBrowser::UpdateCode(bool bParameters) {
    try {
        if (!objCurrentLibrary) return;
        // With only a class selected this is how an edited object name reaches the tag: ChooseType
        // runs again and rebuilds the creation tag. The missing member then ends the update at the
        // throw below.
        if (!lvwMembers->SelectedItem() || lvwMembers->Count() == 0) ChooseType();
        commoncontrols::ListItem* type = lvwClasses->SelectedItem();
        commoncontrols::ListItem* member = lvwMembers->SelectedItem();
        if (!type || !member) throw platform::Error(platform::err::ObjectNotSet, QStringLiteral("frmObjectBrowser.UpdateCode"),
                                                    QStringLiteral("No member is selected"));
        MemberDefinition record;
        const int invokeKinds = member->Tag().toInt();
        // Does two things at once: the return value is the declaration for display, and record is
        // filled with the parts that the rest of this method works from.
        rtVBCode->setText(GetMemberDefinition(*objCurrentLibrary->objInfo, type->Tag().toInt(), record, invokeKinds, -1,
                                              member->Text()));
        // From here on the changes to the parameter items must not reach lstParameters_ItemCheck,
        // which would build a tag from the previous CurrentMember.
        bBusy = true;
        if (bParameters) {
            lstParameters->clear();
            for (const MemberParameter& p : record.aParameters) {
                // Passing the list as parent adds the item and gives the list ownership. Required
                // parameters start ticked and optional ones unticked, so the first tag holds just
                // what the call needs.
                auto* item = new QListWidgetItem(p.sName, lstParameters);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(p.bOptional ? Qt::Unchecked : Qt::Checked);
            }
        }
        if (lvwMembers->Count() > 0) optCallMember->setEnabled(true);
        if (record.lKind == 1) {
            if (optCreateObject->isChecked())
                DisableProperty();
            else
                EnableProperty(invokeKinds);
        } else {
            DisableProperty();
        }
        // A member that returns nothing has no value to store, so the variable name and its Global
        // box are disabled together.
        if (!record.sReturnType.isEmpty()) {
            VellumUtility::EnableTextBox(txtReturnVarname);
            chkReturnVariableGlobal->setEnabled(true);
        } else {
            VellumUtility::DisableTextBox(txtReturnVarname);
            chkReturnVariableGlobal->setEnabled(false);
        }
        if (record.bConstant || record.bRecordField) {
            DisableCallMember();
        } else {
            const QString tag = BuildTag(record, false);
            rtDescription->setText(tag);
            reCode->setText(FormatCode(tag));
        }
        // Kept for lstParameters_ItemCheck, which can then rebuild the tag without reading the
        // type library again.
        CurrentMember = record;
        txtReturn->setText(record.sReturnType);
        bBusy = false;
    } catch (const std::exception&) {
        bBusy = false;
    }
}

// The kinds are added up as bits: 2 allows Get, 4 and 8 allow Set. A value of 6 is 2 + 4, so both
// buttons are enabled. The value field follows the Set button.
void frmObjectBrowser::EnableProperty(int eInvokeKinds) {
    bBusy = true;
    switch (eInvokeKinds) {
        case 2: optGet->setEnabled(true); optSet->setEnabled(false); break;
        case 4: case 8: optSet->setEnabled(true); optGet->setEnabled(false); break;
        case 6: case 10: case 14: optGet->setEnabled(true); optSet->setEnabled(true); break;
        case 12: optSet->setEnabled(true); break;
        default: break;
    }
    if (optSet->isEnabled()) txtPropertyValue->setEnabled(true);
    bBusy = false;
}

void frmObjectBrowser::DisableProperty() {
    optSet->setEnabled(false);
    optGet->setEnabled(false);
    txtPropertyValue->setEnabled(false);
}

void frmObjectBrowser::DisableCallMember() {
    optCallMember->setEnabled(false);
    optGet->setEnabled(false);
    optSet->setEnabled(false);
    txtPropertyValue->setEnabled(false);
    txtReturnVarname->setEnabled(false);
    chkReturnVariableGlobal->setEnabled(false);
}

// Empties rtDescription together with the visible fields, so Insert cannot pick up a tag that
// belongs to an earlier choice.
void frmObjectBrowser::ClearMembers() {
    lvwMembers->Clear();
    lstParameters->clear();
    rtDescription->setText(QString());
    reCode->setText(QString());
    rtVBCode->setText(QString());
    txtReturn->setText(QString());
}

void frmObjectBrowser::ClearAll() {
    lvwClasses->Clear();
    ClearMembers();
}

// Collects the state of the controls and leaves the writing of the tag to BuildObjectTag.
// bForceCreate overrides the radio button for the case where a class is chosen but Create is not
// ticked yet.
QString frmObjectBrowser::BuildTag(const MemberDefinition& member, bool bForceCreate) const {
    ObjectTagChoices c;
    // The project's own delimiters, so that the tag is a tag in this project.
    if (const auto& project = GlobalRoutines::objProject()) {
        // An empty delimiter in the project leaves the one that ObjectTagChoices starts with.
        if (!project->TagStart().isEmpty()) c.tagStart = project->TagStart();
        if (!project->TagEnd().isEmpty()) c.tagEnd = project->TagEnd();
    }
    c.createObject = bForceCreate || optCreateObject->isChecked();
    c.setProperty = optSet->isChecked();
    c.objectName = txtObjectName->text();
    c.objectGlobal = chkObjectGlobal->isChecked();
    if (objCurrentLibrary) c.libraryName = objCurrentLibrary->objInfo->Name();
    if (commoncontrols::ListItem* type = lvwClasses->SelectedItem()) c.typeName = type->Text();
    c.propertyValue = txtPropertyValue->text();
    c.returnVarname = txtReturnVarname->text();
    c.returnGlobal = chkReturnVariableGlobal->isChecked();
    // Bounded by both counts, so a list that is shorter than the member's parameter count is not
    // read past its end.
    for (int i = 0; i < member.lParameterCount && i < lstParameters->count(); ++i)
        if (lstParameters->item(i)->checkState() == Qt::Checked) c.checkedParameters << lstParameters->item(i)->text();
    return BuildObjectTag(member, c);
}

QString frmObjectBrowser::FormatCode(const QString& sCode) const {
    // Wraps to the width that reCode can show at present. The namespace is spelled out because the
    // member of the same name hides the free function.
    return codewizards::FormatCode(sCode, reCode->GetNumVisibleChars());
}

void frmObjectBrowser::lstParameters_ItemCheck(QListWidgetItem*) {
    if (bBusy) return;
    const QString tag = BuildTag(CurrentMember, false);
    rtDescription->setText(tag);
    reCode->setText(FormatCode(tag));
}

// Clearing the flag makes LoadSteps build the catalogue again. The current library is released
// first, so clicks cannot work on an entry of the old catalogue; the recent list stays and is
// checked against the new one.
void frmObjectBrowser::butRefresh_Click() {
    bLibrariesRead() = false;
    cmbLibraries->clear();
    ClearAll();
    objCurrentLibrary.reset();
    LoadSteps();
}

// Inserts the unwrapped tag, so the line breaks added for display do not get into the user's code.
// The menu hook, when there is one, and the host can each refuse, and then the editor is left
// untouched.
void frmObjectBrowser::butInsert_Click() {
    const QString tag = rtDescription->Text();
    if (tag.isEmpty()) {
        platform::ui::MsgBox(QStringLiteral("There is no code to insert."), platform::ui::mb::Information,
                             platform::ui::ProductTitle());
        return;
    }
    if (m_menuEnabled && !m_menuEnabled(QStringLiteral("mnuWizardObjectBrowser"))) return;
    if (!m_host || !m_host->UseSelectedObject(1)) return;
    quilltext::CQuilltextCtrl* txtCode = m_host->CodeEditorControl();
    if (!txtCode) return;
    txtCode->setFocus();
    txtCode->setSelText(tag);
    // The browser is the active window during the click, so the main window is activated and the
    // editor focused once more, which lets the user type on behind the tag.
    if (QWidget* main = m_host->HostWindow()) main->activateWindow();
    if (txtCode->isVisible()) txtCode->setFocus();
}

}  // namespace codewizards
