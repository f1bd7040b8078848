/*
 * Edits one parameter definition in a modal dialog, working on a copy. EditParameter fills
 * objWorking from the caller's definition through a dump and shows the dialog; Form_Load then puts
 * the copy into the controls. Name, description, default, optional flag and sublist type go back
 * into objWorking as soon as the user changes them, while the typed value list is collected from
 * the grid only by GetValues on OK. Two flags keep click handlers quiet while the controls are
 * being filled, and bCancel tells EditParameter whether to dump the copy back.
 */
#include "panes/frmParameter.h"

#include "panes/WidgetNames.h"
#include "platform/grid/SpreadGrid.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/ui/RefusedCharacters.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/ParameterList.h"
#include "store/modShared.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using panes::named;

const QString& kTitle = platform::ui::ProductTitle();
// A starting size, not a limit: FillValues adds rows when a stored list is longer.
constexpr int kValueRows = 100;

// NUL, | and ; are refused. The bar separates the values in the stored list, so a value "a|b"
// would come back from FillValues as two rows.
const QString kValueRefused = QStringLiteral("%1|;").arg(QChar(0));

}  // namespace

frmParameter::frmParameter(QWidget* owner) : Form(owner) {
    using platform::ui::Twips;
    setObjectName(QStringLiteral("frmParameter"));
    setWindowTitle(QStringLiteral("Parameter properties"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    setFixedSize(Twips::toPxX(6360, this), Twips::toPxY(5400, this));

    labName = named(new QLabel(QStringLiteral("Name"), this), "labName");
    Twips::setGeometryTwips(labName, 120, 120, 1000, 255);
    txtParameter = named(new QLineEdit(this), "txtParameter");
    Twips::setGeometryTwips(txtParameter, 1200, 90, 3600, 315);
    labDescription = named(new QLabel(QStringLiteral("Description"), this), "labDescription");
    Twips::setGeometryTwips(labDescription, 120, 540, 1000, 255);
    txtDescription = named(new QLineEdit(this), "txtDescription");
    txtDescription->setMaxLength(80);
    Twips::setGeometryTwips(txtDescription, 1200, 510, 3600, 315);
    chkOptional = named(new QCheckBox(QStringLiteral("&Optional, default value"), this), "chkOptional");
    Twips::setGeometryTwips(chkOptional, 120, 960, 3000, 255);
    txtDefault = named(new QLineEdit(this), "txtDefault");
    Twips::setGeometryTwips(txtDefault, 1200, 1260, 3600, 315);

    fraValues = named(new QGroupBox(QStringLiteral("Possible values"), this), "fraValues");
    QFont bold = font;
    bold.setBold(true);
    // A group box passes its font on to its children, so the controls inside get the plain font
    // set again; without that they would be bold.
    fraValues->setFont(bold);
    Twips::setGeometryTwips(fraValues, 120, 1680, 4680, 3600);
    optUserDefined = named(new QRadioButton(QStringLiteral("&User defined"), fraValues), "optUserDefined");
    optUserDefined->setFont(font);
    Twips::setGeometryTwips(optUserDefined, 120, 300, 3000, 255);
    ssValues = named(new platform::grid::SpreadGrid(fraValues), "ssValues");
    ssValues->setFont(font);
    ssValues->setMaxCols(1);
    ssValues->setMaxRows(kValueRows);
    Twips::setGeometryTwips(ssValues, 360, 600, 4200, 1920);
    optPredefined = named(new QRadioButton(QStringLiteral("&Predefined"), fraValues), "optPredefined");
    optPredefined->setFont(font);
    Twips::setGeometryTwips(optPredefined, 120, 2640, 3000, 255);
    cmbSublistType = named(new QComboBox(fraValues), "cmbSublistType");
    cmbSublistType->setFont(font);
    cmbSublistType->setEditable(false);
    Twips::setGeometryTwips(cmbSublistType, 360, 2940, 4200, 315);

    butOK = named(new QPushButton(QStringLiteral("OK"), this), "butOK");
    butOK->setDefault(true);
    Twips::setGeometryTwips(butOK, 4980, 90, 1215, 375);
    butCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "butCancel");
    Twips::setGeometryTwips(butCancel, 4980, 540, 1215, 375);
    butHelp = named(new QPushButton(QStringLiteral("&Help"), this), "butHelp");
    Twips::setGeometryTwips(butHelp, 4980, 990, 1215, 375);

    // The name refuses more than the other fields. arg replaces just %1, with NUL; the later % has
    // no digit after it and stays in the set as a character of its own.
    platform::ui::RefuseCharacters(txtParameter, QStringLiteral("%1|; %&()=\"'`").arg(QChar(0)));
    platform::ui::RefuseCharacters(txtDescription, kValueRefused);
    platform::ui::RefuseCharacters(txtDefault, kValueRefused);
    // A grid cell: what the cell editor receives, and what lands in the cell (pasted too).
    connect(ssValues, &platform::grid::SpreadGrid::KeyPress, this, [](int* keyAscii) {
        if (*keyAscii == 0 || kValueRefused.contains(QChar(*keyAscii))) *keyAscii = 0;
    });
    connect(ssValues, &platform::grid::SpreadGrid::Change, this, [this](int col, int row) {
        QString text = ssValues->cellText(col, row);
        const qsizetype before = text.size();
        text.removeIf([](QChar c) { return kValueRefused.contains(c); });
        // Writes back only when something was removed, so a Change raised by this write finds
        // nothing more to remove and ends there. Pasting "a|b;" leaves "ab".
        if (text.size() != before) ssValues->setCellText(col, row, text);
    });

    // The fields' texts as they stand once refused characters are out.
    connect(txtParameter, &QLineEdit::textChanged, this, [this] { objWorking.setName(txtParameter->text()); });
    connect(txtDescription, &QLineEdit::textChanged, this, [this] { objWorking.setDescription(txtDescription->text()); });
    connect(txtDefault, &QLineEdit::textChanged, this, [this] {
        if (chkOptional->isChecked()) objWorking.setDefaultValue(txtDefault->text());
    });
    // clicked comes from the user, not from setChecked, so filling the controls in Form_Load
    // doesn't run these three handlers.
    connect(chkOptional, &QCheckBox::clicked, this, [this] { chkOptional_Click(); });
    connect(optPredefined, &QRadioButton::clicked, this, [this] { optPredefined_Click(); });
    connect(optUserDefined, &QRadioButton::clicked, this, [this] { optUserDefined_Click(); });
    // The list counts from 0 and the sublist types from 1, with 0 kept for user-defined values:
    // index 2 stands for type 3.
    connect(cmbSublistType, &QComboBox::activated, this, [this](int index) { objWorking.setSublistType(index + 1); });
    connect(butOK, &QPushButton::clicked, this, [this] { butOK_Click(); });
    connect(butCancel, &QPushButton::clicked, this, [this] { butCancel_Click(); });
    connect(butHelp, &QPushButton::clicked, this, [this] { modShared::ShowHelp(149, this); });
}

void frmParameter::Form_Load() {
    vellumkit::VellumUtility::PrepareForm(this);
    bLoaded = false;
    for (int type = 1; type <= 11; ++type) cmbSublistType->addItem(MiscInterfaceFunctions::GetSublistName(type, false));
    // Setting the text boxes below fires textChanged, whose handlers write to objWorking. This
    // copy keeps the starting values apart from those writes.
    const lvengine::ParameterDefinition start = objWorking;
    txtParameter->setText(start.Name());
    txtDescription->setText(start.Description());
    bLoading = true;
    chkOptional->setChecked(start.Optional() == 1);
    if (start.SublistType() != 0) {
        optPredefined->setChecked(true);
        SetSublist();
        cmbSublistType->setCurrentIndex(start.SublistType() - 1);
    } else {
        optUserDefined->setChecked(true);
        SetSublist();
        // No entry is selected; optPredefined_Click picks the first one if the user switches over.
        cmbSublistType->setCurrentIndex(-1);
    }
    bLoading = false;
    txtDefault->setEnabled(start.Optional() == 1);
    // Has to follow the setting of chkOptional, since the textChanged handler of this box looks at
    // the tick.
    if (start.Optional() == 1) txtDefault->setText(start.DefaultValue());
    txtDefault->setStyleSheet(start.Optional() == 1 ? QString() : QStringLiteral("background-color: palette(button);"));
    FillValues();
    // From here on the option button handlers act; before this they return at once.
    bLoaded = true;
    txtParameter->setFocus();
    txtParameter->selectAll();
}

void frmParameter::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        modShared::ShowHelp(149, this);
        return;
    }
    Form::keyPressEvent(e);
}

