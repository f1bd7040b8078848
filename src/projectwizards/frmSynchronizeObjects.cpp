/*
 * Runs a modal pass over three tables and reloads the externally stored rows from their files.
 * Showing the window queues Form_Activate, which opens one recordset per table and hands it to
 * Synchronize. There each row is either edited and updated or passed to listRow, which enlarges
 * the window on first use. The pass works on the user interface thread, so Cancel, Escape and the
 * close box only raise bCancelRequested, which is looked at between rows and between tables.
 */
#include "projectwizards/frmSynchronizeObjects.h"

#include "platform/commoncontrols/ListView.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"
#include "projectwizards/IWizardsHost.h"
#include "store/ExternalFiles.h"
#include "store/LookupLists.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ObjectFileRows.h"
#include "store/ObjectFiles.h"
#include "store/ProjectObject.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace projectwizards {

namespace MIF = MiscInterfaceFunctions;
using platform::ui::Twips;

namespace {

template <typename W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The order matters: listRow finds the prefix with kTables[lType - 1], so type 2 must stand at
// position 1 to yield "cId=".
const struct {
    int type;
    const char* sql;
    const char* prefix;
} kTables[] = {
    {1, "select * from Templates where IsExternal=True;", "tId="},
    {2, "select * from Components where IsExternal=True;", "cId="},
    {3, "select * from Resources where IsExternal=True;", "pId="},
};

// State 5 gets the default text. Synchronize also passes a literal 4 when a file that passed the
// access check cannot be read afterwards.
QString problemOf(int state) {
    switch (state) {
    case 2: return QStringLiteral("No read access");
    case 3: return QStringLiteral("File not found");
    case 4: return QStringLiteral("Invalid file format");
    default: return QStringLiteral("No access");
    }
}

// The description is shown only in the default case; the two lock results have fixed texts of
// their own.
void tellStop(int result, const QString& description = QString()) {
    using namespace platform::ui;
    switch (result) {
    case MIF::LockRetryDeletedOrChanged:
        MsgBox(QStringLiteral("Some objects were deleted by another process."), mb::Exclamation, ProductTitle());
        break;
    case MIF::LockRetryLocked:
        MsgBox(QStringLiteral("Not all objects could be synchronized; some were in use by other users."),
               mb::Information, ProductTitle());
        break;
    default:
        MsgBox(QStringLiteral("An error occured while synchronizing.") +
                   (description.isEmpty() ? QString() : QLatin1Char('\n') + description),
               mb::Exclamation, ProductTitle());
    }
}

}  // namespace

frmSynchronizeObjects::frmSynchronizeObjects(QWidget* owner, IWizardsHost& host) : Form(owner), m_host(host) {
    setObjectName(QStringLiteral("frmSynchronizeObjects"));
    setWindowTitle(QStringLiteral("Synchronize Project Database With External Objects"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(Twips::toPxX(5475, this), Twips::toPxY(1290, this));

    Picture1 = named(new QLabel(this), "Picture1");
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));
    Twips::setGeometryTwips(Picture1, 120, 120, 480, 480);
    labTitle = named(new QLabel(QStringLiteral("Synchronizing..."), this), "labTitle");
    Twips::setGeometryTwips(labTitle, 720, 120, 4635, 255);
    PTxGroup1 = named(new QFrame(this), "PTxGroup1");
    PTxGroup1->setFrameShape(QFrame::StyledPanel);
    Twips::setGeometryTwips(PTxGroup1, 720, 420, 4635, 330);
    gaProgress = named(new QProgressBar(PTxGroup1), "gaProgress");
    gaProgress->setTextVisible(false);
    Twips::setGeometryTwips(gaProgress, 30, 30, 4575, 270);
    butCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "butCancel");
    Twips::setGeometryTwips(butCancel, 4215, 825, 1140, 375);
    Label1 = named(new QLabel(QStringLiteral("The following objects could not be updated."), this), "Label1");
    // The label and the list lie below the initial height of 1290 twips and stay hidden until
    // listRow raises the height to 4635.
    Twips::setGeometryTwips(Label1, 120, 1320, 5235, 255);
    Label1->hide();
    lvwObjects = named(new commoncontrols::ListView(this), "lvwObjects");
    lvwObjects->AddColumnHeader(QStringLiteral("Object"), 2500);
    lvwObjects->AddColumnHeader(QStringLiteral("Problem"), 2400);
    Twips::setGeometryTwips(lvwObjects, 120, 1620, 5235, 2070);
    lvwObjects->hide();

    connect(butCancel, &QPushButton::clicked, this, &frmSynchronizeObjects::butCancel_Click);
}

