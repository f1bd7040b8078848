#include "databases/TableView.h"

#include "mainwindow/PaneTitle.h"
#include "mainwindow/TransPicOCX.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/commoncontrols/ToolBar.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/OdbcDatabase.h"
#include "platform/dao/QueryDef.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/engine/EngineProject.h"
#include "platform/odbc/ConnectString.h"
#include "platform/grid/DataControl.h"
#include "platform/grid/DataGridBinding.h"
#include "platform/grid/DataNavigator.h"
#include "platform/grid/FormView.h"
#include "platform/grid/OdbcRecordSource.h"
#include "platform/grid/DataBoundGrid.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/ProjectObject.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace databases {

using platform::Error;
namespace ui = platform::ui;

namespace {

QString text(dao::Recordset& rs, const char* field) {
    const QVariant v = rs.Fields(QString::fromLatin1(field)).Value();
    return v.isNull() ? QString() : v.toString();
}

void warn(const QString& message) { ui::MsgBox(message, ui::mb::Exclamation, ui::ProductTitle()); }
void inform(const QString& message) { ui::MsgBox(message, ui::mb::Information, ui::ProductTitle()); }

template <class W>
W* named(W* w, const char* name, int index = -1) {
    w->setObjectName(QString::fromLatin1(name));
    if (index >= 0) w->setProperty("Index", index);
    return w;
}

bool sameFile(const QString& a, const QString& b) {
    return QFileInfo(a).absoluteFilePath().toUpper() == QFileInfo(b).absoluteFilePath().toUpper();
}

}  // namespace

TableView::TableView(QWidget& parent, ITableViewHost& host, commoncontrols::ImageList* imlMain)
    : m_host(host) {
    contTables = named(new QFrame(&parent), "contTables");
    m_container = contTables;
    contTables->setVisible(false);
    tpTitle = named(new TransPicOCX(contTables), "tpTitle", 1);
    labTableTitle = mainwindow::MakePaneTitle(contTables, "labTableTitle");
    tpTitle->raise();

    tabTable = named(new QTabWidget(contTables), "tabTable");
    auto* tablePage = new QWidget;
    auto* formPage = new QWidget;
    tabTable->addTab(tablePage, QStringLiteral("Table"));
    tabTable->addTab(formPage, QStringLiteral("Form"));
    picTable = named(new QFrame(tablePage), "picTable");
    dcTable = named(new platform::grid::DataControl(this), "dcTable");
    dcTable->Connect = QStringLiteral("Access");
    dbTable = named(new platform::grid::DataBoundGrid(picTable), "dbTable");
    gridBinding = new platform::grid::DataGridBinding(*dbTable, *dcTable, dbTable);
    dvwTable = named(new platform::grid::FormView(*dcTable, formPage), "dvwTable");
    DataNav1 = named(new platform::grid::DataNavigator(*dcTable, this), "DataNav1");

    tlbTableNav = named(new commoncontrols::ToolBar(formPage), "tlbTableNav");
    tlbTableNav->setImageList(imlMain);
    const struct {
        const char *key, *tip;
    } nav[] = {{"dbfirst", "Go To The First Record"},
               {"dbprevious", "Go To The Previous Record"},
               {"dbnext", "Go To The Next Record"},
               {"dblast", "Go To The Last Record"},
               {"dbnew", "Insert New Record"}};
    for (const auto& b : nav) {
        const QString key = QString::fromLatin1(b.key);
        const bool picture = imlMain && imlMain->contains(key);
        commoncontrols::Button& button =
            tlbTableNav->Add(key, QString(), commoncontrols::tbrDefault, picture ? key : QString());
        button.setToolTipText(QString::fromLatin1(b.tip));
    }

    imlSmall = named(new commoncontrols::ImageList(this), "imlSmall");
    QStyle* style = QApplication::style();
    imlSmall->Add(QStringLiteral("save"), style->standardIcon(QStyle::SP_DialogSaveButton).pixmap(16, 16));
    imlSmall->Add(QStringLiteral("cancel"), style->standardIcon(QStyle::SP_DialogCancelButton).pixmap(16, 16));
    imlSmall->Add(QStringLiteral("delete"), style->standardIcon(QStyle::SP_TrashIcon).pixmap(16, 16));
    tlbTableNav2 = named(new commoncontrols::ToolBar(formPage), "tlbTableNav2");
    tlbTableNav2->setImageList(imlSmall);
    tlbTableNav2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const struct {
        const char *key, *caption, *tip;
    } nav2[] = {{"save", "Save", "Store current record"},
                {"cancel", "Cancel", "Cancel changes"},
                {"delete", "Delete", "Delete current record"}};
    for (const auto& b : nav2) {
        commoncontrols::Button& button = tlbTableNav2->Add(QString::fromLatin1(b.key), QString::fromLatin1(b.caption),
                                                           commoncontrols::tbrDefault, QString::fromLatin1(b.key));
        button.setToolTipText(QString::fromLatin1(b.tip));
    }

    connect(tlbTableNav, &commoncontrols::ToolBar::ButtonClick, this,
            [this](commoncontrols::Button& b) { NavButtonClick(b.Key()); });
    connect(tlbTableNav2, &commoncontrols::ToolBar::ButtonClick, this,
            [this](commoncontrols::Button& b) { Nav2ButtonClick(b.Key()); });
    connect(tabTable, &QTabWidget::currentChanged, this, &TableView::onTabChanged);
    connect(gridBinding, &platform::grid::DataGridBinding::dataError, this, &TableView::onDataError);
    connect(dbTable, &platform::grid::DataBoundGrid::KeyDown, this, [this](int* keyCode, int) {
        if (*keyCode == 112) m_host.ShowHelp(176);
        // Escape drops the pending record.
        if (*keyCode == 27 && dcTable->EditMode() != 0 && !dbTable->EditMode()) dcTable->CancelUpdate();
    });
    connect(DataNav1, &platform::grid::DataNavigator::BeforeDisplayDialog, this,
            [](int nDialogType, bool* bDisplayDialog, bool* bCancel) {
                if (nDialogType == platform::grid::DataNavigator::DialogDelete &&
                    ui::MsgBox(QStringLiteral("Are you sure you want to delete this record?"),
                               ui::mb::YesNo | ui::mb::Question, ui::ProductTitle()) == ui::No)
                    *bCancel = true;
                *bDisplayDialog = false;
            });
    connect(dvwTable, &platform::grid::FormView::RequestUnboundFields, this, [this] {
        if (emptyTable()) LockdvwTableFields();
        else UnLockdvwTableFields();
    });
}

