/*
 * Builds the title label of a pane as a child of the given parent, which therefore deletes it.
 */
#include "mainwindow/PaneTitle.h"

#include "mainwindow/MainLayout.h"
#include "platform/ui/Twips.h"

#include <QLabel>

namespace mainwindow {

QLabel* MakePaneTitle(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("Tahoma"), 12);
    font.setBold(true);
    label->setFont(font);
    // A label does not paint its own background by default, so the Window colour set below would
    // not show.
    label->setAutoFillBackground(true);
    // Both colours are taken from the label's own palette, so they follow the system's scheme.
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Dark));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Base));
    label->setPalette(palette);
    platform::ui::Twips::setGeometryTwips(label, 0, 0, 4000, MainLayout::kTitleHeight);
    return label;
}

}  // namespace mainwindow