void frmSynchronizeObjects::Form_Load() {
    vellumkit::VellumUtility::PrepareForm(this);
    bCancelRequested = false;
    const std::int32_t n = MIF::CountExternalObjects();
    bHasExternalObjects = n > 0;
    // Without external rows the bar needs no range: Form_Activate skips its loop, finds the list
    // empty and closes the window.
    if (!bHasExternalObjects) return;
    // One range serves the whole pass, since lProcessed goes on counting from one table to the
    // next.
    gaProgress->setRange(0, n);
    gaProgress->setValue(0);
    lProcessed = 0;
    lvwObjects->setSmallIcons(m_host.MainImages());
}

void frmSynchronizeObjects::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    // The pass starts once the window stands on the screen.
    if (!m_activated) QTimer::singleShot(0, this, &frmSynchronizeObjects::Form_Activate);
}

void frmSynchronizeObjects::Form_Activate() {
    // Two shows before the first timer fires would queue two calls, and processEvents could start
    // the second one inside the running pass.
    if (m_activated) return;
    m_activated = true;
    if (bHasExternalObjects) {
        const auto& project = GlobalRoutines::objProject();
        for (const auto& table : kTables) {
            // Synchronize returns early on a cancel; this test then keeps the remaining tables
            // from being opened.
            if (bCancelRequested || !project) break;
            // The try block stands inside the loop, so a table that cannot be opened is reported
            // and the next one still gets its turn.
            try {
                const auto rs = project->Database()->OpenRecordset(QString::fromLatin1(table.sql), dao::dbOpenDynaset);
                Synchronize(*rs, table.type);
                rs->Close();
            } catch (const std::exception& e) {
                tellStop(MIF::LockRetryFailed, platform::errorFromException(std::current_exception()).description());
            }
        }
    }
    // Must be set before the window is unloaded, because closeEvent refuses to close an activated
    // window until this flag is true.
    m_finished = true;
    if (lvwObjects->Count() == 0) {
        unload(QDialog::Accepted);
        return;
    }
    butCancel->setText(QStringLiteral("&Close"));
}