// The two radio buttons share a parent, so Qt keeps them exclusive, and just one of the predefined
// list and the grid is enabled. Neither is emptied, so switching back and forth loses no input.
void frmParameter::SetSublist() {
    cmbSublistType->setEnabled(optPredefined->isChecked());
    ssValues->setEnabled(optUserDefined->isChecked());
}

void frmParameter::FillValues() {
    try {
        for (int row = 1; row <= ssValues->MaxRows(); ++row) ssValues->setCellText(1, row, QString());
        // Splitting an empty string gives one empty part, not none, hence the test.
        const QStringList values = objWorking.ValueList().isEmpty() ? QStringList() : objWorking.ValueList().split('|');
        // Leaves ten spare rows past a long list: 120 values make 130 rows.
        if (values.size() > ssValues->MaxRows()) ssValues->setMaxRows(int(values.size()) + 10);
        for (int n = 0; n < values.size(); ++n) ssValues->setCellText(1, n + 1, values[n]);
    } catch (...) {
    }
}

void frmParameter::GetValues() {
    try {
        QStringList values;
        for (int row = 1; row <= ssValues->DataRowCnt(); ++row) {
            const QString text = ssValues->cellText(1, row);
            // Gaps are closed up: rows "red", "" and "blue" are stored as "red|blue".
            if (!text.isEmpty()) values << text;
        }
        objWorking.setValueList(values.join(QLatin1Char('|')));
    } catch (const std::exception& e) {
        modShared::ShowErrorBox(QString::fromUtf8(e.what()));
        // After a failure the working copy has an empty list, not the one it was loaded with.
        objWorking.setValueList(QString());
    }
}

