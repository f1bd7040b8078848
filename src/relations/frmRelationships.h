#pragma once
// "Relationships": a window of its own with one object's diagram, owned by the main window
// but not modal; every opening makes a new one. A click on a node opens the object in the
// main window, a double-click makes the tree's selection this window's centre.
#include "platform/ui/Form.h"
#include "relations/DiagramFill.h"

namespace relations {
class IRelationsHost;
class NetWork;
}  // namespace relations

class frmRelationships : public platform::ui::Form {
    Q_OBJECT
public:
    frmRelationships(relations::IRelationsHost& host, QWidget* owner);

    // Keeps the content and shows the window.
    static frmRelationships* ShowRelationships(relations::IRelationsHost& host, const relations::DiagramContent& content);
    // Every window open now.
    static QList<frmRelationships*> OpenWindows();
    // Makes the tree's selected object the centre.
    void Relations();
    // Fits the window to the drawing (at most the screen less 1000 twips high, 200 wide).
    void SetSize();
    // The diagram's and the window's sizes for a drawing, in twips.
    struct Sizes {
        double diagramW, diagramH, windowW, windowH;
    };
    static Sizes FitSizes(double drawingW, double drawingH, double screenW, double screenH);

    relations::NetWork* NetWork1;
    const relations::DiagramContent& Kept() const { return m_kept; }

protected:
    void Form_Load() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void draw();

    relations::IRelationsHost& m_host;
    relations::DiagramContent m_kept;
    bool m_holdResize = true;
};
