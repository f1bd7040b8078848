/*
 * Builds and updates the strip above an object pane: caption, picture and two small labels about
 * an external file. The constructor creates the controls as children of the given parent, with
 * both labels hidden. After that the setters change text, picture and look in place, and
 * setExternalLabels also works out where the labels stand from the title's current geometry.
 */
#include "panes/PaneTitleBar.h"

#include "mainwindow/PaneTitle.h"
#include "mainwindow/TransPicOCX.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/ui/Twips.h"

#include <QImage>
#include <QLabel>

using platform::ui::Twips;

namespace panes {

namespace {

// The external-file labels: Tahoma 6.75 points, right-aligned, transparent, hidden.
QLabel* fileLabel(QWidget* parent, const char* name, int index, int top) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setProperty("Index", index);
    label->setFont(QFont(QStringLiteral("Tahoma"), 7));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette palette = label->palette();
    // The text starts in the palette's Base colour; setExternalLabels replaces it on its first
    // call.
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Base));
    label->setPalette(palette);
    Twips::setGeometryTwips(label, 3000, top, 900, 150);
    label->setVisible(false);
    return label;
}

}  // namespace

PaneTitleBar::PaneTitleBar(QWidget* parent, const char* titleName, int pictureIndex, int labelIndex)
    : title(mainwindow::MakePaneTitle(parent, titleName)),
      tpTitle(new TransPicOCX(parent)),
      labExternalFilename(fileLabel(parent, "labExternalFilename", labelIndex, 15)),
      labExternalFileRights(fileLabel(parent, "labExternalFileRights", labelIndex, 165)) {
    tpTitle->setObjectName(QStringLiteral("tpTitle"));
    tpTitle->setProperty("Index", pictureIndex);
    Twips::setGeometryTwips(tpTitle, 60, 45, 240, 240);
}

void PaneTitleBar::setTitle(const QString& caption, const commoncontrols::ImageList* images, const QString& imageKey) {
    title->setText(caption);
    setPicture(images, imageKey);
}

void PaneTitleBar::setPicture(const commoncontrols::ImageList* images, const QString& imageKey) {
    // With no image list or an unknown key an empty image is passed, so Picture is asked only for
    // a key the list contains.
    tpTitle->setTransPicture(images && images->contains(imageKey) ? images->Picture(imageKey).toImage() : QImage());
}

void PaneTitleBar::setExternalLabels(bool visible, const QString& name, const QString& rights, bool emphasised) {
    labExternalFilename->setText(name);
    labExternalFileRights->setText(rights);
    for (QLabel* label : {labExternalFilename, labExternalFileRights}) {
        QFont font = label->font();
        font.setBold(emphasised);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, emphasised ? QColor(Qt::black) : title->palette().color(QPalette::WindowText));
        label->setPalette(palette);
        // Sized to the text at the bar's right end.
        label->adjustSize();
        // The text and font must be set before this, because the label's width decides its left
        // edge. With the title at x 0 and 400 pixels wide, a label of 80 pixels and 30 twips equal
        // to 2 pixels, the label moves to 318. The position is not tracked, so a title resized
        // later needs another call.
        label->move(title->x() + title->width() - label->width() - Twips::toPxX(30, label), label->y());
        label->setVisible(visible);
        label->raise();
    }
}

}  // namespace panes
