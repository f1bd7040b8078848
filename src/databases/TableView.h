#pragma once
// The table view of the main window: a title with the node's picture and name over the tabs
// "Table" (the data-bound grid) and "Form" (one record with the navigator's tools), all bound
// to one data control that holds the content table shown. A pending record is written before
// another node opens, and the content database is let go when the selection moves on.
#include "databases/DatabaseTree.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QFrame;
class QLabel;
class QTabWidget;
class QWidget;
class TransPicOCX;

namespace commoncontrols {
class Button;
class ImageList;
class ToolBar;
}  // namespace commoncontrols
namespace platform::grid {
class DataBoundGrid;
class DataControl;
class DataGridBinding;
class DataNavigator;
class FormView;
}  // namespace platform::grid

namespace databases {

// What the table view needs of the main window.
class ITableViewHost {
public:
    virtual ~ITableViewHost() = default;
    virtual TreeView& MainTree() = 0;
    // The table view instead of the object panes and the object list, and hiding it.
    virtual void ShowTableSection() = 0;
    virtual void HideTableSection() = 0;
    virtual void AddHistory(const QString& sKey, const QString& sText) = 0;
    virtual bool EngineRunning() const = 0;
    virtual void DisableGenerate() = 0;
    // The picture of a tree image key.
    virtual QImage NodePicture(const QString& sImageKey) = 0;
    virtual void ShowHelp(int lContextId) = 0;
};

class TableView : public QObject {
    Q_OBJECT
public:
    // The controls are made inside parent under their design names and go with the view (or
    // with parent, when it goes first); imlMain gives the navigator's pictures (may be null).
    TableView(QWidget& parent, ITableViewHost& host, commoncontrols::ImageList* imlMain);
    ~TableView() override;

    // Opens the table or query of the node "tbId=" + database id + name; shown or not, the
    // node is recorded in the history.
    void ProcessTableClick(const QString& sKey);
    // Writes a pending record before the selection moves; false when it was refused (told,
    // and the table node is selected again).
    bool ReleaseDatabase();
    // Lets the content database go.
    void DisconnectDatacontrol();
    bool bDatacontrolDisconnected = false;
    const QString& LastTableKey() const { return m_lastTableKey; }

    void LockdvwTableFields();
    void UnLockdvwTableFields();
    void SetAutoIncrementField();
    // The window's Delete key on the records selected in the grid: deletes the first of them.
    // A record the database refuses to delete is told, and the selection ends.
    void DeleteFirstSelectedRow();
    // The tool bars' buttons by key, as a click does.
    void NavButtonClick(const QString& sKey);
    void Nav2ButtonClick(const QString& sKey);

    QFrame* contTables;
    TransPicOCX* tpTitle;
    QLabel* labTableTitle;
    QTabWidget* tabTable;
    QFrame* picTable;
    platform::grid::DataBoundGrid* dbTable;
    platform::grid::FormView* dvwTable;
    platform::grid::DataNavigator* DataNav1;
    commoncontrols::ToolBar* tlbTableNav;
    commoncontrols::ToolBar* tlbTableNav2;
    commoncontrols::ImageList* imlSmall;
    platform::grid::DataControl* dcTable;
    platform::grid::DataGridBinding* gridBinding;

private:
    void openTable(const QString& sKey, Node& node);
    void openOdbcTable(const QString& dsn, const QString& uid, const QString& password, const QString& name);
    void showViews(bool visible);
    void onTabChanged(int index);
    void onDataError(const QString& description);
    bool emptyTable() const;

    ITableViewHost& m_host;
    QPointer<QFrame> m_container;
    QString m_lastTableKey;
    int m_tab = 0;
    bool m_ignoreTabClick = false;
};

}  // namespace databases
