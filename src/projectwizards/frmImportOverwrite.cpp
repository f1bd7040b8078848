/*
 * Asks the user how to settle a name clash during an import and returns the choice as one value.
 * The static GetOverwrite fills in the private fields, shows the window modally and reads the
 * answer back; Form_Load turns those fields into texts and visible buttons. Each button goes
 * through answer(), which stores the value and closes the window. The texts start with a %type%
 * placeholder that is replaced once the kind of object is known.
 */
#include "projectwizards/frmImportOverwrite.h"

#include "mainwindow/TransPicOCX.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

using namespace projectwizards;

namespace {

// Returns the widget with its own type, so that creating, naming and assigning it fit in one
// expression.
template <typename W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// An empty result means the kind has no word here, and Form_Load then leaves the label texts
// alone.
QString typeWord(std::int32_t eType) {
    switch (eType) {
    case ikTemplate: return QStringLiteral("template");
    case ikScript: return QStringLiteral("script");
    case ikResource: return QStringLiteral("resource");
    case ikComponent: return QStringLiteral("component");
    case ikDatabase: return QStringLiteral("database");
    default: return QString();
    }
}

}  // namespace

frmImportOverwrite::frmImportOverwrite(QWidget* owner) : Form(owner) {
    using platform::ui::Twips;
    setObjectName(QStringLiteral("frmImportOverwrite"));
    setWindowTitle(QStringLiteral("Import"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // Sizes are in twips, 1440 to the inch. At 96 dpi that is 15 to a pixel, so 8310 by 2325 twips
    // is 554 by 155 pixels.
    setFixedSize(Twips::toPxX(8310, this), Twips::toPxY(2325, this));

    TransPicOCX1 = named(new TransPicOCX(this), "TransPicOCX1");
    TransPicOCX1->move(Twips::toPxX(120, this), Twips::toPxY(180, this));
    TransPicOCX1->setTransPicture(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32).toImage());

    Frame1 = named(new QFrame(this), "Frame1");
    Twips::setGeometryTwips(Frame1, 720, 120, 7470, 1335);
    labTop = named(new QLabel(QStringLiteral("There is already a %type% with the name"), Frame1), "labTop");
    Twips::setGeometryTwips(labTop, 0, 60, 7470, 255);
    labName = named(new QLabel(Frame1), "labName");
    QFont bold = labName->font();
    bold.setBold(true);
    labName->setFont(bold);
    // Object names are data: without plain text, QLabel would render a name that looks like markup
    // instead of showing its characters.
    labName->setTextFormat(Qt::PlainText);
    Twips::setGeometryTwips(labName, 0, 360, 7470, 255);
    labSub = named(new QLabel(QStringLiteral("Do you want to overwrite this %type%?"), Frame1), "labSub");
    Twips::setGeometryTwips(labSub, 0, 660, 7470, 255);
    chkFileInformation = named(new QCheckBox(QStringLiteral("Overwrite file &location information"), Frame1),
                               "chkFileInformation");
    Twips::setGeometryTwips(chkFileInformation, 0, 990, 7470, 300);

    // Each row holds the address of a member pointer, so the loop can fill the members themselves.
    // The order of the rows is the order on screen and the tab order.
    const struct {
        QPushButton** button;
        const char* name;
        const char* caption;
    } buttons[] = {{&butOverwrite, "butOverwrite", "&Replace"},     {&butOverwriteAll, "butOverwriteAll", "Replace &All"},
                   {&butRename, "butRename", "R&ename"},            {&butRenameAll, "butRenameAll", "Re&name All"},
                   {&butIgnore, "butIgnore", "&Ignore Object"},     {&butCancel, "butCancel", "Cancel Import"}};
    // Buttons are 1275 wide and start every 1350 twips, which leaves a gap of 75. The sixth starts
    // at 120 + 5 * 1350 = 6870 and ends at 8145, inside the window's 8310.
    int left = 120;
    for (const auto& b : buttons) {
        *b.button = named(new QPushButton(QString::fromLatin1(b.caption), this), b.name);
        (*b.button)->setAutoDefault(false);
        Twips::setGeometryTwips(*b.button, left, 1800, 1275, 375);
        left += 1350;
    }
    // Rename suits as the default because Form_Load never hides it, whereas the Replace buttons
    // may be missing. With auto-default off above, Enter stays with it even when another button
    // has the focus.
    butRename->setDefault(true);

    // The check box is read at the moment of the click. When the location choice is not offered
    // the box is hidden and still unchecked, so the plain replace answer results.
    connect(butOverwrite, &QPushButton::clicked, this,
            [this] { answer(chkFileInformation->isChecked() ? owReplaceWithLocation : owReplace); });
    connect(butOverwriteAll, &QPushButton::clicked, this,
            [this] { answer(chkFileInformation->isChecked() ? owReplaceAllWithLocation : owReplaceAll); });
    connect(butRename, &QPushButton::clicked, this, [this] { answer(owRename); });
    connect(butRenameAll, &QPushButton::clicked, this, [this] { answer(owRenameAll); });
    connect(butIgnore, &QPushButton::clicked, this, [this] { answer(owIgnore); });
    connect(butCancel, &QPushButton::clicked, this, [this] { answer(owCancelImport); });
}

void frmImportOverwrite::Form_Load() {
    vellumkit::VellumUtility::PrepareForm(this);
    // Only answer() changes this afterwards, so a window closed without a button reports Rename.
    m_answer = owRename;
    chkFileInformation->setVisible(m_template);
    butOverwrite->setVisible(m_replace);
    butOverwriteAll->setVisible(m_replace);
    // Must come before the placeholder is replaced below. This sentence has no %type%, so the
    // later replacement leaves it as it is.
    if (!m_replace) labSub->setText(QStringLiteral("A template and a publication script cannot replace each other."));
    labName->setText(m_name);
    const QString word = typeWord(m_type);
    if (!word.isEmpty()) {
        labTop->setText(labTop->text().replace(QLatin1String("%type%"), word));
        labSub->setText(labSub->text().replace(QLatin1String("%type%"), word));
    }
}

void frmImportOverwrite::keyPressEvent(QKeyEvent* event) {
    // Escape is the cancel button's; the close box keeps the answer Rename.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        butCancel->click();
        return;
    }
    Form::keyPressEvent(event);
}

// The value is stored before the window closes because GetOverwrite reads it as soon as
// showModal() returns.
void frmImportOverwrite::answer(ImportOverwriteAnswer value) {
    m_answer = value;
    unload(QDialog::Accepted);
}

// An import is expected to be running with the hourglass on: it is taken off for the question and
// put on again afterwards, whatever it was before.
ImportOverwriteAnswer frmImportOverwrite::GetOverwrite(const QString& sName, std::int32_t eType, bool bTemplate,
                                                       bool bReplace) {
    vellumkit::VellumUtility::HourglassOff();
    ImportOverwriteAnswer result = owRename;
    {
        // The inner block destroys the window before the hourglass returns and pending events are
        // handled, so the answer is copied out while the window still exists.
        frmImportOverwrite window(platform::ui::activeOwner());
        window.m_name = sName;
        window.m_type = eType;
        window.m_template = bTemplate;
        window.m_replace = bReplace;
        window.showModal();
        result = window.m_answer;
    }
    vellumkit::VellumUtility::HourglassOn();
    QApplication::processEvents();
    return result;
}