// The controls go first, while the data control they show is still there.
TableView::~TableView() { delete m_container.data(); }

bool TableView::emptyTable() const { return dcTable->RecordCount() == 0 && dcTable->EditMode() != 2; }

void TableView::showViews(bool visible) {
    dbTable->setVisible(visible);
    dvwTable->setVisible(visible);
}

void TableView::ProcessTableClick(const QString& sKey) {
    m_host.ShowTableSection();
    Node* node = m_host.MainTree().find(sKey);
    try {
        if (!node || !node->Parent()) throw Error(platform::err::ElementNotFound, QStringLiteral("frmMain"),
                                                  QStringLiteral("Element not found"));
        openTable(sKey, *node);
        bDatacontrolDisconnected = false;
    } catch (const Error& e) {
        ui::HourglassOff();
        warn(e.description());
        showViews(false);
    }
    m_host.AddHistory(sKey, node ? node->Text() : QString());
    m_lastTableKey = sKey;
    if (!m_host.EngineRunning()) m_host.DisableGenerate();
}

void TableView::openTable(const QString& sKey, Node& node) {
    ui::BusyCursor busy;
    const auto& project = GlobalRoutines::objProject();
    if (!project) throw Error(platform::err::ObjectNotSet, QStringLiteral("frmMain"), QStringLiteral("No project is open."));
    const QString parentKey = node.Parent()->Key();
    const std::int32_t id = parentKey.mid(5).toInt();
    const QString name = sKey.mid(parentKey.size());
    auto rs = project->DatabasesScan();
    rs->setIndex(QStringLiteral("IndexId"));
    rs->Seek(QStringLiteral("="), {id});
    if (rs->NoMatch()) throw Error(3021, QStringLiteral("frmMain"), QStringLiteral("This object does no longer exist."));
    const std::int32_t type = rs->Fields(QStringLiteral("Type")).Value().toInt();
    const QString picture = node.Image();
    const QString password = text(*rs, "Password");
    const QString uid = text(*rs, "UID");
    if (type != 0) {
        openOdbcTable(text(*rs, "DSN"), uid, password, name);
        tpTitle->setTransPicture(m_host.NodePicture(picture));
        labTableTitle->setText(QStringLiteral("    ") + node.Text());
        showViews(true);
        return;
    }
    const QString path = GetDatabaseFilename(text(*rs, "Filename"), *project);
    if (!vellumkit::VellumUtility::FileExists(path)) {
        ui::HourglassOff();
        warn(QStringLiteral("The database ") + path + QStringLiteral(" cannot be found."));
        m_host.HideTableSection();
        return;
    }
    QString connect;
    if (!uid.isEmpty()) connect = QStringLiteral("MS Access;pwd=") + password + QStringLiteral(";uid=") + uid;
    else if (!password.isEmpty()) connect = QStringLiteral("MS Access;pwd=") + password;
    // The project file itself is shown read-only: its rows change only through the edit
    // locks and the memo codec of the program's own routines.
    const bool projectFile = sameFile(path, project->ProjectFile().FullPath());
    dcTable->close();
    dcTable->Connect = connect;
    auto db = dao::DBEngine::instance().OpenDatabase(path, false, projectFile, connect);
    // Only a table or query the database lists is opened, so no name is ever taken as SQL.
    bool listed = false, query = false;
    for (const auto& t : db->TableDefs()) listed = listed || t->Name() == name;
    for (const auto& q : db->QueryDefs()) query = query || q->Name() == name;
    listed = listed || query;
    if (!listed) {
        db->Close();
        throw Error(3078, QStringLiteral("frmMain"),
                    QStringLiteral("The database engine cannot find the input table or query '") + name +
                        QStringLiteral("'."));
    }
    // A select query's rows have no address of their own: they are read as a snapshot.
    auto table = db->OpenRecordset(name, query ? dao::dbOpenSnapshot : dao::dbOpenDynaset,
                                   dao::dbSeeChanges | (projectFile || query ? dao::dbReadOnly : 0));
    dcTable->DatabaseName = path;
    dcTable->Options = dao::dbSeeChanges;
    dcTable->setRecordset(table, db, projectFile);
    tpTitle->setTransPicture(m_host.NodePicture(picture));
    labTableTitle->setText(QStringLiteral("     ") + node.Text());
    showViews(true);
}

