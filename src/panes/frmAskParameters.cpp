/*
 * Runs a modal dialog that asks for parameter values and hands them back as a dictionary.
 * GetParameters stores the parameter text and the previous values in the dialog before showing it;
 * Form_Load then turns them into grid rows through FillListWithParameters. The grid itself holds
 * the values while the user types: butOK_Click reads names and values back from its columns 2 and
 * 3 and makes dicResult from them. That result leaves the dialog only when it closes with
 * QDialog::Accepted.
 */
#include "panes/frmAskParameters.h"

#include "mainwindow/MainImages.h"
#include "panes/AskParameters.h"
#include "platform/commoncontrols/ImageList.h"
#include "panes/WidgetNames.h"
#include "platform/grid/SpreadGrid.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/modShared.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

using panes::named;

}  // namespace

frmAskParameters::frmAskParameters(QWidget* owner) : Form(owner) {
    using platform::ui::Twips;
    setObjectName(QStringLiteral("frmAskParameters"));
    setWindowTitle(QStringLiteral("Enter Parameters"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // A twip is 1/1440 inch, so at 96 dpi 15 twips make a pixel and the dialog is 8400 / 15 = 560
    // by 4800 / 15 = 320 pixels.
    setFixedSize(Twips::toPxX(8400, this), Twips::toPxY(4800, this));

    Label1 = named(new QLabel(QStringLiteral("This template or publication script requires parameters. Provide the values "
                                             "for the parameters here"),
                              this),
                   "Label1");
    Label1->setWordWrap(true);
    Twips::setGeometryTwips(Label1, 120, 120, 6700, 480);
    fraParameters = named(new QGroupBox(this), "fraParameters");
    Twips::setGeometryTwips(fraParameters, 120, 660, 6700, 3960);
    ssParameters = named(new platform::grid::SpreadGrid(fraParameters), "ssParameters");
    Twips::setGeometryTwips(ssParameters, 90, 150, 6520, 3720);
    ssParameters->setMaxCols(4);
    ssParameters->setMaxRows(0);
    const QString headings[] = {QStringLiteral(" "), QStringLiteral("Parameter"), QStringLiteral("Value"),
                                QStringLiteral("Comment")};
    // Row 0 is the heading row. Grid columns count from 1 and the array from 0: column 3 takes
    // headings[2], "Value".
    for (int col = 1; col <= 4; ++col) ssParameters->setCellText(col, 0, headings[col - 1]);
    const double widths[] = {2, 23, 16, 25};
    for (int col = 1; col <= 4; ++col) ssParameters->setColWidth(col, widths[col - 1]);

    butClear = named(new QPushButton(QStringLiteral("&Clear"), this), "butClear");
    Twips::setGeometryTwips(butClear, 6960, 720, 1275, 375);
    butOK = named(new QPushButton(QStringLiteral("OK (F5)"), this), "butOK");
    // Push buttons in a Qt dialog are auto-default, which lets Enter press one. It is turned off
    // for all four here, so that Enter pressed while filling the grid doesn't click one of them.
    butOK->setAutoDefault(false);
    Twips::setGeometryTwips(butOK, 6960, 1200, 1275, 375);
    butCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "butCancel");
    butCancel->setAutoDefault(false);
    Twips::setGeometryTwips(butCancel, 6960, 1680, 1275, 375);
    butHelp = named(new QPushButton(QStringLiteral("&Help"), this), "butHelp");
    butHelp->setAutoDefault(false);
    Twips::setGeometryTwips(butHelp, 6960, 2160, 1275, 375);
    butClear->setAutoDefault(false);

    imlParameters = new commoncontrols::ImageList(this);
    imlParameters->setObjectName(QStringLiteral("imlParameters"));
    commoncontrols::ImageList main;
    mainwindow::MainImages::Fill(main);
    // FillListWithParameters looks the row pictures up in this list by r.icon, so these two keys
    // must match the icon names that panes::AskParameterRows returns. The second picture has a
    // different key in the main set.
    imlParameters->Add(QStringLiteral("parameter"), main.Picture(QStringLiteral("parameter")));
    imlParameters->Add(QStringLiteral("parameteroptional"), main.Picture(QStringLiteral("optionalparameter")));

    connect(butClear, &QPushButton::clicked, this, [this] { FillListWithParameters(false); });
    connect(butOK, &QPushButton::clicked, this, [this] { butOK_Click(); });
    connect(butCancel, &QPushButton::clicked, this, [this] { butCancel_Click(); });
    connect(butHelp, &QPushButton::clicked, this, [this] { modShared::ShowHelp(149, this); });
}

void frmAskParameters::Form_Load() {
    vellumkit::VellumUtility::PrepareForm(this);
    FillListWithParameters(true);
    modShared::SetSpreadColumnsValue(*ssParameters, 0);
}

void frmAskParameters::FillListWithParameters(bool bUsePrevious) {
    const auto rows = panes::AskParameterRows(sParameters, dicPrevious, bUsePrevious);
    // Empties the value cells of an earlier fill, as on Clear, while MaxRows still counts those
    // rows.
    for (int row = 1; row <= ssParameters->MaxRows(); ++row) ssParameters->setCellText(3, row, QString());
    ssParameters->setMaxRows(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        const auto& r = rows[size_t(i)];
        const int row = i + 1;
        ssParameters->setCellType(1, row, platform::grid::SpreadGrid::TypePicture);
        // The setType calls name no cell: they act on the current one, so column and row have to
        // be set first.
        ssParameters->setCol(1);
        ssParameters->setRow(row);
        ssParameters->setTypePictPicture(imlParameters->Picture(r.icon).toImage());
        ssParameters->setCellText(2, row, r.name);
        ssParameters->setCellText(4, row, r.description);
        // Moves the current cell to the value column for the list calls below; the row stays as
        // set above.
        ssParameters->setCol(3);
        if (r.combo) {
            ssParameters->setCellType(3, row, platform::grid::SpreadGrid::TypeComboBox);
            QString list;
            // Each choice gets a tab in front, the first one too: A and B give tab, A, tab, B.
            for (const QString& choice : r.choices) list += QLatin1Char('\t') + choice;
            ssParameters->setTypeComboBoxList(list);
            // The choices are suggestions: the user can also type a value that isn't among them.
            ssParameters->setTypeComboBoxEditable(true);
        } else {
            ssParameters->setCellType(3, row, platform::grid::SpreadGrid::TypeEdit);
        }
        ssParameters->setCellText(3, row, r.value);
        // Only the value is typed: the picture, the name and the comment are shown.
        for (const int col : {1, 2, 4}) {
            ssParameters->setCol(col);
            ssParameters->setRow(row);
            ssParameters->setLock(true);
        }
    }
}

void frmAskParameters::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        modShared::ShowHelp(149, this);
        return;
    }
    if (e->key() == Qt::Key_F5) {
        butOK_Click();
        return;
    }
    Form::keyPressEvent(e);
}

void frmAskParameters::butOK_Click() {
    // Ends cell editing before the loop reads the cells, so that a value still in the cell editor
    // counts too.
    ssParameters->setEditMode(false);
    std::vector<std::pair<QString, QString>> values;
    for (int row = 1; row <= ssParameters->MaxRows(); ++row)
        values.emplace_back(ssParameters->cellText(2, row), ssParameters->cellText(3, row));
    dicResult = panes::AskParameterResult(values);
    unload(QDialog::Accepted);
}

void frmAskParameters::butCancel_Click() {
    dicResult.reset();
    unload(QDialog::Rejected);
}

std::shared_ptr<lvengine::ParameterDictionary> frmAskParameters::GetParameters(
    const QString& sParameters, const std::shared_ptr<lvengine::ParameterDictionary>& dicPrevious) {
    frmAskParameters dialog(platform::ui::activeOwner());
    dialog.sParameters = sParameters;
    dialog.dicPrevious = dicPrevious;
    // Closed any other way than OK (Cancel, Esc, the close box): no values.
    if (dialog.showModal() != QDialog::Accepted) return nullptr;
    // The shared pointer keeps the dictionary alive when the dialog, a local object, is destroyed
    // on return.
    return dialog.dicResult;
}
