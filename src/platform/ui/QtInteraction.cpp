/*
 * Turns requests for messages, modal forms, popup menus, files and colours into Qt windows and
 * hands the user's answers back as plain values. A message style is a single number: separate
 * groups of its bits choose the buttons, the icon and the default button. The class keeps nothing
 * between calls, so each request must carry all that its window needs. A file or colour choice the
 * user abandons comes back as an empty optional, while a message box gives one of its own buttons'
 * results however it is closed.
 */
#include "platform/ui/QtInteraction.h"

#include "platform/ui/Form.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <utility>
#include <vector>

namespace platform::ui {

namespace {

// Ties a Qt button to the result it stands for, so the same table adds the buttons and translates
// the click.
struct ButtonSpec {
    QMessageBox::StandardButton button;
    MsgResult result;
};

// The low three bits are one number, not flags, and an unknown number gives a lone OK. The order
// matters: message() picks the default button by its index here and falls back on the front entry,
// so a list must not be empty.
std::vector<ButtonSpec> buttonsFor(int style) {
    switch (style & 0x7) {
        case mb::OKCancel: return {{QMessageBox::Ok, OK}, {QMessageBox::Cancel, Cancel}};
        case mb::AbortRetryIgnore:
            return {{QMessageBox::Abort, Abort}, {QMessageBox::Retry, Retry}, {QMessageBox::Ignore, Ignore}};
        case mb::YesNoCancel: return {{QMessageBox::Yes, Yes}, {QMessageBox::No, No}, {QMessageBox::Cancel, Cancel}};
        case mb::YesNo: return {{QMessageBox::Yes, Yes}, {QMessageBox::No, No}};
        case mb::RetryCancel: return {{QMessageBox::Retry, Retry}, {QMessageBox::Cancel, Cancel}};
        default: return {{QMessageBox::Ok, OK}};
    }
}

// These bits are compared as a whole too; a value that matches no icon shows none.
QMessageBox::Icon iconFor(int style) {
    switch (style & 0x70) {
        case mb::Critical: return QMessageBox::Critical;
        case mb::Question: return QMessageBox::Question;
        case mb::Exclamation: return QMessageBox::Warning;
        case mb::Information: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

}  // namespace

MsgResult QtInteraction::message(const MessageRequest& request) {
    QString text = request.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(iconFor(request.style), request.title, text, QMessageBox::NoButton, request.owner);
    const auto specs = buttonsFor(request.style);
    for (const auto& spec : specs) box.addButton(spec.button);
    // The third button is tested first, so it wins if both bits are set. An index past the list
    // sets no default here: Yes/No with DefaultButton3 gives 2, and 2 < 2 fails.
    std::size_t defaultIndex = (request.style & mb::DefaultButton3) ? 2 : (request.style & mb::DefaultButton2) ? 1 : 0;
    if (defaultIndex < specs.size()) box.setDefaultButton(specs[defaultIndex].button);
    // The box is at least as wide as its whole title with the frame's buttons beside it.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int titleWidth = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(request.title) + 160;
        // A spacer without height in a new last row across all columns widens the box through its
        // layout. The grid takes ownership of it.
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    // The busy cursor would hide that the box waits for the user.
    const bool busy = QApplication::overrideCursor() != nullptr;
    // Override cursors form a stack: the arrow goes on top of the busy cursor, and taking it off
    // again brings the busy one back, so the two calls must stay paired.
    if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    if (busy) QApplication::restoreOverrideCursor();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& spec : specs)
        if (spec.button == clicked) return spec.result;
    // Closed with Esc or the close box: the cancelling answer where there is one.
    for (const auto& spec : specs)
        if (spec.result == Cancel || spec.result == No) return spec.result;
    // Without Cancel or No the first button answers: Abort for Abort/Retry/Ignore, OK for a lone
    // OK.
    return specs.front().result;
}

int QtInteraction::runModal(Form& form) { return form.exec(); }

// Blocks until the menu closes; null when nothing was picked.
QAction* QtInteraction::popup(QMenu& menu, QPoint globalPx) { return menu.exec(globalPx); }

std::optional<QStringList> QtInteraction::fileDialog(const FileRequest& r) {
    QFileDialog dialog(r.owner, r.title, r.folder, r.filter);
    dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving or mayBeNew takes precedence over multiple, as a name that does not exist yet is
    // accepted only by AnyFile.
    dialog.setFileMode(r.save || r.mayBeNew ? QFileDialog::AnyFile
                       : r.multiple         ? QFileDialog::ExistingFiles
                                            : QFileDialog::ExistingFile);
    if (!r.fileName.isEmpty()) dialog.selectFile(r.fileName);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.selectedFiles();
}

std::optional<QColor> QtInteraction::colorDialog(QWidget* owner, QColor initial, int) {
    QColor c = QColorDialog::getColor(initial, owner);
    // Qt reports a cancelled colour dialog as an invalid colour.
    if (!c.isValid()) return std::nullopt;
    return c;
}

}  // namespace platform::ui
