/*
 * Builds the page editor's window and turns clicks, choices and label edits into calls on the
 * wizard control, which it fetches anew through a signal whenever a step needs it. m_editedPage
 * holds the key the steps work on; toolbar and list clicks change it, and RefreshEditor then
 * brings the controls in line with that page. Two flags keep changes made by code apart from the
 * user's: m_filling mutes the list's change signal, and m_ready holds back showing the page again
 * while the check boxes are being set. The slots call the wizard inside guarded, so a failure ends
 * in a message box.
 */
#include "wizardframe/frmWizardControl.h"

#include "platform/commoncontrols/ImageList.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Twips.h"
#include "wizardframe/DropDownCombo.h"
#include "wizardframe/Wizard.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>

namespace wizardframe {

using platform::ui::Twips;

namespace {

// Has the same text as classPage::kNoImage; cmbImages_Click hands the entry's text to the wizard
// as it stands.
const QString kNone = QStringLiteral("(none)");

// One half of an etched separator, one pixel high. At 15 twips per pixel the dark line at 3045
// falls on pixel 203 and the white one at 3060 on pixel 204, so the two touch. The background fill
// is what makes the line visible, since the frame has no border style of its own.
QFrame* etchedLine(QWidget* parent, const char* name, bool shadow, int y) {
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, shadow ? p.color(QPalette::Dark) : QColor(Qt::white));
    line->setPalette(p);
    line->setGeometry(Twips::toPxX(30, line), Twips::toPxY(y, line), Twips::toPxX(5880 - 30, line), 1);
    return line;
}

}  // namespace