void frmParameter::chkOptional_Click() {
    if (bLoading) return;
    if (chkOptional->isChecked()) {
        txtDefault->setEnabled(true);
        txtDefault->setStyleSheet(QString());
        objWorking.setOptional(1);
        objWorking.setDefaultValue(txtDefault->text());
    } else {
        txtDefault->setEnabled(false);
        txtDefault->setStyleSheet(QStringLiteral("background-color: palette(button);"));
        // Only the stored default is cleared. The text stays in the grey box, so ticking again
        // takes it back as the default.
        objWorking.setDefaultValue(QString());
        objWorking.setOptional(0);
    }
}

void frmParameter::optPredefined_Click() {
    if (!bLoaded) return;
    SetSublist();
    // Type 0 would mean user defined, so an entry has to be selected: index 0 gives type 1.
    if (cmbSublistType->currentIndex() < 0) cmbSublistType->setCurrentIndex(0);
    objWorking.setSublistType(cmbSublistType->currentIndex() + 1);
}

void frmParameter::optUserDefined_Click() {
    if (!bLoaded) return;
    SetSublist();
    objWorking.setSublistType(0);
}

void frmParameter::butOK_Click() {
    const QString name = txtParameter->text();
    if (name.isEmpty()) {
        platform::ui::MsgBox(QStringLiteral("A parameter must have a name."), platform::ui::mb::Exclamation, kTitle);
        return;
    }
    if (MiscInterfaceFunctions::ParameterNameExists(sFullList, sOldName, name)) {
        platform::ui::MsgBox(QStringLiteral("A parameter with that name already exists."), platform::ui::mb::Exclamation,
                             kTitle);
        return;
    }
    // Must come before GetValues, so that a value still being typed in a cell gets into the list.
    ssValues->setEditMode(false);
    GetValues();
    // The flag starts out true, so closing the window without either button leaves the caller's
    // definition alone.
    bCancel = false;
    unload(QDialog::Accepted);
}

void frmParameter::butCancel_Click() {
    bCancel = true;
    unload(QDialog::Rejected);
}

void frmParameter::EditParameter(lvengine::ParameterDefinition& objParam, bool& bCancel, const QString& sFullList,
                                 bool bNew) {
    frmParameter dialog(platform::ui::activeOwner());
    // A new parameter has no former name to pass to the duplicate check in butOK_Click, so it gets
    // an empty one.
    dialog.sOldName = bNew ? QString() : objParam.Name();
    dialog.sFullList = sFullList;
    dialog.objWorking.SetDump(objParam.Dump());
    dialog.showModal();
    if (!dialog.bCancel) objParam.SetDump(dialog.objWorking.Dump());
    bCancel = dialog.bCancel;
}
