/*
 * Lets the user pick one of seven form elements, fill in its settings and get back its code as
 * text. The picked number, m_elementType, steers everything: it chooses the page that Next opens,
 * the look of the page shared by radio button and checkbox, and the maker function called at
 * Finish. The constructor builds the pages first and then connects the fields to their live
 * samples and the wizard's buttons to their handlers. GetFormElement runs the dialog modally and
 * returns the text that Finish stored.
 */
#include "codewizards/frmWizardFormElements.h"

#include "mainwindow/TransPicOCX.h"
#include "platform/commoncontrols/UpDown.h"
#include "platform/grid/SpreadGrid.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/modShared.h"

#include <QGroupBox>
#include <QPainter>

namespace codewizards {

namespace fe = FormElementCode;

namespace {

// Left edges, in twips, of two columns of captions and fields. field and alignList work out the
// caption's edge from the field's, so a new field should start at kField1 or kField2.
constexpr int kLabel1 = 240, kField1 = 1400, kLabel2 = 3900, kField2 = 5000;
// Top of a line of the form: lines are 400 twips apart, so row(0) is 1300 and row(4) is 2900.
int row(int i) { return 1300 + 400 * i; }

const QStringList& alignments() {
    static const QStringList values = {"TOP",   "MIDDLE", "BOTTOM",    "RIGHT",    "LEFT",
                                       "TEXTTOP", "BASE", "ABSMIDDLE", "ABSBOTTOM"};
    return values;
}

// The picture of one kind of form element, drawn as the element looks in a page.
QImage elementPicture(int kind) {
    // kind must be 0 to 6, because it indexes names below; the switch alone would accept other
    // numbers through its default. The drawing stays left of x = 70, where the name begins.
    QImage img(160, 22, QImage::Format_RGB32);
    img.fill(QColor(0xC0, 0xC0, 0xC0));  // the mask colour
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    p.setFont(f);
    const QColor ink(30, 30, 30);
    // Draws the frame over the filled area. With a one-pixel pen drawRect reaches one pixel beyond
    // the rectangle's width and height, so {2, 4, 60, 14} has its frame at x 2 to 62 and y 4 to
    // 18.
    const auto box = [&](QRect r) {
        p.fillRect(r, Qt::white);
        p.setPen(QColor(110, 110, 110));
        p.drawRect(r);
    };
    static const char* const names[] = {"Text box", "Text area", "Hidden field", "Selection", "Button", "Radio button",
                                        "Check box"};
    switch (kind) {
    case 0: box({2, 4, 60, 14}); break;
    case 1: box({2, 1, 60, 19}); p.drawLine(10, 6, 50, 6); p.drawLine(10, 10, 44, 10); break;
    case 2: p.setPen(QPen(QColor(110, 110, 110), 1, Qt::DashLine)); p.drawRect(2, 4, 60, 14); break;
    // The grey part covers x 50 to 61 and y 5 to 17, which is just inside the frame that box has
    // drawn.
    case 3: box({2, 4, 60, 14}); p.fillRect(50, 5, 12, 13, QColor(200, 200, 200)); break;
    case 4: p.fillRect(4, 3, 56, 16, QColor(225, 225, 225)); p.setPen(QColor(90, 90, 90)); p.drawRect(4, 3, 56, 16); break;
    case 5: p.setBrush(Qt::white); p.setPen(QColor(90, 90, 90)); p.drawEllipse(6, 5, 12, 12); p.setBrush(ink); p.drawEllipse(10, 9, 4, 4); break;
    default: box({6, 5, 12, 12}); p.setPen(QPen(ink, 2)); p.drawLine(8, 11, 11, 14); p.drawLine(11, 14, 16, 7); break;
    }
    p.setPen(ink);
    p.drawText(QRect(70, 0, 90, 22), Qt::AlignVCenter | Qt::AlignLeft, QString::fromLatin1(names[kind]));
    return img;
}

// Gives "" for a list in which nothing was picked, so an alignment left alone reaches the maker
// functions as empty text.
QString checkedText(QComboBox* c) { return c->currentIndex() < 0 ? QString() : c->currentText(); }

}  // namespace

frmWizardFormElements::frmWizardFormElements()
    : CodeWizardWindow("frmWizardFormElements", QStringLiteral("Form Elements Wizard"), 193, 8400, 6600) {
    // build has to come first: it creates the controls whose pointers are used as senders and
    // receivers in the connections below.
    build();
    finishDesign(wizardframe::wzTop);
    connectPreviews();
    for (int i = 0; i < 7; ++i) connect(imgType[i], &TransPicOCX::Click, this, [this, i] { imgType_Click(i); });
    connect(Wizard1, &wizardframe::Wizard::NextClick, this, &frmWizardFormElements::Wizard1_NextClick);
    connect(Wizard1, &wizardframe::Wizard::PageShown, this, &frmWizardFormElements::Wizard1_PageShown);
    connect(Wizard1, &wizardframe::Wizard::FinishClick, this, &frmWizardFormElements::Wizard1_FinishClick);
    connect(Wizard1, &wizardframe::Wizard::CancelClick, this, [this] { unload(QDialog::Rejected); });
    // clicked fires for the user's clicks but not for setChecked, so the default choice made in
    // build doesn't touch the button's value text.
    for (int i = 0; i < 3; ++i) connect(optBType[i], &QRadioButton::clicked, this, [this, i] { optBType_Click(i); });
}

QLineEdit* frmWizardFormElements::field(const QString& caption, const char* name, int left, int top, int width) {
    // A left edge of kField1 puts the caption at kLabel1, and any other puts it at kLabel2. The
    // extra 30 twips lower the caption a little against the top of its box.
    label(caption, left == kField1 ? kLabel1 : kLabel2, top + 30, 1100);
    return place(new QLineEdit, name, left, top, width, 315);
}

// Call this after the box has its place and its starting text, since both are read here. The
// geometry is in pixels and is turned back into twips for place; right() is the last pixel inside
// the box, so + 1 gives the first one beside it.
commoncontrols::UpDown* frmWizardFormElements::upDown(QLineEdit* box, const char* name, int min, int max, int step) {
    const QRect g = box->geometry();
    auto* up = new commoncontrols::UpDown;
    up->setMin(min);
    up->setMax(max);
    up->setIncrement(step);
    const int left = platform::ui::Twips::fromPxX(g.right() + 1, box);
    const int top = platform::ui::Twips::fromPxY(g.top(), box);
    place(up, name, left, top, 300, 315);
    // The arrows step the number in the box; a number typed into the box is where they go on from.
    up->setValue(box->text().toInt());
    // Connected after setValue, so the starting value is not written back: an empty box counts as
    // 0 for the arrows but stays empty, and the setting stays unset.
    connect(up, &commoncontrols::UpDown::Change, box, [box](int v) { box->setText(QString::number(v)); });
    // textEdited fires for typing only, so text set by the arrows doesn't come back here. The
    // blocker stops the reverse path, in which the new value would rewrite the box while the user
    // types. Text that is no whole number, such as "5x", leaves the arrows at their last value.
    connect(box, &QLineEdit::textEdited, up, [up](const QString& text) {
        bool ok = false;
        const int v = text.toInt(&ok);
        if (!ok) return;
        const QSignalBlocker quiet(up);
        up->setValue(v);
    });
    return up;
}

QComboBox* frmWizardFormElements::alignList(const char* name, int left, int top) {
    label(QStringLiteral("Align"), left == kField1 ? kLabel1 : kLabel2, top + 30, 1100);
    auto* c = new QComboBox;
    c->setEditable(false);
    c->addItems(alignments());
    // addItems on an empty list selects the first entry, so the selection is cleared afterwards;
    // otherwise "TOP" would be chosen without the user's doing.
    c->setCurrentIndex(-1);
    return place(c, name, left, top, 1800, 315);
}

QCheckBox* frmWizardFormElements::check(const QString& caption, const char* name, int left, int top, int width) {
    return place(new QCheckBox(caption), name, left, top, width, 300);
}

// The page keys given here are the ones that Wizard1_NextClick and Wizard1_PageShown compare or
// return, so a renamed key must change there too. Starting texts are set before the matching
// upDown call, which takes its first value from the box.
void frmWizardFormElements::build() {
    beginPage({QStringLiteral("page1"), QStringLiteral("Introduction"), false, true, QStringLiteral("wiz")});
    heading(QStringLiteral("Form Elements Wizard"), 240, 900);
    label(QStringLiteral("This wizard helps you choose and configure form elements."), 240, 1300, 7800);
    label(QStringLiteral("Click the form element you like to include in your code"), 240, 1650, 7800);
    // The index is the element's number throughout: 0 text box, 1 text area, 2 hidden field, 3
    // selection, 4 button, 5 radio button, 6 checkbox. The pictures, the page table and the switch
    // at Finish must keep the same order.
    for (int i = 0; i < 7; ++i) {
        imgType[i] = place(new TransPicOCX, "imgType", 480, 2050 + 420 * i, 2400, 330, i);
        imgType[i]->setTransPicture(elementPicture(i));
        imgType[i]->setCursor(Qt::PointingHandCursor);
    }

    beginPage({QStringLiteral("page2"), QStringLiteral("Textbox"), true, true, QStringLiteral("wiz")});
    heading(QStringLiteral("Textbox"), 240, 900);
    txtTBName = field(QStringLiteral("Name"), "txtTBName", kField1, row(0));
    txtTBValue = field(QStringLiteral("Initial text"), "txtTBValue", kField1, row(1));
    cmbTBAlign = alignList("cmbTBAlign", kField1, row(2));
    txtTBMaxLength = field(QStringLiteral("Maxlength"), "txtTBMaxLength", kField1, row(3), 1500);
    udTBMaxLength = upDown(txtTBMaxLength, "udTBMaxLength", 0, 1000, 10);
    txtTBWidth = field(QStringLiteral("Width"), "txtTBWidth", kField1, row(4), 1500);
    txtTBWidth->setText(QStringLiteral("1"));
    upTBWidth = upDown(txtTBWidth, "upTBWidth", 0, 1000, 1);
    txtTBAccessKey = field(QStringLiteral("&Access key"), "txtTBAccessKey", kField1, row(5), 500);
    txtTBAccessKey->setMaxLength(1);
    txtTBTabIndex = field(QStringLiteral("Tab index"), "txtTBTabIndex", kField1, row(6), 1500);
    upTBTabIndex = upDown(txtTBTabIndex, "upTBTabIndex", 0, 100, 1);
    txtTBTitle = field(QStringLiteral("Title"), "txtTBTitle", kField2, row(0), 2400);
    txtTBId = field(QStringLiteral("Id"), "txtTBId", kField2, row(1), 2400);
    chkTBNoTab = check(QStringLiteral("N&otab"), "chkTBNoTab", kLabel2, row(2));
    chkTBPassword = check(QStringLiteral("&Password"), "chkTBPassword", kField2 + 600, row(2));
    chkTBDisabled = check(QStringLiteral("Disabled"), "chkTBDisabled", kLabel2, row(3));
    chkTBReadOnly = check(QStringLiteral("&Read only"), "chkTBReadOnly", kField2 + 600, row(3));
    auto* tbPreview = place(new QGroupBox(QStringLiteral("Preview")), "fraTBPreview", kLabel2, row(4), 3600, 900);
    // The sample is a child of the group box, so its position counts from that box's corner and
    // not from the page's.
    txtTBPreview = new QLineEdit(tbPreview);
    txtTBPreview->setObjectName(QStringLiteral("txtTBPreview"));
    platform::ui::Twips::setGeometryTwips(txtTBPreview, 180, 360, 3200, 315);

    beginPage({QStringLiteral("page3"), QStringLiteral("TextArea"), true, true, QStringLiteral("wiz")});
    heading(QStringLiteral("Textarea"), 240, 900);
    txtTAName = field(QStringLiteral("Name"), "txtTAName", kField1, row(0));
    cmbTAAlign = alignList("cmbTAAlign", kField1, row(1));
    txtTACols = field(QStringLiteral("Columns"), "txtTACols", kField1, row(2), 1500);
    txtTACols->setText(QStringLiteral("20"));
    upTACols = upDown(txtTACols, "upTACols", 1, 1000, 10);
    txtTARows = field(QStringLiteral("Rows"), "txtTARows", kField1, row(3), 1500);
    txtTARows->setText(QStringLiteral("2"));
    upTARows = upDown(txtTARows, "upTARows", 1, 1000, 1);
    txtTAAccessKey = field(QStringLiteral("Acc&ess key"), "txtTAAccessKey", kField1, row(4), 500);
    txtTAAccessKey->setMaxLength(1);
    txtTATabIndex = field(QStringLiteral("Tab index"), "txtTATabIndex", kField1, row(5), 1500);
    upTATabIndex = upDown(txtTATabIndex, "upTATabIndex", 0, 100, 1);
    txtTATitle = field(QStringLiteral("Title"), "txtTATitle", kField2, row(0), 2400);
    txtTAId = field(QStringLiteral("Id"), "txtTAId", kField2, row(1), 2400);
    chkTAWrap = check(QStringLiteral("&Wrap"), "chkTAWrap", kLabel2, row(2));
    chkTADisabled = check(QStringLiteral("Disabled"), "chkTADisabled", kLabel2, row(3));
    chkTAReadOnly = check(QStringLiteral("Read on&ly"), "chkTAReadOnly", kLabel2, row(4));

    beginPage({QStringLiteral("page4"), QStringLiteral("checkbox"), true, true, QStringLiteral("wiz")});
    // The heading is kept in a member because this page serves two elements and Wizard1_PageShown
    // changes its text.
    labCheckbox = heading(QStringLiteral("Checkbox"), 240, 900);
    labCheckbox->setObjectName(QStringLiteral("labCheckbox"));
    txtCBName = field(QStringLiteral("Name"), "txtCBName", kField1, row(0));
    txtCBLabel = field(QStringLiteral("Label"), "txtCBLabel", kField1, row(1));
    txtCBValue = field(QStringLiteral("Value"), "txtCBValue", kField1, row(2));
    cmbCBAlign = alignList("cmbCBAlign", kField1, row(3));
    txtCBTabIndex = field(QStringLiteral("Tab index"), "txtCBTabIndex", kField1, row(4), 1500);
    udCBTabIndex = upDown(txtCBTabIndex, "udCBTabIndex", 0, 100, 1);
    txtCBAccessKey = field(QStringLiteral("Acce&ss key"), "txtCBAccessKey", kField1, row(5), 500);
    txtCBAccessKey->setMaxLength(1);
    txtCBTitle = field(QStringLiteral("Title"), "txtCBTitle", kField2, row(0), 2400);
    txtCBId = field(QStringLiteral("Id"), "txtCBId", kField2, row(1), 2400);
    chkCBNoTab = check(QStringLiteral("No&tab"), "chkCBNoTab", kLabel2, row(2));
    chkCBDisabled = check(QStringLiteral("Disabled"), "chkCBDisabled", kLabel2, row(3));
    chkCBChecked = check(QStringLiteral("C&hecked"), "chkCBChecked", kLabel2, row(4));
    auto* cbPreview = place(new QGroupBox(QStringLiteral("Preview")), "fraCBPreview", kLabel2, row(5), 3600, 900);
    chkCBPreview = new QCheckBox(cbPreview);
    chkCBPreview->setObjectName(QStringLiteral("chkCBPreview"));
    optCBPreview = new QRadioButton(cbPreview);
    optCBPreview->setObjectName(QStringLiteral("optCBPreview"));
    // Both samples lie on the same spot; Wizard1_PageShown makes one visible and hides the other.
    for (QWidget* w : {static_cast<QWidget*>(chkCBPreview), static_cast<QWidget*>(optCBPreview)})
        platform::ui::Twips::setGeometryTwips(w, 180, 360, 3200, 300);

    beginPage({QStringLiteral("page5"), QStringLiteral("Button"), true, true, QStringLiteral("wiz")});
    heading(QStringLiteral("Button"), 240, 900);
    auto* type = place(new QGroupBox(QStringLiteral("Type")), "fraBType", kLabel1, row(0), 3300, 700);
    const char* types[] = {"&General", "S&ubmit", "Reset"};
    for (int i = 0; i < 3; ++i) {
        // Sharing the group box as parent makes the three buttons exclude one another. Their index
        // is also the type number used by optBType_Click and at Finish.
        optBType[i] = new QRadioButton(QString::fromLatin1(types[i]), type);
        optBType[i]->setObjectName(QStringLiteral("optBType"));
        optBType[i]->setProperty("Index", i);
        platform::ui::Twips::setGeometryTwips(optBType[i], 120 + 1050 * i, 300, 1050, 300);
    }
    optBType[0]->setChecked(true);
    // The fields in this column begin at row(2), which is 2100, because the type frame above takes
    // up 1300 to 2000.
    txtBName = field(QStringLiteral("Name"), "txtBName", kField1, row(2));
    txtBValue = field(QStringLiteral("Value"), "txtBValue", kField1, row(3));
    cmbBAlign = alignList("cmbBAlign", kField1, row(4));
    txtBTabIndex = field(QStringLiteral("Tab index"), "txtBTabIndex", kField1, row(5), 1500);
    udBTabIndex = upDown(txtBTabIndex, "udBTabIndex", 0, 100, 1);
    txtBAccessKey = field(QStringLiteral("Access &key"), "txtBAccessKey", kField1, row(6), 500);
    txtBAccessKey->setMaxLength(1);
    txtBTitle = field(QStringLiteral("Title"), "txtBTitle", kField2, row(0), 2400);
    txtBId = field(QStringLiteral("Id"), "txtBId", kField2, row(1), 2400);
    chkBNoTab = check(QStringLiteral("Notab"), "chkBNoTab", kLabel2, row(2));
    chkBDisabled = check(QStringLiteral("Disabled"), "chkBDisabled", kLabel2, row(3));
    auto* bPreview = place(new QGroupBox(QStringLiteral("Preview")), "fraBPreview", kLabel2, row(4), 3600, 900);
    butBPreview = new QPushButton(bPreview);
    butBPreview->setObjectName(QStringLiteral("butBPreview"));
    // A push button in a dialog is an auto-default button unless told otherwise, and the sample
    // should not answer the Enter key.
    butBPreview->setAutoDefault(false);
    platform::ui::Twips::setGeometryTwips(butBPreview, 180, 330, 1800, 375);

    beginPage({QStringLiteral("page6"), QStringLiteral("Hidden"), true, true, QStringLiteral("wiz")});
    heading(QStringLiteral("Hidden"), 240, 900);
    txtHName = field(QStringLiteral("Name"), "txtHName", kField1, row(0));
    txtHValue = field(QStringLiteral("Value"), "txtHValue", kField1, row(1));
    txtHTitle = field(QStringLiteral("Title"), "txtHTitle", kField1, row(2));
    txtHId = field(QStringLiteral("Id"), "txtHId", kField1, row(3));

    beginPage({QStringLiteral("page7"), QStringLiteral("List-1"), true, true, QStringLiteral("wiz")});
    heading(QStringLiteral("Selection"), 240, 900);
    txtSName = field(QStringLiteral("Name"), "txtSName", kField1, row(0));
    cmbSAlign = alignList("cmbSAlign", kField1, row(1));
    txtSAccessKey = field(QStringLiteral("Access ke&y"), "txtSAccessKey", kField1, row(2), 500);
    txtSAccessKey->setMaxLength(1);
    txtSTabIndex = field(QStringLiteral("Tab index"), "txtSTabIndex", kField2, row(0), 1500);
    udSTablIndex = upDown(txtSTabIndex, "udSTablIndex", 0, 100, 1);
    txtSSize = field(QStringLiteral("Size"), "txtSSize", kField2, row(1), 1500);
    udSSize = upDown(txtSSize, "udSSize", 0, 100, 1);
    chkSMultiSelect = check(QStringLiteral("&Multiple"), "chkSMultiSelect", kLabel2, row(2));
    txtSTitle = field(QStringLiteral("Title"), "txtSTitle", kField1, row(3));
    txtSId = field(QStringLiteral("Id"), "txtSId", kField2, row(3), 2400);
    // Five columns of 1500 twips need 7500 of the 7900 given here.
    ssSelection = place(new platform::grid::SpreadGrid, "ssSelection", kLabel1, row(4) + 60, 7900, 1900);
    ssSelection->setMaxCols(5);
    ssSelection->setMaxRows(500);
    const char* headings[] = {"List value", "Value", "Name", "Id", "Title"};
    for (int c = 1; c <= 5; ++c) {
        ssSelection->setColumnHeaderValue(c, QString::fromLatin1(headings[c - 1]));
        // The unit is set before the width so that 1500 is read as twips. Columns count from 1 and
        // the headings array from 0.
        ssSelection->setUnitType(platform::grid::SpreadGrid::UnitTwips);
        ssSelection->setColWidth(c, 1500);
    }
}

// Keeps the samples in step with the fields while the user types. Nothing flows back from a sample
// to a field, and Finish reads the fields alone.
void frmWizardFormElements::connectPreviews() {
    connect(txtTBValue, &QLineEdit::textChanged, txtTBPreview, &QLineEdit::setText);
    connect(txtTBTitle, &QLineEdit::textChanged, txtTBPreview, &QWidget::setToolTip);
    connect(txtTBMaxLength, &QLineEdit::textChanged, this, [this](const QString& t) {
        bool ok = false;
        const int n = t.toInt(&ok);
        // Only a positive number becomes the sample's limit. A limit of 0 would keep it from
        // showing text at all, so 0, an empty box or other text leaves the previous limit in
        // force.
        if (ok && n > 0) txtTBPreview->setMaxLength(n);
    });
    connect(chkTBPassword, &QCheckBox::toggled, this,
            [this](bool on) { txtTBPreview->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal); });
    connect(chkTBReadOnly, &QCheckBox::toggled, txtTBPreview, &QLineEdit::setReadOnly);
    connect(chkTBDisabled, &QCheckBox::toggled, txtTBPreview, [this](bool on) { txtTBPreview->setEnabled(!on); });