frmWizardControl::frmWizardControl(QWidget* parent) : Form(parent) {
    setObjectName(QStringLiteral("frmWizardControl"));
    setWindowTitle(QStringLiteral("Wizard Control"));
    // CustomizeWindowHint drops the default title bar buttons and only the title is asked for
    // again, so the window has no close button of its own.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(Twips::toPxX(5925, this), Twips::toPxY(3570, this));
    move(Twips::toPxX(4230, this), Twips::toPxY(3495, this));

    ImageList1 = new commoncontrols::ImageList(this);
    ImageList1->setObjectName(QStringLiteral("ImageList1"));
    const struct {
        const char* key;
        QStyle::StandardPixmap picture;
    } images[] = {
        {"previous", QStyle::SP_ArrowBack}, {"finish", QStyle::SP_DialogApplyButton}, {"new", QStyle::SP_FileIcon},
        {"up", QStyle::SP_ArrowUp},         {"down", QStyle::SP_ArrowDown},           {"next", QStyle::SP_ArrowForward},
        {"delete", QStyle::SP_TrashIcon},
    };
    // The pictures must be in the list before the toolbar is built, because addButton fetches them
    // by key.
    for (const auto& image : images)
        ImageList1->Add(QString::fromLatin1(image.key), style()->standardIcon(image.picture).pixmap(16, 16));

    tlbMain = new QToolBar(this);
    tlbMain->setObjectName(QStringLiteral("tlbMain"));
    tlbMain->setIconSize(QSize(16, 16));
    Twips::setGeometryTwips(tlbMain, 0, 0, 5925, 330);
    // The one key serves as picture key, caption, object name and the argument of
    // tlbMain_ButtonClick, so it has to match both the images table and the comparisons there. The
    // connected lambda holds its own copy, as it outlives this constructor.
    const auto addButton = [this](const char* key) {
        const QString k = QString::fromLatin1(key);
        QAction* a = tlbMain->addAction(QIcon(ImageList1->Picture(k)), k);
        a->setObjectName(k);
        connect(a, &QAction::triggered, this, [this, k] { tlbMain_ButtonClick(k); });
    };
    addButton("new");
    addButton("delete");
    tlbMain->addSeparator();
    addButton("previous");
    addButton("next");
    tlbMain->addSeparator();
    addButton("up");
    addButton("down");

    lvwPages = new QTreeWidget(this);
    lvwPages->setObjectName(QStringLiteral("lvwPages"));
    Twips::setGeometryTwips(lvwPages, 45, 345, 3375, 2610);
    lvwPages->setColumnCount(2);
    lvwPages->setHeaderLabels({QStringLiteral("Key"), QStringLiteral("Description")});
    lvwPages->setRootIsDecorated(false);
    lvwPages->setIconSize(QSize(16, 16));
    // A label opens for editing on a click on the already selected item or on the edit key; the
    // items must also carry ItemIsEditable.
    lvwPages->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    connect(lvwPages, &QTreeWidget::itemClicked, this, &frmWizardControl::lvwPages_ItemClick);
    // itemChanged also fires for changes made from code, such as a new icon, which is why the slot
    // tests m_filling.
    connect(lvwPages, &QTreeWidget::itemChanged, this, &frmWizardControl::lvwPages_AfterLabelEdit);

    chkEnableFinish = new QCheckBox(QStringLiteral("Enable Finish button"), this);
    chkEnableFinish->setObjectName(QStringLiteral("chkEnableFinish"));
    Twips::setGeometryTwips(chkEnableFinish, 3495, 390, 1995, 225);
    // toggled fires on setChecked from code as well when the state changes, so RefreshEditor
    // clears m_ready before it sets the boxes.
    connect(chkEnableFinish, &QCheckBox::toggled, this, &frmWizardControl::chkEnableFinish_Click);

    chkDisableNext = new QCheckBox(QStringLiteral("Disable Next on first show"), this);
    chkDisableNext->setObjectName(QStringLiteral("chkDisableNext"));
    Twips::setGeometryTwips(chkDisableNext, 3495, 690, 2235, 285);
    connect(chkDisableNext, &QCheckBox::toggled, this, &frmWizardControl::chkDisableNext_Click);

    Label1 = new QLabel(QStringLiteral("Image"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(Twips::toPxX(3495, this), Twips::toPxY(1260, this));

    cmbImages = new DropDownCombo(this);
    cmbImages->setObjectName(QStringLiteral("cmbImages"));
    Twips::setGeometryTwips(cmbImages, 3495, 1500, 2325, 315);
    cmbImages->addItem(kNone);
    // Stays disabled until cmbImageList_Click finds an image list chosen.
    cmbImages->setEnabled(false);
    connect(cmbImages, &QComboBox::activated, this, &frmWizardControl::cmbImages_Click);
    connect(cmbImages, &DropDownCombo::DropDown, this, &frmWizardControl::cmbImages_DropDown);

    Line1 = etchedLine(this, "Line1", true, 3045);
    Line2 = etchedLine(this, "Line2", false, 3060);

    Label2 = new QLabel(QStringLiteral("ImageList"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->move(Twips::toPxX(75, this), Twips::toPxY(3225, this));

    cmbImageList = new DropDownCombo(this);
    cmbImageList->setObjectName(QStringLiteral("cmbImageList"));
    Twips::setGeometryTwips(cmbImageList, 885, 3165, 2085, 315);
    cmbImageList->addItem(kNone);
    // activated is emitted for the user's choice only, so LoadImageListChoice has to call the slot
    // itself.
    connect(cmbImageList, &QComboBox::activated, this, &frmWizardControl::cmbImageList_Click);
    connect(cmbImageList, &DropDownCombo::DropDown, this, &frmWizardControl::cmbImageList_DropDown);
}

Wizard* frmWizardControl::wizard() {
    Wizard* w = nullptr;
    // The receiver fills w through the reference, so it must be connected directly and answer
    // before emit returns. With no receiver w stays null and the error below is raised.
    emit GetWizard(w);
    if (!w)
        throw platform::Error(platform::err::ObjectNotSet, QStringLiteral("frmWizardControl"),
                              QStringLiteral("Object variable or With block variable not set"));
    return w;
}

// The rest of the step is skipped once something raises, but code after the call to guarded still
// runs. Exceptions are stopped here because Qt does not support one passing out of a slot into its
// event loop.
void frmWizardControl::guarded(const std::function<void()>& step) {
    try {
        step();
    } catch (...) {
        const platform::Error e = platform::errorFromException(std::current_exception(), QStringLiteral("Wizard"));
        platform::ui::MsgBox(e.description(), platform::ui::mb::Exclamation, QStringLiteral("Wizard"));
    }
}

void frmWizardControl::Init(const QString& sCurrentPage, QWidget* /*frmOwner*/) {
    m_editedPage = sCurrentPage;
    // Until the first RefreshEditor has run, a changed flag is stored on the page without the page
    // being shown again.
    m_ready = false;
    show();
}

void frmWizardControl::Form_Load() {
    guarded([&] {
        FillPageList();
        // Comes before the image keys are read, because it can pass the chosen list to the wizard
        // through SetImageList.
        LoadImageListChoice();
        if (!wizard()->ImageList().isEmpty()) {
            FillImageChoice();
        } else {
            cmbImages->clear();
            cmbImages->addItem(kNone);
        }
    });
}

// Compares the key stored under UserRole, since the visible label is the page name and can be
// edited. The result is null for a key that is not listed, and the callers test for that.
QTreeWidgetItem* frmWizardControl::itemOf(const QString& key) const {
    for (int i = 0; i < lvwPages->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvwPages->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toString() == key) return item;
    }
    return nullptr;
}

void frmWizardControl::setItemIcon(QTreeWidgetItem* item, const QString& listImage) {
    // The former value is put back rather than false, so that a call from within FillPageList does
    // not end its filling early.
    const bool filling = m_filling;
    m_filling = true;
    item->setIcon(0, listImage.isEmpty() ? QIcon() : QIcon(ImageList1->Picture(listImage)));
    m_filling = filling;
}

void frmWizardControl::RefreshEditor() {
    guarded([&] {
        // Setting the check boxes below runs their slots, which write the same flags back to the
        // edited page; with m_ready false they do not show the current page again.
        m_ready = false;
        Wizard* w = wizard();
        if (QTreeWidgetItem* item = itemOf(m_editedPage)) lvwPages->setCurrentItem(item);
        chkEnableFinish->setChecked(w->GetPageEnableFinish(m_editedPage));
        chkDisableNext->setChecked(w->GetPageDisableNext(m_editedPage));
        if (!w->ImageList().isEmpty()) cmbImages->setText(w->GetPageImageChoice(m_editedPage));
        else {
            cmbImages->clear();
            cmbImages->addItem(kNone);
        }
    });
    // Stands outside the guarded step so that the user's next change takes full effect even after
    // a failed refresh.
    m_ready = true;
}

void frmWizardControl::FillPageList() {
    const classPageCollection& pages = wizard()->navigation().Pages();
    m_filling = true;
    lvwPages->clear();
    // The first page is listed ahead of the others and skipped in the loop, so it does not appear
    // twice.
    const QString first = pages.GetFirstPage();
    const auto makeItem = [&](const classPage& page) {
        auto* item = new QTreeWidgetItem(QStringList{page.Name(), page.Key()});
        item->setData(0, Qt::UserRole, page.Key());
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        setItemIcon(item, page.GetListImage());
        return item;
    };
    if (const classPage* p = pages.find(first)) lvwPages->addTopLevelItem(makeItem(*p));
    for (const auto& page : pages.GetPages()) {
        if (page->Key() == first) continue;
        // Append unless a listed page has an equal or higher order. Pages created with orders 1,
        // 3, 2 show it: the second is appended, then the third finds order 3 at index 1 and goes
        // in there, giving 1, 2, 3.
        int at = lvwPages->topLevelItemCount();
        for (int i = 0; i < lvwPages->topLevelItemCount(); ++i) {
            const QString listed = lvwPages->topLevelItem(i)->data(0, Qt::UserRole).toString();
            if (pages.GetPageOrder(listed) >= page->Order()) {
                at = i;
                break;
            }
        }
        lvwPages->insertTopLevelItem(at, makeItem(*page));
    }
    m_filling = false;
}

void frmWizardControl::FillImageListChoice() {
    // Kept before clear() empties the box; if the host no longer has a list of that name, the
    // choice falls back to "(none)".
    const QString remembered = cmbImageList->currentText();
    cmbImageList->clear();
    cmbImageList->addItem(kNone);
    cmbImageList->addItems(wizard()->hostImageLists());
    if (!cmbImageList->setText(remembered)) cmbImageList->setText(kNone);
}

void frmWizardControl::LoadImageListChoice() {
    Wizard* w = wizard();
    FillImageListChoice();
    // A list name the wizard still holds but the host does not offer ends as "(none)" too.
    if (!cmbImageList->setText(w->ImageList().isEmpty() ? kNone : w->ImageList())) cmbImageList->setText(kNone);
    // Choosing the entry from code acts as the user's choice of it.
    cmbImageList_Click();
    w->Notify();
}

void frmWizardControl::FillImageChoice() {
    cmbImages->clear();
    cmbImages->addItem(kNone);
    cmbImages->addItems(wizard()->imageKeys());
}

void frmWizardControl::tlbMain_ButtonClick(const QString& key) {
    guarded([&] {
        Wizard* w = wizard();
        // Each command returns the key of the page to edit from now on. If it raises, the
        // assignment does not happen and the former page stays the edited one.
        if (key == QLatin1String("new")) m_editedPage = w->AddNewPage();
        else if (key == QLatin1String("delete")) m_editedPage = w->DeleteCurrentPage();
        else if (key == QLatin1String("previous")) m_editedPage = w->ShowPrevious();
        else if (key == QLatin1String("next")) m_editedPage = w->ShowNext();
        else if (key == QLatin1String("up")) m_editedPage = w->MovePageUp();
        else if (key == QLatin1String("down")) m_editedPage = w->MovePageDown();
        if (key == QLatin1String("new")) {
            // The new page goes last in the list under the number it was named with.
            auto* item = new QTreeWidgetItem(
                QStringList{QStringLiteral("Page") + QString::number(w->navigation().Pages().Count()), m_editedPage});
            item->setData(0, Qt::UserRole, m_editedPage);
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            m_filling = true;
            lvwPages->addTopLevelItem(item);
            m_filling = false;
        }
    });
    // Runs after a failure too, which brings the check boxes and the selection back to the page
    // that is still edited.
    RefreshEditor();
}

void frmWizardControl::lvwPages_ItemClick(QTreeWidgetItem* item) {
    if (!item) return;
    // Set before the page is shown, so the refresh below works on the clicked page.
    m_editedPage = item->data(0, Qt::UserRole).toString();
    guarded([&] { wizard()->ShowPage(m_editedPage, false); });
    RefreshEditor();
}

void frmWizardControl::lvwPages_AfterLabelEdit(QTreeWidgetItem* item, int column) {
    // Lets through only a change of the name in column 0 by the user: fills and icon changes come
    // with m_filling set, and column 1 holds the key.
    if (m_filling || column != 0 || !item) return;
    guarded([&] { wizard()->EditPageName(m_editedPage, item->text(0)); });
}

void frmWizardControl::chkEnableFinish_Click(bool checked) {
    guarded([&] {
        Wizard* w = wizard();
        w->EditPageEnableFinish(m_editedPage, checked);
        // Follows the rule of classPage::GetListImage, so the icon is right without filling the
        // list again.
        if (QTreeWidgetItem* item = itemOf(m_editedPage)) setItemIcon(item, checked ? QStringLiteral("finish") : QString());
        // Showing the current page again makes the new flag act on the wizard's buttons at once.
        if (m_ready) w->ShowPage(w->CurrentPage());
    });
}

void frmWizardControl::chkDisableNext_Click(bool checked) {
    guarded([&] {
        Wizard* w = wizard();
        w->EditPageDisableNext(m_editedPage, checked);
        if (m_ready) w->ShowPage(w->CurrentPage());
    });
}

void frmWizardControl::cmbImages_Click(int index) {
    guarded([&] {
        Wizard* w = wizard();
        // The slot gets an index, but the wizard takes the image key, which is the entry's text.
        w->EditPageImage(m_editedPage, cmbImages->itemText(index));
        if (m_ready) w->ShowPage(w->CurrentPage());
    });
}

void frmWizardControl::cmbImages_DropDown() {
    const QString list = cmbImageList->currentText();
    // The keys are read at each opening, so images added to the list since then appear; with no
    // image list chosen there is nothing to offer and the box is emptied.
    if (list != kNone && !list.isEmpty()) guarded([&] { FillImageChoice(); });
    else cmbImages->clear();
}

void frmWizardControl::cmbImageList_DropDown() {
    // Filled again at each opening, so image lists the host window has gained or lost are taken
    // into account.
    guarded([&] { FillImageListChoice(); });
}

void frmWizardControl::cmbImageList_Click() {
    const QString text = cmbImageList->currentText();
    if (text != kNone) {
        // Enabled before the wizard gets the list, so the box stays usable even if SetImageList
        // raises and guarded shows the message.
        cmbImages->setEnabled(true);
        guarded([&] { wizard()->SetImageList(text); });
    } else {
        cmbImages->setEnabled(false);
    }
}

}  // namespace wizardframe
