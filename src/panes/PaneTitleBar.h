#pragma once
// The title bar of an object pane: the caption label, the title picture at its left end and
// the two external-file labels that end at its right end.
#include <QString>

class QLabel;
class QWidget;
class TransPicOCX;

namespace commoncontrols {
class ImageList;
}

namespace panes {

struct PaneTitleBar {
    // The bar's controls in parent; the picture and the labels carry the indexes given.
    PaneTitleBar(QWidget* parent, const char* titleName, int pictureIndex, int labelIndex);

    // The caption and the picture of images under imageKey (none when it has no such key).
    void setTitle(const QString& caption, const commoncontrols::ImageList* images, const QString& imageKey);
    // The title picture alone.
    void setPicture(const commoncontrols::ImageList* images, const QString& imageKey);
    // Hidden, or the file's name and its access state at the bar's right end (emphasised:
    // bold and black).
    void setExternalLabels(bool visible, const QString& name, const QString& rights, bool emphasised);

    QLabel* title;
    TransPicOCX* tpTitle;
    QLabel* labExternalFilename;
    QLabel* labExternalFileRights;
};

}  // namespace panes