// Walks one recordset from first to last row. A failed lock or update ends this table only, as
// Form_Activate then goes on with the next; an unusable file merely lists its row.
void frmSynchronizeObjects::Synchronize(dao::Recordset& objRS, int lType) {
    const bool isResource = lType == 3;
    // Holds the latest result of EditRecord or UpdateRecord, from which the exception handler
    // chooses its message.
    MIF::LockRetryResult last = MIF::LockRetryFailed;
    bool levelOpen = false;
    try {
        if (objRS.Eof() && objRS.Bof()) return;
        objRS.MoveFirst();
        while (!objRS.Eof()) {
            ++lProcessed;
            // Rows added since the count was taken could push lProcessed past the maximum, so the
            // value is capped.
            gaProgress->setValue(std::min(lProcessed, gaProgress->maximum()));
            // Lets the bar repaint and a click on Cancel arrive; without it bCancelRequested could
            // not change while the loop runs.
            QApplication::processEvents();

            QString file = objRS.Fields("ExternalFilename").AsText();
            bool bIsResource = false;
            const ExternalAccessState state = GlobalRoutines::GetExternalAccessState(&objRS, file, bIsResource);
            if (state >= 2 && state <= 5) {
                listRow(objRS, lType, problemOf(state));
            } else {
                last = MIF::EditRecord(objRS, true, 2, true, false);
                if (last != MIF::LockRetryDone) {
                    tellStop(last);
                    return;
                }
                // True while an edit has begun and has been neither cancelled nor handed to
                // UpdateRecord; the handler cancels only in that case.
                levelOpen = true;
                QString path;
                const vellumkit::VellumFileName stored(objRS.Fields("ExternalFilename").AsText());
                const vellumkit::VellumFileName located =
                    MIF::ResolveProjectPath(GlobalRoutines::objProject().get(), &stored, path);
                // The file is read again; when that read fails now (it changed since the check),
                // the row keeps its cached copy and is listed.
                bool read = false;
                // Templates and components share one reader, told apart by lType == 2, while
                // resources have their own. The fields are written only after a valid read.
                if (isResource) {
                    const ResourceFileRecord record = GlobalRoutines::ReadResourceFile(located);
                    if ((read = record.bValid)) GlobalRoutines::ApplyResourceFileToRecord(objRS, record, true);
                } else {
                    const ObjectFileRecord record = GlobalRoutines::ReadObjectFile(located, lType == 2);
                    if ((read = record.bValid)) GlobalRoutines::ApplyObjectFileToRecord(objRS, record, lType == 2, true);
                }
                if (!read) {
                    MIF::CancelRecordEdit(objRS);
                    levelOpen = false;
                    listRow(objRS, lType, problemOf(4));
                } else {
                    // Cleared before the call, so that an exception from UpdateRecord does not
                    // make the handler cancel an edit that is no longer its own.
                    levelOpen = false;
                    last = MIF::UpdateRecord(objRS, true, 2, false, false);
                    if (last != MIF::LockRetryDone) {
                        // A refused update may leave the recordset in edit mode; the pending
                        // change is dropped before leaving.
                        if (objRS.EditMode() != dao::dbEditNone) objRS.CancelUpdate();
                        tellStop(last);
                        return;
                    }
                }
            }
            objRS.MoveNext();
            // Tested after the move, so the row in hand has been written or listed completely
            // before the pass stops.
            if (bCancelRequested) return;
        }
    } catch (const std::exception&) {
        const QString description = platform::errorFromException(std::current_exception()).description();
        if (last == MIF::LockRetryDone) {
            tellStop(MIF::LockRetryFailed, description);
        } else {
            tellStop(last);
        }
        if (levelOpen) MIF::CancelRecordEdit(objRS);
    }
}

void frmSynchronizeObjects::listRow(dao::Recordset& objRS, int lType, const QString& sProblem) {
    // Only the first problem changes the layout. The list ends at 1620 + 2070 = 3690 twips, so the
    // button moves to 3810, just below it.
    if (!bProblemsShown) {
        bProblemsShown = true;
        setFixedHeight(Twips::toPxY(4635, this));
        butCancel->move(butCancel->x(), Twips::toPxY(3810, this));
        Label1->show();
        lvwObjects->show();
        vellumkit::VellumUtility::PrepareForm(this);
    }
    // The prefix keeps equal Ids from different tables apart: component 17 becomes "cId=17",
    // template 17 "tId=17".
    const QString key = QString::fromLatin1(kTables[lType - 1].prefix) + objRS.Fields("Id").AsText();
    const QString image = m_host.NodeImage(key);
    commoncontrols::ListItem* item = nullptr;
    try {
        item = lvwObjects->Add(0, key, objRS.Fields("Name").AsText(), image);
    } catch (const std::exception&) {
        // When adding with an image throws, the row is added without one, so the problem still
        // reaches the user.
        item = lvwObjects->Add(0, key, objRS.Fields("Name").AsText());
    }
    item->setSubItems(1, sProblem);
}

// During the pass this only asks for a stop; once m_finished is set the same button closes the
// window.
void frmSynchronizeObjects::butCancel_Click() {
    bCancelRequested = true;
    if (m_finished) unload(QDialog::Accepted);
}

void frmSynchronizeObjects::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape goes through the button, so it follows the same two-stage rule instead of the
        // base class's own handling.
        butCancel->click();
        return;
    }
    Form::keyPressEvent(event);
}

// Closing must wait because the window is a local object of Show and Synchronize is still working
// on its members. Before activation and after the pass the base class decides.
void frmSynchronizeObjects::closeEvent(QCloseEvent* event) {
    // While the pass runs the close box asks it to stop after the current row.
    if (!m_finished && m_activated) {
        bCancelRequested = true;
        event->ignore();
        return;
    }
    Form::closeEvent(event);
}

void frmSynchronizeObjects::Show(IWizardsHost& host) {
    frmSynchronizeObjects window(platform::ui::activeOwner(), host);
    window.showModal();
}

}  // namespace projectwizards
