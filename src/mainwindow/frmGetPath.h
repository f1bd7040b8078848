#pragma once
// The folder picker: a tree of the file system's folders, OK, Cancel and New Folder.
#include "platform/ui/Form.h"

class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

class frmGetPath : public platform::ui::Form {
    Q_OBJECT
public:
    explicit frmGetPath(QWidget* parent = nullptr);

    // The chosen folder, or "" after Cancel. OK and Cancel leave the busy cursor on for the caller.
    static QString GetPath(const QString& sCurrentPath);

    // The folder selected in the tree.
    QString selectedFolder() const;
    void selectFolder(const QString& path);

    QTreeView* ptTree;
    QLabel* Label1;
    QPushButton* butOK;
    QPushButton* butCancel;
    QPushButton* butNewFolder;

protected:
    void Form_Load() override;

private:
    void butNewFolder_Click();

    QFileSystemModel* m_model;
    QString m_result;
};
