#pragma once
// The main window's image list imlMain: the pictures of the tools and of the project tree,
// by key, drawn from the program's own SVG pictures.
#include <QStringList>

class QObject;

namespace commoncontrols {
class ImageList;
}

namespace mainwindow::MainImages {

// Picture size in pixels.
inline constexpr int kSize = 16;

// The keys of imlMain, in the list's order.
const QStringList& Keys();

// Fills an empty image list with every picture, in the order of Keys().
void Fill(commoncontrols::ImageList& imlMain);
// The go-to bar's image list imlGoto: "gototemplates", "gotoscripts", "gotocomponents",
// "gotoresources", "gotodatabases", "findintree", "collapse".
void FillGoto(commoncontrols::ImageList& imlGoto);

// The keys of the editor image list imlRE, in the list's order: the icons of the code
// editors' completion lists.
const QStringList& EditorKeys();
// Fills an empty image list with the pictures of EditorKeys().
void FillEditor(commoncontrols::ImageList& imlRE);
// The two pictures of the hidden label labDragDrop, as its dynamic properties: "MouseIcon"
// (a drop is taken) and "DragIcon" (no drop), which the program's drags show.
void FillDragPictures(QObject& labDragDrop);

}  // namespace mainwindow::MainImages
