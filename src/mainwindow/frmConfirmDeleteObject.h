#pragma once
// "Delete Object": asks before an object goes to the recycle bin; on request it shows what
// the object uses and what uses it in the relationship diagram, drawn by the relationships
// subsystem (Show Relationships is disabled while that subsystem does not serve it).
#include "platform/ui/Form.h"

#include <QSize>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class TransPicOCX;

namespace mainwindow {
class IReferenceUpdates;
}
namespace relations {
class NetWork;
}

class frmConfirmDeleteObject : public platform::ui::Form {
    Q_OBJECT
public:
    // The object asked about: the project tree's selected node and its kind (SubSpace).
    struct Subject {
        QString key;
        QString text;
        int subSpace = -1;
    };

    explicit frmConfirmDeleteObject(QWidget* parent = nullptr);
    ~frmConfirmDeleteObject() override;

    // True when the user chose Delete; Cancel, Enter and the close box answer false.
    static bool Delete(const Subject& subject, mainwindow::IReferenceUpdates* relations);
    static bool Delete();

    // The diagram's kind of the centre node by SubSpace: 0 a template (1 when its Type is
    // not 0: server script), 1 a publication script (3), 2 a resource (4), 3 a component
    // (2), 5 a database (5); -1 for any other kind.
    static int CenterNodeType(int subSpace, int templateType);
    // SetSize: the diagram 400 twips larger than its content, at most the screen's height -
    // 1000 and width - 200; the window 200 wider and 490 higher than the diagram.
    struct Sizes {
        QSize diagram;
        QSize window;
    };
    static Sizes FitSizes(int contentWidth, int contentHeight, int screenWidth, int screenHeight);
    // Fits the diagram and the window to the diagram's content.
    void SetSize();

    TransPicOCX* TransPicOCX1;
    QFrame* Frame1;
    QLabel* label1;
    relations::NetWork* NetWork1;
    QPushButton* butRelationships;
    QPushButton* butDelete;
    QPushButton* butCancel;

    bool bCancelled = false;
    bool bClosed = false;

protected:
    void Form_Load() override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void butRelationships_Click();
    void butDelete_Click();
    void butCancel_Click();

private:
    void answer(bool cancelled);

    Subject m_subject;
    mainwindow::IReferenceUpdates* m_relations = nullptr;
};