    connect(txtBValue, &QLineEdit::textChanged, butBPreview, &QPushButton::setText);
    connect(txtBTitle, &QLineEdit::textChanged, butBPreview, &QWidget::setToolTip);
    connect(chkBDisabled, &QCheckBox::toggled, butBPreview, [this](bool on) { butBPreview->setEnabled(!on); });

    // Both samples follow every change, even the hidden one, so whichever the page shows already
    // has the right text, tool tip and state.
    for (QAbstractButton* preview : {static_cast<QAbstractButton*>(chkCBPreview), static_cast<QAbstractButton*>(optCBPreview)}) {
        connect(txtCBLabel, &QLineEdit::textChanged, preview, &QAbstractButton::setText);
        connect(txtCBTitle, &QLineEdit::textChanged, preview, &QWidget::setToolTip);
        connect(chkCBDisabled, &QCheckBox::toggled, preview, [preview](bool on) { preview->setEnabled(!on); });
    }
    connect(chkCBChecked, &QCheckBox::toggled, this, [this](bool on) {
        chkCBPreview->setChecked(on);
        optCBPreview->setChecked(on);
    });
}

QString frmWizardFormElements::GetFormElement() {
    frmWizardFormElements dlg;
    dlg.showModal();
    // Wizard1_FinishClick stores the text before it closes the dialog, so it is ready once
    // showModal returns. Cancel closes without storing any.
    return dlg.m_formElement;
}

