#include "search/SearchInstall.h"

#include "mainwindow/IProjectTree.h"
#include "mainwindow/ISearchReplace.h"
#include "mainwindow/frmMain.h"
#include "search/frmFindObject.h"

#include <QObject>

namespace search {

namespace {

class SearchReplaceHub : public QObject, public mainwindow::ISearchReplace, public IFindObjectHost {
public:
    explicit SearchReplaceHub(frmMain& window) : QObject(&window), m_window(window) { setFindObjectHost(this); }
    ~SearchReplaceHub() override {
        setFindObjectHost(nullptr);
    }

    QStringList ServedKeys() const override { return {}; }
    void InitDatabases(lvengine::EngineProject&) override {}
    QString FindObject(bool bTables) override {
        return m_window.tvwProject ? frmFindObject::GetObject(*m_window.tvwProject, bTables) : QString();
    }

    // IFindObjectHost.
    commoncontrols::ImageList* Images() override { return m_window.imlMain; }
    bool DatabasesExpanded() override { return tree() && tree()->DatabasesExpanded(); }
    void ExpandDatabasesInTree() override {
        if (tree()) tree()->ExpandDatabasesInTree();
    }

private:
    mainwindow::IProjectTree* tree() const { return m_window.projectTreeSeam(); }
    frmMain& m_window;
};

}  // namespace

void InstallSearch(frmMain& window) { window.setSearchReplace(new SearchReplaceHub(window)); }

}  // namespace search
