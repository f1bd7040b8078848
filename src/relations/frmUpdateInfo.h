#pragma once
// "Update Code": the objects whose code a bulk change could not update, with the reason.
// Modeless; clicking an entry selects the object in the project tree.
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class frmUpdateInfo : public platform::ui::Form {
    Q_OBJECT
public:
    explicit frmUpdateInfo(QWidget* owner);
    // Keeps the list (entries joined by Chr(0), each "key TAB name TAB problem") and shows the
    // window owned by the main window; returns at once. An open window keeps the list it
    // shows the new list and comes to the front.
    static void Start(const QString& sList);
    // The window while it is loaded, else null.
    static frmUpdateInfo* Loaded();
    // Unloads the window when it is loaded.
    static void Unload();

    // True while the window is loaded.
    static inline bool bUpdateInfoShown = false;

    QLabel* Label1;
    QTreeWidget* lvwObjects;
    QPushButton* butOK;

protected:
    void Form_Load() override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private slots:
    void lvwObjects_ItemClick(QTreeWidgetItem* item);
    void butOK_Click();

private:
    void fill();

    QString m_list;
};