void frmWizardFormElements::Form_Load() {
    vellumkit::VellumUtility::PrepareForm(this);
    modShared::SetSpreadColumnsValue(*ssSelection, 0);
}

// m_elementType still holds the previous choice in the first line and must be a valid index even
// at the first click. The old border is removed before the new one is set, so clicking the same
// picture twice leaves it marked.
void frmWizardFormElements::imgType_Click(int index) {
    imgType[m_elementType]->setBorderStyle(0);
    imgType[index]->setBorderStyle(1);
    m_elementType = index;
    Wizard1->setNextEnabled(true);
}

void frmWizardFormElements::Wizard1_NextClick(wizardframe::NextClickArgs& a) {
    // Indexed by element number, not in page order: the hidden field, number 2, goes to page6, the
    // button, 4, to page5, and 5 and 6 share page4. The range check keeps any other number from
    // reading outside the table and leaves the wizard's own next page as it is.
    static const char* const pages[] = {"page2", "page3", "page6", "page7", "page5", "page4", "page4"};
    if (m_elementType >= 0 && m_elementType <= 6) a.NextPageKey = QString::fromLatin1(pages[m_elementType]);
}

void frmWizardFormElements::Wizard1_PageShown(wizardframe::PageShownArgs& a) {
    if (a.CurrentPage == QLatin1String("page4")) {
        const bool box = m_elementType == 6;
        labCheckbox->setText(box ? QStringLiteral("Checkbox") : QStringLiteral("Radiobutton"));
        chkCBPreview->setVisible(box);
        optCBPreview->setVisible(!box);
    }
    // Each settings page is the last step for its element. The page that follows it in the wizard
    // belongs to another element, so Next is turned off and the user ends with Finish.
    if (a.CurrentPage != QLatin1String("page1")) Wizard1->setNextEnabled(false);
}

