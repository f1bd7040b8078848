// The three Set Multiple Properties windows on a small project with nested folders, a few
// objects ticked and the export settings open.
#include "dialogs/frmSetMultipleComponentProperties.h"
#include "dialogs/frmSetMultipleResourceProperties.h"
#include "dialogs/frmSetMultipleTemplateProperties.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "screenshots/Screenshots.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// Fills one throwaway project with named rows and shows it in the three dialogs that set
// properties of many objects at once. Each registration passes its dialog type and the key of a
// top tree node to the shared template function, which makes the project, loads the dialog, ticks
// that node and opens the export settings. Folder rows go in before the rows they hold, because a
// row stores its folder's Id.
int addRow(const std::shared_ptr<dao::Recordset>& rs, const QString& name, int folderId, bool isTemplate = false) {
    rs->AddNew();
    // The Id is already readable between AddNew and Update, and is taken here while the new row is
    // certainly the one being edited.
    const int id = rs->Fields(QStringLiteral("Id")).AsLong();
    rs->Fields(QStringLiteral("Name")).setValue(name);
    rs->Fields(QStringLiteral("FolderId")).setValue(folderId);
    if (isTemplate) rs->Fields(QStringLiteral("Type")).setValue(0);
    rs->Update();
    return id;
}

// One sample project for the three windows, made at the first of them.
void sampleProject() {
    // Static, so that the folder with the project file stays on disk until the program ends, not
    // just until this call returns.
    static QTemporaryDir dir;
    // With a project open nothing is created, so repeated calls add no second set of rows.
    if (GlobalRoutines::objProject()) return;
    if (!objApplicationSettings) objApplicationSettings = std::make_shared<classApplicationSettings>();
    auto project = std::make_shared<lvengine::EngineProject>();
    project->CreateProject(vellumkit::VellumFileName(dir.filePath(QStringLiteral("Sample site.lmd"))));
    GlobalRoutines::objProject() = project;
    const int shop = addRow(project->TemplateFolders(), QStringLiteral("Shop"), 0);
    const int forms = addRow(project->TemplateFolders(), QStringLiteral("Forms"), shop);
    // Folder 0 is the top level. Order goes into Forms, which itself lies in Shop, so the tree
    // gets a branch two folders deep.
    for (const auto& [name, folder] :
         {std::pair{"Home", 0}, {"Contact", 0}, {"Cart", shop}, {"Checkout", shop}, {"Order", forms}})
        addRow(project->Templates(), QString::fromLatin1(name), folder, true);
    const int menus = addRow(project->ComponentFolders(), QStringLiteral("Menus"), 0);
    for (const auto& [name, folder] : {std::pair{"Header", 0}, {"Footer", 0}, {"TopMenu", menus}})
        addRow(project->Components(), QString::fromLatin1(name), folder);
    const int pictures = addRow(project->ResourceFolders(), QStringLiteral("Pictures"), 0);
    for (const auto& [name, folder] : {std::pair{"Logo", pictures}, {"Banner", pictures}, {"Styles", 0}})
        addRow(project->Resources(), QString::fromLatin1(name), folder);
}

template <typename W>
std::unique_ptr<QWidget> shown(const QString& section) {
    sampleProject();
    auto w = std::make_unique<W>();
    w->ensureLoaded();
    // A section key the tree lacks gives null, and the window is then shown with nothing ticked
    // here.
    if (auto* node = w->tvwObjects->find(section)) {
        node->setExpanded(true);
        node->setChecked(true);
        frmSetMultipleProperties::CheckChildren(*node);
    }
    // Clicks, not setChecked, because only a click emits the clicked signal. It takes two to reach
    // the ticked state.
    w->chkIsExternal->click();
    w->chkIsExternal->click();  // ticked: the export settings open
    w->txtExternalSource->setText(QStringLiteral("/home/user/export"));
    return std::unique_ptr<QWidget>(std::move(w));
}

const lvtest::ScreenshotRegistration templates("frmSetMultipleTemplateProperties", [] {
    return shown<frmSetMultipleTemplateProperties>(QStringLiteral("templates"));
});
const lvtest::ScreenshotRegistration components("frmSetMultipleComponentProperties", [] {
    return shown<frmSetMultipleComponentProperties>(QStringLiteral("components"));
});
const lvtest::ScreenshotRegistration resources("frmSetMultipleResourceProperties", [] {
    return shown<frmSetMultipleResourceProperties>(QStringLiteral("resources"));
});

}  // namespace
