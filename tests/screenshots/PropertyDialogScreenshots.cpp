// The property dialogs of single objects, each open on a row of a small sample project.
#include "dialogs/frmComponentProperties.h"
#include "dialogs/FolderChanges.h"
#include "dialogs/frmDatabaseProperties.h"
#include "dialogs/frmFolderProperties.h"
#include "dialogs/frmResourceProperties.h"
#include "dialogs/frmSaveAsComponent.h"
#include "dialogs/frmScriptProperties.h"
#include "dialogs/frmTemplateProperties.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "store/EditLocks.h"
#include "platform/engine/EngineProject.h"
#include "screenshots/Screenshots.h"
#include "store/MemoFields.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"
#include "support/AddRow.h"
#include "support/PictureBytes.h"

#include <QTemporaryDir>
#include <utility>
#include <vector>

namespace {

using lvtest::AddRow;

// Builds one sample project on first use and opens a property dialog on a chosen row of it. The
// struct keeps the row Ids and the project between windows, so a registration asks for it first,
// then builds its dialog from an Id and, where the dialog wants one, a recordset of the open
// project. Windows are rendered in order of name, not of declaration, so no registration may count
// on another having run.
struct Sample {
    int home = 0;
    int menu = 0;
    int logo = 0;
    int shop = 0;
    int script = 0;
    int folder = 0;
    std::shared_ptr<lvengine::EngineProject> project;
};

// One sample project for the dialogs, made at the first of them and made the open project
// for each (the windows shot between them may open another).
const Sample& sample() {
    // Static, because later dialogs still work on the project file in this folder.
    static QTemporaryDir dir;
    static Sample s;
    // Zero means the project is not made yet; a stored Id marks it as made. Later calls add no
    // rows but put the sample back as the open project: the frmMain windows, for one, sort between
    // frmFolderProperties and frmResourceProperties.
    if (s.home) {
        GlobalRoutines::objProject() = s.project;
        return s;
    }
    if (!objApplicationSettings) objApplicationSettings = std::make_shared<classApplicationSettings>();
    // Set outside the check above, so settings created earlier by another window get this session
    // id too.
    objApplicationSettings->sSessionId = QStringLiteral("screenshots");
    s.project = std::make_shared<lvengine::EngineProject>();
    s.project->CreateProject(vellumkit::VellumFileName(dir.filePath(QStringLiteral("Sample site.lmd"))));
    // The dialogs take their recordsets from the open project, so it must be set before any of
    // them is built.
    GlobalRoutines::objProject() = s.project;
    auto& project = *s.project;
    s.home = AddRow(project.Templates(), {{"Name", "Home"}, {"Filename", "index"}, {"Type", 0}, {"Path", "\\"},
                                          {"UseDefaultExtension", true}, {"Resources", "logo.png|%(_ServerPath)img"},
                                          {"CustomProperties", "Color=blue"}, {"DefaultSyntax", 2}});
    AddRow(project.Templates(), {{"Name", "News"}, {"Filename", "news"}, {"Type", 0}, {"Path", "\\news"}});
    // A script is a row of the Templates table too, told apart by Type 1 where Home and News have
    // 0.
    s.script = AddRow(project.Templates(), {{"Name", "NightlyExport"}, {"Type", 1}, {"ExposeInExternalEngine", true}});
    s.folder = AddRow(project.TemplateFolders(), {{"Name", "Articles"}, {"DefaultPath", "\\news"}, {"ForceMembers", true}, {"FolderId", 0}});
    // The Id is kept because Side menus, two rows on, is placed inside this folder.
    const int menus = AddRow(project.ComponentFolders(), {{"Name", "Menus"}, {"FolderId", 0}});
    AddRow(project.ComponentFolders(), {{"Name", "Footers"}, {"FolderId", 0}});
    AddRow(project.ComponentFolders(), {{"Name", "Side menus"}, {"FolderId", menus}});
    s.menu = AddRow(project.Components(), {{"Name", "TopMenu"}, {"Resources", "arrow.gif|%(_ServerPath)"},
                                           {"DefaultSyntax", 1}, {"RemoveTabCrLf", true}});
    s.logo = AddRow(project.Resources(), {{"Name", "Logo"}, {"Type", "png"}, {"Tooltip", "Company logo"},
                                          {"Location", "logo.png"}, {"ImageIsExternal", false},
                                          {"Blob", lvtest::pngOf(120, 60, QColor(30, 90, 160))}});
    s.shop = AddRow(project.Databases(), {{"Name", "Shop"}, {"Type", 0}, {"Filename", "shop.mdb"}, {"UID", "admin"},
                                          {"Password", "not shown"}, {"Comment", "Products and orders"}});
    return s;
}

// Takes over the dialog, loads it while its own type is still known, and passes it on as a plain
// QWidget, the type the screenshot factories must return.
template <typename W>
std::unique_ptr<QWidget> loaded(std::unique_ptr<W> w) {
    w->ensureLoaded();
    return std::unique_ptr<QWidget>(std::move(w));
}

const lvtest::ScreenshotRegistration templateDialog("frmTemplateProperties", [] {
    // The call comes first for its side effect as well: the next line reads the open project,
    // which may be another one until then. The reference stays valid because the sample is static.
    const Sample& s = sample();
    return loaded(std::make_unique<frmTemplateProperties>(s.home, *GlobalRoutines::objProject()->Templates(), false));
});
const lvtest::ScreenshotRegistration componentDialog("frmComponentProperties", [] {
    const Sample& s = sample();
    return loaded(std::make_unique<frmComponentProperties>(s.menu, *GlobalRoutines::objProject()->Components(), false));
});
const lvtest::ScreenshotRegistration resourceDialog("frmResourceProperties", [] {
    const Sample& s = sample();
    return loaded(
        std::make_unique<frmResourceProperties>(s.logo, *GlobalRoutines::objProject()->Resources(), false, false));
});
const lvtest::ScreenshotRegistration scriptDialog("frmScriptProperties", [] {
    const Sample& s = sample();
    // The dialog is given no recordset, so the shared Templates recordset is placed on the
    // script's row beforehand.
    MiscInterfaceFunctions::SeekExistingRecord(*GlobalRoutines::objProject()->Templates(), s.script, false);
    return loaded(std::make_unique<frmScriptProperties>(s.script, false));
});
const lvtest::ScreenshotRegistration folderDialog("frmFolderProperties", [] {
    const Sample& s = sample();
    dao::Recordset& rs = *GlobalRoutines::objProject()->TemplateFolders();
    // ReadFolder receives the recordset without an Id, so the wanted folder must be the current
    // row before it is called.
    MiscInterfaceFunctions::SeekExistingRecord(rs, s.folder, false);
    return loaded(std::make_unique<frmFolderProperties>(s.folder, dialogs::ReadFolder(rs)));
});
const lvtest::ScreenshotRegistration saveAsComponentDialog("frmSaveAsComponent", [] {
    // The result is dropped: this dialog takes no row, but the sample must be the open project.
    sample();
    return loaded(std::make_unique<frmSaveAsComponent>());
});
const lvtest::ScreenshotRegistration databaseDialog("frmDatabaseProperties", [] {
    const Sample& s = sample();
    return loaded(std::make_unique<frmDatabaseProperties>(s.shop));
});

}  // namespace