void TableView::openOdbcTable(const QString& dsn, const QString& uid, const QString& password, const QString& name) {
    dcTable->close();
    // The connect text is built element by element, so no value adds attributes of its own;
    // the driver asks only for details that are missing.
    odbc::ConnectString connect;
    connect.Set(QStringLiteral("UID"), uid);
    connect.Set(QStringLiteral("PWD"), password);
    connect.Set(QStringLiteral("DSN"), dsn);
    try {
        auto db = dao::OdbcDatabase::Open(QString(), dao::dbDriverComplete, connect.ToString(true), contTables);
        auto table = std::make_unique<platform::grid::OdbcRecordSource>(db, name);
        dcTable->Options = dao::dbSeeChanges;
        dcTable->setSource(std::move(table), false);
    } catch (const Error& e) {
        // What the driver says never shows the password.
        throw Error(e.number(), e.source(), odbc::ConnectString::Masked(e.description(), password));
    }
}

bool TableView::ReleaseDatabase() {
    try {
        const int mode = dcTable->EditMode();
        if (mode == 1 || mode == 2) {
            if (tabTable->currentIndex() == 1) DataNav1->DoAction(platform::grid::DataNavigator::ActionUpdate);
            else dcTable->Update();
        }
        gridBinding->Rebind();
        return true;
    } catch (const Error& e) {
        warn(QStringLiteral("Cannot close the record. ") + e.description());
        if (Node* n = m_host.MainTree().find(m_lastTableKey)) m_host.MainTree().setSelectedItem(n);
        return false;
    }
}

void TableView::DisconnectDatacontrol() {
    try {
        dcTable->close();
        bDatacontrolDisconnected = true;
    } catch (const Error&) {
        bDatacontrolDisconnected = false;
    }
}

void TableView::onTabChanged(int index) {
    const int previous = m_tab;
    m_tab = index;
    if (m_ignoreTabClick) {
        m_ignoreTabClick = false;
        return;
    }
    const int mode = dcTable->EditMode();
    if (mode != 1 && mode != 2) return;
    m_ignoreTabClick = true;
    tabTable->setCurrentIndex(previous);
    inform(previous == 0 ? QStringLiteral("A record is currently being edited. Finish this process before going to "
                                          "the form view.")
                         : QStringLiteral("A record is currently being edited. Finish this process before going to "
                                          "the table view."));
}

