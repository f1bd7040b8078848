/*
 * Reads the styles of a chosen Word document into a grid, lets the user write the texts around
 * each, and turns the result into definition code. GetCode runs the dialog modally; Form_Load
 * starts Word, and Next on page1 opens the document and fills the grid and the list of default
 * styles. Finish gathers the grid, the table texts and the default style, passes them to
 * StyleTransCode and leaves the answer in m_code, where GetCode picks it up once the dialog has
 * closed. The constructor, prepareRow, FillStyles and ConstructCode share the grid's column order.
 */
#include "codewizards/frmWizardStyleTranslations.h"

#include "codewizards/StyleTransCode.h"
#include "platform/grid/SpreadGrid.h"
#include "platform/ui/Error.h"
#include "platform/vellumkit/VellumUtility.h"
#include "platform/word/WordAppWrapper.h"
#include "store/classApplicationSettings.h"
#include "store/modShared.h"

#include <QButtonGroup>

namespace codewizards {

using platform::grid::SpreadGrid;
using vellumkit::VellumUtility;

namespace {

constexpr int kStartRows = 500;
// FillStyles picks these by index (0, 1, 2), and ConstructCode passes on the chosen word as text,
// so both the order and the spelling matter.
const QStringList kTypes = {QStringLiteral("Paragraph"), QStringLiteral("Character"), QStringLiteral("List")};

}  // namespace

frmWizardStyleTranslations::frmWizardStyleTranslations()
    : CodeWizardWindow("frmWizardStyleTranslations", QStringLiteral("Style Tranformation Definition Wizard"), 279, 8400,
                       6900) {
    beginPage({QStringLiteral("page1"), QStringLiteral("Page1"), false, true, QStringLiteral("wiz")});
    heading(QStringLiteral("Style Transformation Definition Wizard"), 240, 820, 7900);
    label(QStringLiteral("This Wizard will help you to generate the code that you can use to transform Microsoft Word "
                         "styles into other styles like HTML."),
          240, 1120, 7900, 420);
    label(QStringLiteral("This system's publishing engine does not transform Word documents."), 240, 1560, 7900);
    label(QStringLiteral("First select the Word document or template you wish to extract the styles from"), 240, 1950,
          7900);
    txtFilename = place(new QLineEdit, "txtFilename", 240, 2250, 7000, 315);
    txtFilename->setReadOnly(true);
    butBrowseFile = place(new QPushButton(QStringLiteral("...")), "butBrowseFile", 7320, 2250, 450, 315);
    butBrowseFile->setAutoDefault(false);
    label(QStringLiteral("Which style types do you want to get from this document?"), 240, 2800, 7900);
    chkCustom = place(new QCheckBox(QStringLiteral("Custom styles")), "chkCustom", 480, 3100, 2500, 300);
    chkBuiltIn = place(new QCheckBox(QStringLiteral("Built-in styles")), "chkBuiltIn", 480, 3420, 2500, 300);
    label(QStringLiteral("From these types, which do you want to use?"), 240, 3900, 7900);
    optUsed = place(new QRadioButton(QStringLiteral("Used styles only")), "optUsed", 480, 4200, 2500, 300);
    optAll = place(new QRadioButton(QStringLiteral("All styles")), "optAll", 480, 4520, 2500, 300);
    optUsed->setChecked(true);
    auto* which = new QButtonGroup(this);
    which->addButton(optUsed);
    which->addButton(optAll);

    beginPage({QStringLiteral("page2"), QStringLiteral("Page2"), false, false, QStringLiteral("wiz")});
    heading(QStringLiteral("Style Transformations"), 240, 820);
    label(QStringLiteral("This is a list of all the styles in the selected document. You can now define how each style "
                         "will be transformed."),
          240, 1120, 7900, 420);
    ssStyleTrans = place(new SpreadGrid, "ssStyleTrans", 240, 1600, 7900, 3900);
    ssStyleTrans->setMaxCols(6);
    ssStyleTrans->setMaxRows(kStartRows);
    const char* headings[] = {"Word style", "Style type", "Prefix", "Postfix", "ListPrefix", "ListPostfix"};
    ssStyleTrans->setUnitType(SpreadGrid::UnitTwips);
    for (int c = 1; c <= 6; ++c) {
        ssStyleTrans->setColumnHeaderValue(c, QString::fromLatin1(headings[c - 1]));
        ssStyleTrans->setColWidth(c, c == 1 ? 1800 : 1150);
    }
    // FillStyles just selects an entry in column 2, so the combo boxes must be in place before a
    // document is read.
    for (int r = 1; r <= kStartRows; ++r) prepareRow(r);
    butRemoveRow = place(new QPushButton(QStringLiteral("Remove Row")), "butRemoveRow", 240, 5600, 1500, 375);
    butRemoveRow->setAutoDefault(false);

    beginPage({QStringLiteral("page3"), QStringLiteral("Page3"), false, false, QStringLiteral("wiz")});
    heading(QStringLiteral("Tables"), 240, 820);
    label(QStringLiteral("Lumivarde can transform simple tables as well. Define the different elements needed for a "
                         "proper transformation."),
          240, 1120, 7900, 420);
    // box points at the member that receives the new text box, so a row added here needs a member
    // too. The order is that of nesting, which the indent below depends on.
    const struct {
        const char* caption;
        const char* name;
        const char* value;
        QLineEdit** box;
    } texts[] = {{"Table prefix", "txtTablePrefix", "<TABLE>", &txtTablePrefix},
                 {"Row prefix", "txtRowPrefix", "<TR>", &txtRowPrefix},
                 {"Column prefix", "txtColumnPrefix", "<TD>", &txtColumnPrefix},
                 {"Column postfix", "txtColumnPostfix", "</TD>", &txtColumnPostfix},
                 {"Row postfix", "txtRowPostfix", "</TR>", &txtRowPostfix},
                 {"Table postfix", "txtTablePostfix", "</TABLE>", &txtTablePostfix}};
    int i = 0;
    // With i from 0 to 5 the indents are 240, 600, 960, 960, 600 and 240: for i = 4, 5 - i is 1
    // and 240 + 360 gives 600.
    for (const auto& t : texts) {
        // Nested as the table's parts are: each row further in, the closing ones back out.
        const int indent = 240 + 360 * (i < 3 ? i : 5 - i);
        label(QString::fromLatin1(t.caption), indent, 1700 + 480 * i + 30, 1500);
        *t.box = place(new QLineEdit(QString::fromLatin1(t.value)), t.name, indent + 1600, 1700 + 480 * i, 2000, 315);
        ++i;
    }

    beginPage({QStringLiteral("page4"), QStringLiteral("Page4"), true, false, QStringLiteral("wiz")});
    heading(QStringLiteral("Paragraphs with no style definition"), 240, 820, 7900);
    label(QStringLiteral("Sometimes paragraphs do not have a style assigned to them. Which style would like Lumivarde "
                         "to assume for these paragraphs?"),
          240, 1120, 7900, 420);
    label(QStringLiteral("Default style"), 240, 1830, 1500);
    cmbDefaultStyle = place(new QComboBox, "cmbDefaultStyle", 1800, 1800, 3000, 315);
    cmbDefaultStyle->setEditable(true);
    finishDesign(wizardframe::wzTop);

    connect(butBrowseFile, &QPushButton::clicked, this, [this] {
        bool cancelled = false;
        const QString path = VellumUtility::OpenFileDialog(
            this, objApplicationSettings->LastFileDialogDir(), QStringLiteral("*.docx;*.docm;*.dotx;*.dotm"),
            QStringLiteral("Select a Microsoft Word Document"),
            QStringLiteral("Word Files (*.docx;*.docm;*.dotx;*.dotm)|*.docx;*.docm;*.dotx;*.dotm|Word Documents "
                           "(*.docx;*.docm)|*.docx;*.docm|Word Templates (*.dotx;*.dotm)|*.dotx;*.dotm"),
            &cancelled);
        if (cancelled || path.isEmpty()) return;
        m_file.setPath(path);
        objApplicationSettings->setLastFileDialogDir(m_file.Folder());
        txtFilename->setText(m_file.FullPath());
        // No signal of the text box is connected, so the Next button has to be brought up to date
        // here.
        CheckStyleTypes();
    });
    connect(chkBuiltIn, &QCheckBox::clicked, this, [this] { CheckStyleTypes(); });
    connect(chkCustom, &QCheckBox::clicked, this, [this] { CheckStyleTypes(); });
    connect(butRemoveRow, &QPushButton::clicked, this, [this] {
        platform::tryStep([&] {
            const int row = ssStyleTrans->ActiveRow();
            if (row < 1) return;
            ssStyleTrans->setRow(row);
            ssStyleTrans->setCol(-1);
            ssStyleTrans->setAction(SpreadGrid::ActionDeleteRow);
            // Deleting moves the lower rows up; the last row gets its combo boxes again so it can
            // still be filled in.
            prepareRow(ssStyleTrans->MaxRows());
        });
    });
    connect(Wizard1, &wizardframe::Wizard::NextClick, this, [this](wizardframe::NextClickArgs& a) {
        // The document is read on leaving page1 and on no other page. Going back and pressing Next
        // again reads it afresh, and FillStyles then replaces what was entered in the grid. A
        // document that can't be opened keeps the user on page1.
        if (a.CurrentPage != QLatin1String("page1")) return;
        if (ReadWordDocument()) FillStyles();
        else a.Cancel = true;
    });
    connect(Wizard1, &wizardframe::Wizard::FinishClick, this, [this] {
        m_code = ConstructCode();
        unload(QDialog::Accepted);
    });
    connect(Wizard1, &wizardframe::Wizard::CancelClick, this, [this] {
        m_code.clear();
        unload(QDialog::Rejected);
    });
}

// Runs before the members are destroyed, so Word is still there when the document closes.
// m_document is null if none was opened; being declared after m_word, it is also released first.
frmWizardStyleTranslations::~frmWizardStyleTranslations() {
    if (m_document) m_document->CloseDocument();
}

// Turns columns 2 to 6 of one row into combo boxes; column 1 keeps its plain cell. It moves the
// grid's current row and column, so a caller must set both again before using them.
void frmWizardStyleTranslations::prepareRow(int row) {
    ssStyleTrans->setRow(row);
    ssStyleTrans->setCol(2);
    ssStyleTrans->setCellType(SpreadGrid::TypeComboBox);
    ssStyleTrans->setTypeComboBoxList(kTypes.join(QLatin1Char('\t')));
    ssStyleTrans->setTypeComboBoxEditable(false);
    const QStringList lists[] = {
        {"<P>", "<B>", "<I>", "<U>", "<H1>", "<H2>", "<H3>", "<H4>", "<LI>"},
        {"</P>", "</B>", "</I>", "</U>", "</H1>", "</H2>", "</H3>", "</H4>", "</LI>"},
        {"<UL>", "<OL>"},
        {"</UL>", "</OL>"}};
    // lists[c - 3] matches column to list: column 5 takes lists[2], the list openings. These
    // columns accept typed text as well, unlike the style type.
    for (int c = 3; c <= 6; ++c) {
        ssStyleTrans->setCol(c);
        ssStyleTrans->setCellType(SpreadGrid::TypeComboBox);
        ssStyleTrans->setTypeComboBoxList(lists[c - 3].join(QLatin1Char('\t')));
        ssStyleTrans->setTypeComboBoxEditable(true);
    }
}

QString frmWizardStyleTranslations::GetCode() {
    frmWizardStyleTranslations dlg;
    dlg.showModal();
    return dlg.m_code;
}

void frmWizardStyleTranslations::Form_Load() {
    VellumUtility::PrepareForm(this);
    m_word = std::make_unique<word::WordAppWrapper>();
    m_word->StartWord();
}

// Next needs a file and at least one of the two kinds: a chosen file with both boxes clear keeps
// it disabled, since the grid would come out empty.
void frmWizardStyleTranslations::CheckStyleTypes() {
    Wizard1->setNextEnabled((chkBuiltIn->isChecked() || chkCustom->isChecked()) && !txtFilename->text().isEmpty());
}

// Opens m_file and returns whether m_document can be used. An earlier document is closed first;
// after a failure the user has seen a message and m_document is null.
bool frmWizardStyleTranslations::ReadWordDocument() {
    if (m_document) {
        m_document->CloseDocument();
        m_document.reset();
    }
    try {
        m_document = m_word->OpenDocument(m_file, QString());
        return true;
    } catch (const platform::Error& e) {
        modShared::ShowErrorBox(QStringLiteral("An error occured while opening the document. ") + e.description());
    } catch (const std::exception& e) {
        modShared::ShowErrorBox(QStringLiteral("An error occured while opening the document. ") + QString::fromUtf8(e.what()));
    }
    return false;
}

void frmWizardStyleTranslations::FillStyles() {
    ssStyleTrans->setCol(-1);
    ssStyleTrans->setRow(-1);
    ssStyleTrans->setAction(SpreadGrid::ActionClearText);
    for (int r = 1; r <= ssStyleTrans->MaxRows(); ++r) {
        ssStyleTrans->setRow(r);
        ssStyleTrans->setCol(2);
        ssStyleTrans->setTypeComboBoxCurSel(-1);
    }
    cmbDefaultStyle->clear();
    int row = 0;
    for (const word::WordStyle& s : m_document->Styles()) {
        // The default may be any style of the document, so this comes before the filter: an unused
        // built-in style can be chosen on page4 though the grid leaves it out.
        cmbDefaultStyle->addItem(s.NameLocal);
        const bool kind = (s.BuiltIn && chkBuiltIn->isChecked()) || (!s.BuiltIn && chkCustom->isChecked());
        if (!kind || (optUsed->isChecked() && !s.InUse)) continue;
        ++row;
        ssStyleTrans->setCellText(1, row, s.NameLocal);
        ssStyleTrans->setRow(row);
        ssStyleTrans->setCol(2);
        // Indexes into kTypes. Type 2 is Word's character style and is tested first; otherwise a
        // list template makes it List, and the rest count as Paragraph.
        ssStyleTrans->setTypeComboBoxCurSel(s.Type == 2 ? 1 : s.ListTemplate ? 2 : 0);
        // Keeps one prepared row free below the last style: when row 500 of 500 is filled, the
        // grid grows to 501 before the next style needs its combo box.
        if (row == ssStyleTrans->MaxRows()) {
            ssStyleTrans->setMaxRows(row + 1);
            prepareRow(row + 1);
        }
    }
}

QString frmWizardStyleTranslations::ConstructCode() const {
    std::vector<StyleTransCode::StyleRow> rows;
    // Up to the last row holding data, so rows the user typed below the styles are included.
    // cellText takes the column first, then the row.
    const int last = ssStyleTrans->DataRowCnt();
    for (int r = 1; r <= last; ++r)
        rows.push_back({ssStyleTrans->cellText(1, r), ssStyleTrans->cellText(2, r), ssStyleTrans->cellText(3, r),
                        ssStyleTrans->cellText(4, r), ssStyleTrans->cellText(5, r), ssStyleTrans->cellText(6, r)});
    return StyleTransCode::ConstructCode(rows,
                                         {txtTablePrefix->text(), txtRowPrefix->text(), txtColumnPrefix->text(),
                                          txtColumnPostfix->text(), txtRowPostfix->text(), txtTablePostfix->text()},
                                         cmbDefaultStyle->currentText());
}

}  // namespace codewizards
