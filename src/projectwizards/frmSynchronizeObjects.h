#pragma once
// "Synchronize Project Database With External Objects": brings the cached copy of every
// external template, publication script, component and resource up to date from its file,
// each row in a transaction of its own, and lists the rows whose file cannot be used.
// Showing the window starts the pass; it closes itself when nothing was listed.
#include "platform/ui/Form.h"

#include <cstdint>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace commoncontrols {
class ListView;
}
namespace dao {
class Recordset;
}

namespace projectwizards {

class IWizardsHost;

class frmSynchronizeObjects : public platform::ui::Form {
    Q_OBJECT
public:
    frmSynchronizeObjects(QWidget* owner, IWizardsHost& host);
    // Shows the window modally; returns once it is closed.
    static void Show(IWizardsHost& host);

    QLabel* Picture1;
    QLabel* labTitle;
    QFrame* PTxGroup1;
    QProgressBar* gaProgress;
    QPushButton* butCancel;
    QLabel* Label1;
    commoncontrols::ListView* lvwObjects;

public slots:
    // The pass, run once, when the window is first activated.
    void Form_Activate();

protected:
    void Form_Load() override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void butCancel_Click();
    void Synchronize(dao::Recordset& objRS, int lType);
    void listRow(dao::Recordset& objRS, int lType, const QString& sProblem);

    IWizardsHost& m_host;
    bool bHasExternalObjects = false;
    bool bCancelRequested = false;
    bool bProblemsShown = false;
    bool m_activated = false;
    bool m_finished = false;
    std::int32_t lProcessed = 0;
};

}  // namespace projectwizards