// The current text is handed over along with the type, so the new value can depend on what is
// already there. Setting it also updates the sample button through textChanged.
void frmWizardFormElements::optBType_Click(int index) { txtBValue->setText(fe::ButtonValueFor(index, txtBValue->text())); }

// The values are matched to the maker's argument by position, and most are strings, so two in the
// wrong order would still compile. Numbers are passed as the text in their boxes, without a check
// here.
void frmWizardFormElements::Wizard1_FinishClick() {
    switch (m_elementType) {
    case 0:
        m_formElement = fe::MakeTBCode({txtTBName->text(), txtTBValue->text(), checkedText(cmbTBAlign),
                                        txtTBMaxLength->text(), txtTBTitle->text(), txtTBId->text(), txtTBWidth->text(),
                                        txtTBAccessKey->text(), txtTBTabIndex->text(), chkTBPassword->isChecked(),
                                        chkTBNoTab->isChecked(), chkTBReadOnly->isChecked(), chkTBDisabled->isChecked()});
        break;
    case 1:
        m_formElement = fe::MakeTACode({txtTAName->text(), checkedText(cmbTAAlign), txtTACols->text(), txtTARows->text(),
                                        txtTATitle->text(), txtTAId->text(), txtTAAccessKey->text(),
                                        txtTATabIndex->text(), chkTAWrap->isChecked(), chkTAReadOnly->isChecked(),
                                        chkTADisabled->isChecked()});
        break;
    case 2:
        m_formElement = fe::MakeHCode({txtHName->text(), txtHValue->text(), txtHTitle->text(), txtHId->text()});
        break;
    case 3: {
        fe::Selection s{txtSName->text(), checkedText(cmbSAlign), txtSTitle->text(), txtSId->text(), txtSSize->text(),
                        txtSAccessKey->text(), txtSTabIndex->text(), chkSMultiSelect->isChecked(), {}};
        // Rows and columns count from 1, and the columns follow the headings set in build. Every
        // row is handed over, blank ones included, so with 500 rows MakeSCode gets 500 entries in
        // grid order.
        for (int r = 1; r <= ssSelection->MaxRows(); ++r)
            s.options.push_back({ssSelection->cellText(1, r), ssSelection->cellText(2, r), ssSelection->cellText(3, r),
                                 ssSelection->cellText(4, r), ssSelection->cellText(5, r)});
        m_formElement = fe::MakeSCode(s);
        break;
    }
    case 4: {
        // The buttons exclude one another, so when neither of the first two is checked the type is
        // 2, the reset button.
        const int type = optBType[0]->isChecked() ? 0 : optBType[1]->isChecked() ? 1 : 2;
        m_formElement = fe::MakeBCode({type, txtBName->text(), txtBValue->text(), checkedText(cmbBAlign),
                                       txtBTitle->text(), txtBId->text(), txtBAccessKey->text(), txtBTabIndex->text(),
                                       chkBNoTab->isChecked(), chkBDisabled->isChecked()});
        break;
    }
    default:
        // Numbers 5 and 6 both end here. The first value is true for the radio button, 5, and
        // false for the checkbox, 6.
        m_formElement = fe::MakeCBCode({m_elementType == 5, txtCBLabel->text(), txtCBName->text(), txtCBValue->text(),
                                        checkedText(cmbCBAlign), txtCBTitle->text(), txtCBId->text(),
                                        txtCBAccessKey->text(), txtCBTabIndex->text(), chkCBNoTab->isChecked(),
                                        chkCBChecked->isChecked(), chkCBDisabled->isChecked()});
        break;
    }
    unload(QDialog::Accepted);
}

}  // namespace codewizards
