/*
 * Builds a two-page dialog that turns ticked fonts, a size, a colour and three style boxes into a
 * pair of opening and closing texts. Start runs the dialog modally; Form_Load fills the font list,
 * and changes to the current font, the colour or the styles go through SetFonts to redraw the two
 * sample lines. Leaving the first page copies the ticked fonts into m_order, which the Move
 * buttons then rearrange. Finish gathers these choices through ConstructCode into m_start and
 * m_end before the dialog closes, and Start copies both out.
 */
#include "codewizards/frmWizardFont.h"

#include "codewizards/FontCode.h"
#include "codewizards/frmWizardColor.h"
#include "platform/ui/Colors.h"
#include "platform/vellumkit/VellumUtility.h"

#include <QFontDatabase>

namespace codewizards {

using vellumkit::VellumUtility;

frmWizardFont::frmWizardFont() : CodeWizardWindow("frmWizardFont", QStringLiteral("Font Wizard"), 191, 7200, 6300) {
    beginPage({QStringLiteral("page1"), QStringLiteral("Page1"), true, true, QStringLiteral("wiz")});
    heading(QStringLiteral("Select Font"), 240, 840);
    label(QStringLiteral("Font family"), 240, 1200, 2700);
    lstFonts = place(new QListWidget, "lstFonts", 240, 1450, 2900, 2700);
    lstFonts->setSortingEnabled(true);
    label(QStringLiteral("Size"), 3400, 1200, 1000);
    cmbSize = place(new QComboBox, "cmbSize", 3400, 1450, 1100, 315);
    cmbSize->setEditable(true);
    cmbSize->addItems({"+1", "+2", "+3", "+4", "1", "-1", "2", "-2", "3", "-3", "4", "5", "6", "7"});
    // Filling an empty combo box selects its first entry, so index -1 and an empty edit text are
    // set afterwards. Without them every tag would start with size "+1".
    cmbSize->setCurrentIndex(-1);
    cmbSize->setEditText(QString());
    label(QStringLiteral("Color"), 4800, 1200, 1000);
    grpColor = place(new QFrame, "grpColor", 4800, 1450, 600, 315);
    grpColor->setFrameShape(QFrame::Box);
    grpColor->setFrameShadow(QFrame::Sunken);
    // An empty Tag means that no colour has been chosen. The black swatch alone can't tell this
    // from a chosen black, so SetFonts and ConstructCode read the Tag.
    grpColor->setProperty("Tag", QString());
    setSwatchColour(grpColor, 0);
    butColor = place(new QPushButton(QStringLiteral("...")), "butColor", 5500, 1450, 400, 315);
    butColor->setAutoDefault(false);
    chkBold = place(new QCheckBox(QStringLiteral("B&old")), "chkBold", 3400, 2000, 1500, 300);
    chkItalic = place(new QCheckBox(QStringLiteral("&Italic")), "chkItalic", 3400, 2350, 1500, 300);
    chkUnderline = place(new QCheckBox(QStringLiteral("&Underline")), "chkUnderline", 3400, 2700, 1500, 300);
    auto* preview = place(new QFrame, "fraPreview", 240, 4300, 6700, 1300);
    preview->setFrameShape(QFrame::StyledPanel);
    preview->setAutoFillBackground(true);
    QPalette white = preview->palette();
    white.setColor(QPalette::Window, Qt::white);
    preview->setPalette(white);
    const QString fox = QStringLiteral("The quick brown fox jumps over the lazy dog");
    labPreviewColor = new QLabel(fox, preview);
    labPreviewColor->setObjectName(QStringLiteral("labPreviewColor"));
    labPreviewBlack = new QLabel(fox, preview);
    labPreviewBlack->setObjectName(QStringLiteral("labPreviewBlack"));
    platform::ui::Twips::setGeometryTwips(labPreviewColor, 120, 120, 6400, 500);
    platform::ui::Twips::setGeometryTwips(labPreviewBlack, 120, 680, 6400, 500);

    beginPage({QStringLiteral("page2"), QStringLiteral("Page2"), true, false});
    heading(QStringLiteral("Font sequence"), 240, 840);
    label(QStringLiteral("Change the order of importance of fonts."), 240, 1200, 6000);
    lstFontsOrder = place(new QListWidget, "lstFontsOrder", 240, 1500, 3500, 2800);
    butMoveUp = place(new QPushButton(QStringLiteral("&Move Up")), "butMoveUp", 4000, 1500, 1300, 375);
    butMoveDown = place(new QPushButton(QStringLiteral("Move &Down")), "butMoveDown", 4000, 2000, 1300, 375);
    finishDesign(wizardframe::wzTop);

    // Next leads only to the page for ordering, so it needs at least two ticked fonts: one tick
    // leaves it disabled, the second enables it.
    connect(lstFonts, &QListWidget::itemChanged, this, [this] { Wizard1->setNextEnabled(ticked().size() > 1); });
    connect(lstFonts, &QListWidget::currentItemChanged, this, [this] { SetFonts(); });
    for (QCheckBox* c : {chkBold, chkItalic, chkUnderline}) connect(c, &QCheckBox::clicked, this, [this] { SetFonts(); });
    connect(butColor, &QPushButton::clicked, this, [this] {
        try {
            QString text;
            std::int32_t colour = 0;
            frmWizardColor::Start(text, colour, false);
            // The colour dialog leaves text empty when it is cancelled, and then the swatch and
            // Tag both keep their former values. Otherwise the two must change together, because
            // the sample takes its colour from the swatch while the finished code takes it from
            // the Tag.
            if (text.isEmpty()) return;
            setSwatchColour(grpColor, static_cast<std::uint32_t>(colour));
            grpColor->setProperty("Tag", VellumUtility::ColorToHex(static_cast<std::uint32_t>(colour)));
            SetFonts();
        } catch (...) {
            // the colour stays
        }
    });
    // MoveUp and MoveDown count items from 1 while the list counts rows from 0, hence the + 1.
    // With no row selected currentRow is -1 and the click does nothing.
    connect(butMoveUp, &QPushButton::clicked, this, [this] {
        if (lstFontsOrder->currentRow() >= 0) MoveUp(lstFontsOrder->currentRow() + 1);
    });
    connect(butMoveDown, &QPushButton::clicked, this, [this] {
        if (lstFontsOrder->currentRow() >= 0) MoveDown(lstFontsOrder->currentRow() + 1);
    });
    connect(Wizard1, &wizardframe::Wizard::NextClick, this, [this](wizardframe::NextClickArgs& a) {
        m_order.clear();
        // The order is taken afresh from the ticks each time page1 is left with Next, so an
        // earlier arrangement is replaced by the list's own order.
        if (a.CurrentPage == QLatin1String("page1")) m_order = ticked();
        FillFontOrderList();
    });
    connect(Wizard1, &wizardframe::Wizard::FinishClick, this, [this] {
        ConstructCode();
        unload(QDialog::Accepted);
    });
    connect(Wizard1, &wizardframe::Wizard::CancelClick, this, [this] { unload(QDialog::Rejected); });
}

void frmWizardFont::Start(QString& sStart, QString& sEnd) {
    frmWizardFont dlg;
    dlg.showModal();
    // Both arguments are overwritten even after Cancel, when the members are still empty, so a
    // caller can't keep a default in them.
    sStart = dlg.m_start;
    sEnd = dlg.m_end;
}

void frmWizardFont::Form_Load() {
    VellumUtility::PrepareForm(this);
    m_orderChanged = false;
    // The blocker keeps the inserted items, their check states and the first selection from firing
    // the handlers for every family. SetFonts is therefore called once by hand at the end.
    const QSignalBlocker quiet(lstFonts);
    for (const QString& family : QFontDatabase::families()) {
        auto* item = new QListWidgetItem(family, lstFonts);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    if (lstFonts->count() > 0) lstFonts->setCurrentRow(0);
    SetFonts();
}

// Returns the names in the order of the list, which is sorted, and not in the order in which they
// were ticked.
QStringList frmWizardFont::ticked() const {
    QStringList out;
    for (int i = 0; i < lstFonts->count(); ++i)
        if (lstFonts->item(i)->checkState() == Qt::Checked) out << lstFonts->item(i)->text();
    return out;
}

void frmWizardFont::SetFonts() {
    // The samples show the current row, ticked or not. Tahoma stands in when the list has no
    // current item.
    QFont f(lstFonts->currentItem() ? lstFonts->currentItem()->text() : QStringLiteral("Tahoma"));
    f.setPointSizeF(12.75);
    f.setBold(chkBold->isChecked());
    f.setItalic(chkItalic->isChecked());
    f.setUnderline(chkUnderline->isChecked());
    labPreviewBlack->setFont(f);
    labPreviewColor->setFont(f);
    QPalette black = labPreviewBlack->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    labPreviewBlack->setPalette(black);
    QPalette coloured = labPreviewColor->palette();
    coloured.setColor(QPalette::WindowText, grpColor->property("Tag").toString().isEmpty()
                                                ? QColor(Qt::black)
                                                : grpColor->palette().color(QPalette::Window));
    labPreviewColor->setPalette(coloured);
    lstFonts->viewport()->update();
}

void frmWizardFont::FillFontOrderList() {
    lstFontsOrder->clear();
    lstFontsOrder->addItems(m_order);
}

// lItem counts from 1. Item 3 swaps indexes 1 and 2, becomes item 2, and row 1 is selected. The
// first item stays in place, though m_orderChanged is set even then. Refilling the list drops its
// selection, so the row is set again last, which lets repeated clicks carry the same font along.
void frmWizardFont::MoveUp(int lItem) {
    m_orderChanged = true;
    if (lItem > 1 && lItem <= m_order.size()) {
        m_order.swapItemsAt(lItem - 2, lItem - 1);
        FillFontOrderList();
        --lItem;
    }
    lstFontsOrder->setCurrentRow(lItem - 1);
}

// Mirror of MoveUp: in a list of three, item 1 swaps indexes 0 and 1 and is selected again at row
// 1. The last item has nothing below it and stays.
void frmWizardFont::MoveDown(int lItem) {
    m_orderChanged = true;
    if (lItem >= 1 && lItem < m_order.size()) {
        m_order.swapItemsAt(lItem - 1, lItem);
        FillFontOrderList();
        ++lItem;
    }
    lstFontsOrder->setCurrentRow(lItem - 1);
}

QString frmWizardFont::GetFonts() const { return FontCode::GetFonts(ticked(), m_order, m_orderChanged); }

// The size goes in as the text in the box, typed or picked, and the colour as the Tag, which is ""
// when none was chosen.
void frmWizardFont::ConstructCode() {
    const FontCode::Tags t = FontCode::ConstructCode({GetFonts(), cmbSize->currentText(), grpColor->property("Tag").toString(),
                                                      chkBold->isChecked(), chkItalic->isChecked(), chkUnderline->isChecked()});
    m_start = t.start;
    m_end = t.end;
}

}  // namespace codewizards