void TableView::onDataError(const QString& description) {
    // The database's own words; what the user typed stays where it was typed.
    warn(description);
}

void TableView::DeleteFirstSelectedRow() {
    try {
        gridBinding->DeleteFirstSelectedRow();
    } catch (const Error& e) {
        gridBinding->setSelectedRows({});
        warn(e.description());
    }
}

void TableView::NavButtonClick(const QString& sKey) {
    const int mode = dcTable->EditMode();
    if (mode == 1 || mode == 2) {
        try {
            dcTable->Update();
            gridBinding->Rebind();
        } catch (const Error& e) {
            warn(e.description());
            return;
        }
    }
    using N = platform::grid::DataNavigator;
    try {
        if (sKey == u"dbfirst") DataNav1->DoAction(N::ActionFirst);
        else if (sKey == u"dbprevious") DataNav1->DoAction(N::ActionPrevious);
        else if (sKey == u"dbnext") DataNav1->DoAction(N::ActionNext);
        else if (sKey == u"dblast") DataNav1->DoAction(N::ActionLast);
        else if (sKey == u"dbnew") {
            DataNav1->DoAction(N::ActionAddNew);
            UnLockdvwTableFields();
            SetAutoIncrementField();
        }
    } catch (const Error&) {
    }
}

void TableView::Nav2ButtonClick(const QString& sKey) {
    using N = platform::grid::DataNavigator;
    try {
        if (sKey == u"save") {
            if (dcTable->EditMode() != 0) DataNav1->DoAction(N::ActionUpdate);
        } else if (sKey == u"cancel") {
            if (dcTable->EditMode() != 0) DataNav1->DoAction(N::ActionCancel);
        } else if (sKey == u"delete") {
            if (!dcTable->Updatable()) {
                warn(QStringLiteral("The table or query is read-only"));
            } else if (dcTable->EditMode() != 0) {
                inform(QStringLiteral("An edit operation is pending. Cancel it first."));
            } else if (dcTable->CurrentRow() >= 0) {
                DataNav1->DoAction(N::ActionDelete);
                if (emptyTable()) LockdvwTableFields();
            }
        }
    } catch (const Error& e) {
        // A refused write keeps the typed record; the database says why.
        if (sKey == u"save") warn(e.description());
    }
}

void TableView::LockdvwTableFields() {
    for (int i = 0; i < dvwTable->Count(); ++i) dvwTable->Fields(i).setLocked(true);
    for (const char* key : {"dbfirst", "dbnext", "dblast", "dbprevious"})
        platform::tryStep([&] { tlbTableNav->Buttons(QString::fromLatin1(key)).setEnabled(false); });
    for (const char* key : {"cancel", "delete", "save"})
        platform::tryStep([&] { tlbTableNav2->Buttons(QString::fromLatin1(key)).setEnabled(false); });
}

void TableView::UnLockdvwTableFields() {
    const bool updatable = dcTable->Updatable();
    for (int i = 0; i < dvwTable->Count(); ++i) {
        platform::grid::FormView::Field& f = dvwTable->Fields(i);
        // A form field without its recordset field stays locked.
        bool autoIncrement = true;
        for (int c = 0; c < dcTable->FieldCount(); ++c)
            if (dcTable->FieldName(c) == f.DataField()) autoIncrement = dcTable->IsAutoIncrement(c);
        f.setLocked(autoIncrement || !updatable);
    }
    for (const char* key : {"dbfirst", "dbnext", "dblast", "dbprevious"})
        platform::tryStep([&] { tlbTableNav->Buttons(QString::fromLatin1(key)).setEnabled(true); });
    for (const char* key : {"cancel", "delete", "save"})
        platform::tryStep([&] { tlbTableNav2->Buttons(QString::fromLatin1(key)).setEnabled(true); });
}

void TableView::SetAutoIncrementField() {
    // The number a new record will get is the database's to give when it is written; the
    // field shows it once the record is stored.
    for (int i = 0; i < dvwTable->Count(); ++i) {
        platform::grid::FormView::Field& f = dvwTable->Fields(i);
        for (int c = 0; c < dcTable->FieldCount(); ++c)
            if (dcTable->FieldName(c) == f.DataField() && dcTable->IsAutoIncrement(c))
                f.setRawText(dcTable->value(dcTable->PendingRow(), c).toString());
    }
}

}  // namespace databases
