#pragma once
// "Delete Object": asks before an object goes to the recycle bin; on request it shows what
// the object uses and what uses it in the relationship diagram.
#include "platform/ui/Form.h"

#include <functional>

class QFrame;
class QLabel;
class QPushButton;

class frmConfirmDeleteObject : public platform::ui::Form {
    Q_OBJECT
public:
    // Fills the diagram with the relations of the object selected in the project tree
    // (given by the main window, whose tree and relationship view own that knowledge).
    using RelationsPainter = std::function<void(QWidget* NetWork1)>;

    explicit frmConfirmDeleteObject(QWidget* parent = nullptr);
    ~frmConfirmDeleteObject() override;

    // True when the user chose Delete; Cancel, Enter and the close box answer false.
    static bool Delete(RelationsPainter showRelations = nullptr);

    QLabel* TransPicOCX1;
    QFrame* Frame1;
    QLabel* label1;
    QFrame* NetWork1;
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

    RelationsPainter m_showRelations;
};
