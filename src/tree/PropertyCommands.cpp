/*
 * Carries out the tree's commands that open a property dialog, save selected code as a component
 * or export a resource. EditProperties chooses a handler by the tree's SubSpace. The handler
 * checks that the row still exists, shows the dialog and then carries the stored result over to
 * the node, the references in the project and the host. Dialogs, node clicks and host calls can
 * move a recordset's position or change the tree, so the handlers hold on to the id and the key
 * and look up rows and nodes again after such calls. An object taken into use for a dialog is
 * released before its node is opened again.
 */
#include "tree/PropertyCommands.h"

#include "databases/DatabaseTree.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/vellumkit/VellumFileName.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/EditLocks.h"
#include "store/MemoFields.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ObjectContent.h"
#include "store/ObjectFileRecord.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"
#include "tree/ITreeHost.h"
#include "tree/NodeKeys.h"
#include "tree/ObjectAdding.h"
#include "tree/ObjectPaste.h"
#include "tree/ProjectTree.h"
#include "tree/Renaming.h"
#include "tree/RowFields.h"
#include "tree/TreeHelpers.h"

namespace tree {

namespace {

using commoncontrols::Node;
using dao::Recordset;
namespace mif = MiscInterfaceFunctions;
namespace ui = platform::ui;
using Entry = IPropertyDialogs::Entry;

// Taking the selected object into use for the whole pane.
constexpr int kWholePane = 10;
// Taking it into use for its code.
constexpr int kCode = 1;

// These helpers read the row the recordset stands on, so the caller must have found the wanted row
// first.
QString text(Recordset& rs, const char* field) { return rs.Fields(QString::fromLatin1(field)).AsText(); }
bool flag(Recordset& rs, const char* field) { return rs.Fields(QString::fromLatin1(field)).AsBool(); }
std::int32_t number(Recordset& rs, const char* field) { return rs.Fields(QString::fromLatin1(field)).AsLong(); }
std::uint32_t colourOf(Recordset& rs) { return flag(rs, "IsExternal") ? kExternalColor : kBlack; }

// Null when the entry is not served. Callers return on null before touching the selection or a
// row, so a command without its dialog does nothing.
IPropertyDialogs* dialogFor(Entry entry) { return servesPropertyDialog(entry) ? propertyDialogs() : nullptr; }

}  // namespace

// Ends a command whose row was not found: the node left behind is removed if it is still in the
// tree, then the selection is opened again so that the pane follows what is selected now.
void PropertyCommands::rowGone(const QString& sKey) {
    if (m_tree.tree().find(sKey)) m_tree.tree().Remove(sKey);
    m_tree.ClickSelectedNode(QString(), true, true);
}

// The test lets a handler call this without knowing whether the object is still in use once the
// dialog has closed.
void PropertyCommands::letGoAfterDialog() {
    if (m_host.ObjectInUse()) m_host.ReleaseCurrentObject(false, false);
}

// Offers to replace the old name by the new one across the project. True means that the user
// agreed and the update was run, even if it reported a failure; callers use it to decide whether
// to open the node again. eKind is 0 for a component, 1 for a template or script, 2 for a resource
// and 3 for a database.
bool PropertyCommands::followName(const QString& sOld, const QString& sNew, int eKind, bool bReleaseOnFailure) {
    // Letter case counts: a name that changed only in case is a new name.
    if (sOld == sNew || !m_host.AskUpdateReferences(Renaming::ReferenceQuestion())) return false;
    // Only callers that may have taken an object into use ask for the release; the database
    // handler passes false because it takes none.
    if (!m_host.UpdateReferencesInProject(sOld, sNew, eKind) && bReleaseOnFailure) m_host.ReleaseCurrentObject(false, true);
    return true;
}

void PropertyCommands::EditProperties() {
    if (m_host.EngineRunning()) return;
    // The handlers dereference the project without a test of their own and rely on this one.
    if (!GlobalRoutines::objProject()) return;
    // The command works on the selected node; the dispatcher set the kind by it.
    Node* node = m_tree.tree().SelectedItem();
    if (!node) return;
    m_tree.setContextNode(node->Key());
    const QString key = node->Key();
    // The release can change the tree, so the node pointer is not used after it; the node is found
    // again by the key copied before, and the command ends if it has gone.
    if (m_host.ObjectInUse()) m_host.ReleaseCurrentObject(false, true);
    node = m_tree.tree().find(key);
    if (!node) return;
    // The id comes from the node's key and is what the handlers seek their rows by.
    const std::int32_t id = IdOfKey(key);
    switch (m_tree.SubSpace()) {
    case subspace::Template: templateOrScript(*node, id, false); break;
    case subspace::Script: templateOrScript(*node, id, true); break;
    case subspace::Resource: resource(*node, id); break;
    case subspace::Component: component(*node, id); break;
    case subspace::Database: database(*node, id); break;
    case subspace::TemplateFolder: folder(*node, id); break;
    default: break;
    }
}

// Serves templates and scripts, which share one recordset. Only a template is clicked again and
// given a new image and colour; a script's node gets just the new caption.
void PropertyCommands::templateOrScript(Node& node, std::int32_t id, bool bScript) {
    IPropertyDialogs* dialogs = dialogFor(bScript ? Entry::Script : Entry::Template);
    if (!dialogs) return;
    lvengine::EngineProject& project = *GlobalRoutines::objProject();
    const auto rs = project.Templates();
    const QString key = node.Key();
    if (!mif::SeekExistingRecord(*rs, id, true)) return rowGone(key);
    // When the object cannot be taken into use the dialog still opens, but read-only.
    const bool readOnly = !m_host.UseSelectedObject(kWholePane);
    // Taking the object into use may have moved the recordset, so the row is sought again before
    // its name is read. The old name must be read before the dialog can store a new one.
    if (!SeekId(*rs, id)) return rowGone(key);
    const QString oldName = text(*rs, "Name");
    const QString newName =
        bScript ? dialogs->SetScriptProperties(id, readOnly) : dialogs->SetTemplateProperties(id, *rs, readOnly);
    if (newName.isEmpty()) return;
    node.setText(newName);
    if (!readOnly) letGoAfterDialog();
    if (!bScript) {
        // The click runs the whole dispatcher, after which the node reference may no longer hold;
        // from here on the node is found by its key.
        m_tree.NodeClick(&node, true, false);
        Node* shown = m_tree.tree().find(key);
        if (!shown || !SeekId(*rs, id)) return;
        shown->setImage(m_tree.TemplateImageKey(*rs, false));
        shown->setForeColor(colourOf(*rs));
    }
    if (Node* shown = m_tree.tree().find(key)) m_host.SetPaneTitle(PaneTitleText(shown->Text()), shown->Image());
    if (followName(oldName, newName, 1, true)) m_tree.ClickSelectedNode(QString(), true, true);
    ui::BusyCursor busy;
    if (SeekId(*rs, id)) {
        const int type = number(*rs, "Type");
        // The two flags come from the type: 0 gives true and false, 1 gives false and false, 2
        // gives true and true.
        m_host.ModifyTemplateScript(oldName, newName, text(*rs, "Description"), type != 1, type == 2, id);
    }
    m_host.SyncDestinations();
}

// The row is checked on the scan cursor first, so a resource that has gone is noticed before the
// object is taken into use or the main cursor is moved.
void PropertyCommands::resource(Node& node, std::int32_t id) {
    IPropertyDialogs* dialogs = dialogFor(Entry::Resource);
    if (!dialogs) return;
    lvengine::EngineProject& project = *GlobalRoutines::objProject();
    const QString key = node.Key();
    if (!mif::SeekExistingRecord(*project.ResourcesScan(), id, true)) return rowGone(key);
    const bool readOnly = !m_host.UseSelectedObject(kWholePane);
    const auto rs = project.Resources();
    if (!SeekId(*rs, id)) return rowGone(key);
    const QString oldName = text(*rs, "Name");
    // This dialog answers with a bool instead of a name: true ends the command with the node
    // unchanged, and after false the new name is read from the row.
    if (dialogs->SetResourceProperties(id, *rs, readOnly, false)) return;
    if (!readOnly) letGoAfterDialog();
    if (!SeekId(*rs, id)) return rowGone(key);
    const QString newName = text(*rs, "Name");
    // Read now and kept, because following the name and opening the selection again may move the
    // cursor before the host is told.
    const bool linked = flag(*rs, "ImageIsExternal");
    node.setText(newName);
    node.setImage(GetResourceImageKey(rs->Fields(QStringLiteral("IsExternal")).Value(),
                                      rs->Fields(QStringLiteral("ImageIsExternal")).Value()));
    node.setForeColor(colourOf(*rs));
    // The answer is not needed here, since the node is opened again in either case.
    followName(oldName, newName, 2, true);
    m_tree.ClickSelectedNode(QString(), true, true);
    if (readOnly) return;
    ui::BusyCursor busy;
    m_host.ModifyResource(oldName, newName, linked, id);
}

// After a read-only dialog only the caption is set. Otherwise the host is told first, then the
// image is renewed, the references follow the name, and the node is opened again last.
void PropertyCommands::component(Node& node, std::int32_t id) {
    IPropertyDialogs* dialogs = dialogFor(Entry::Component);
    if (!dialogs) return;
    lvengine::EngineProject& project = *GlobalRoutines::objProject();
    const QString key = node.Key();
    const bool readOnly = !m_host.UseSelectedObject(kWholePane);
    const auto rs = project.Components();
    if (!mif::SeekExistingRecord(*rs, id, true)) return rowGone(key);
    const QString oldName = text(*rs, "Name");
    const QString newName = dialogs->SetComponentProperties(id, *rs, readOnly);
    if (newName.isEmpty()) return;
    node.setText(newName);
    if (readOnly) return;
    letGoAfterDialog();
    if (!SeekId(*rs, id)) return rowGone(key);
    // An external component's parameters and description are taken from its object file, those of
    // any other from the row.
    if (flag(*rs, "IsExternal")) {
        // The selection opened again below reads the object file as it is now into the pane.
        ObjectFileRecord record;
        int access = 0;
        GlobalRoutines::GetObjectCode(*rs, record, true, false, nullptr, access);
        node.setForeColor(kExternalColor);
        m_host.ModifyComponent(oldName, newName, true, record.Parameters, record.Description, id);
    } else {
        node.setForeColor(kBlack);
        m_host.ModifyComponent(oldName, newName, false, GlobalRoutines::ReadMemoField(rs->Fields(QStringLiteral("Parameters"))),
                               text(*rs, "Description"), id);
    }
    // Reading the file and telling the host may have moved the cursor, and both the image and the
    // default colouring are read from this row.
    if (!SeekId(*rs, id)) return rowGone(key);
    node.setImage(m_tree.ComponentImageKey(*rs, false));
    // Kept in a local because updating the references may move the cursor before the value is
    // applied.
    const std::int32_t defaultSyntax = number(*rs, "DefaultSyntax");
    followName(oldName, newName, 0, true);
    if (Node* shown = m_tree.tree().find(key)) m_host.SetPaneTitle(PaneTitleText(shown->Text()), shown->Image());
    m_host.ApplyDefaultSyntax(defaultSyntax);
    m_tree.ClickSelectedNode(QString(), true, true);
}

// Nothing is taken into use here, so there is no read-only case and nothing to release after the
// dialog.
void PropertyCommands::database(Node& node, std::int32_t id) {
    IPropertyDialogs* dialogs = dialogFor(Entry::Database);
    if (!dialogs) return;
    lvengine::EngineProject& project = *GlobalRoutines::objProject();
    const QString key = node.Key();
    if (!mif::SeekExistingRecord(*project.DatabasesScan(), id, true)) return rowGone(key);
    const auto rs = project.Databases();
    if (!SeekId(*rs, id)) return rowGone(key);
    const QString oldName = text(*rs, "Name");
    const QString newName = dialogs->SetDatabaseProperties(id, false);
    if (newName.isEmpty()) return;
    node.setText(newName);
    TreeView& tvw = m_tree.tree();
    // The callback clicks whichever node is selected when it runs, not the node this command began
    // with.
    const databases::DatabaseTreeContext context{&m_host, [this] { m_tree.NodeClick(m_tree.tree().SelectedItem(), true, false); }};
    // True means that the tables had not been listed yet and were listed by this call, so opening
    // the selection is enough.
    if (databases::FillDelayedDatabase(node, tvw, project, context)) {
        m_tree.ClickSelectedNode(QString(), true, true);
    } else if (tvw.find(key)) {
        // Listed before: the tables are listed again with the settings as stored now.
        if (!SeekId(*rs, id)) return rowGone(key);
        const std::int32_t type = number(*rs, "Type");
        // Only for type 0 is the stored file name resolved against the project; for other types it
        // is passed on as stored.
        const QString file = type == 0 ? databases::GetDatabaseFilename(text(*rs, "Filename"), project) : text(*rs, "Filename");
        databases::FillDatabasesWithTables(QString::number(id), file, type, text(*rs, "UID"), text(*rs, "Password"),
                                           text(*rs, "DSN"), tvw, project, context);
    }
    if (followName(oldName, newName, 3, false)) m_tree.ClickSelectedNode(QString(), true, true);
    ui::BusyCursor busy;
    if (SeekId(*rs, id)) m_host.ModifyDatabase(oldName, newName, number(*rs, "Type") == 1, id);
}

void PropertyCommands::folder(Node& node, std::int32_t id) {
    IPropertyDialogs* dialogs = dialogFor(Entry::Folder);
    if (!dialogs) return;
    lvengine::EngineProject& project = *GlobalRoutines::objProject();
    if (!mif::SeekExistingRecord(*project.TemplateFolders(), id, true)) return rowGone(node.Key());
    bool forced = false;
    QString defaultPath;
    const QString name = dialogs->SetFolderProperties(id, forced, defaultPath);
    // A dialog that could not read the folder answers no name: the caption stays.
    if (!name.isEmpty()) node.setText(name);
    // Tested apart from the name, so the templates in the folder get the default path even when
    // the caption did not change.
    if (forced) ObjectPaste(m_tree, m_host).UpdateTemplatesInFolder(id, defaultPath);
}

// Stores the selected code as a new component and puts a reference to it in place of the
// selection. The selection is replaced last, so a cancelled dialog or a failed add leaves the code
// as it was.
void PropertyCommands::EditSaveAsComponent() {
    IPropertyDialogs* dialogs = dialogFor(Entry::SaveAsComponent);
    lvengine::EngineProject* project = GlobalRoutines::objProject().get();
    if (!dialogs || !project) return;
    const int kind = m_tree.SubSpace();
    if (m_host.CodeSelection().isEmpty()) {
        ui::MsgBox(QStringLiteral("First select the code to be placed in the component."), ui::mb::Information);
        // The focus goes back to the editor only for the kinds that have code of their own.
        if (kind == subspace::Template || kind == subspace::Script || kind == subspace::Component) m_host.FocusCodeEditor();
        return;
    }
    if (!m_host.ObjectInUse() && !m_host.UseSelectedObject(kCode)) return;
    const QString code = m_host.CodeSelection();
    std::int32_t folderId = 0;
    const QString name = dialogs->GetComponentName(folderId);
    if (name.isEmpty()) {
        m_host.FocusCodeEditor();
        return;
    }
    // The scan cursor takes the new row, so the main cursor stays on the object being edited.
    const auto scan = project->ComponentsScan();
    const QString sentence = QStringLiteral("An error occured while adding the new component.");
    // last and pending tell the handler below how far the add came. If a field cannot be written,
    // last is still LockRetryDone from adding the row while pending is true, so the open row has
    // to be dealt with.
    int last = mif::LockRetryFailed;
    bool pending = false;
    std::int32_t id = 0;
    try {
        // A component's code passes its default colouring on; other code takes the table's.
        QVariant defaultSyntax;
        if (kind == subspace::Component) {
            // The main cursor stands on the component being edited, so its value is read there
            // before the scan cursor gets its new row.
            const auto main = project->Components();
            defaultSyntax = main->Fields(QStringLiteral("DefaultSyntax")).Value();
        }
        last = mif::AddNewRecord(*scan, true, 2);
        if (last != mif::LockRetryDone) throw platform::Error(0, QString(), QString());
        pending = true;
        // The id is read while the cursor is on the new row; the host and the new node's key need
        // it after the update.
        id = scan->Fields(QStringLiteral("Id")).AsLong();
        scan->Fields(QStringLiteral("Name")).setValue(name);
        GlobalRoutines::WriteMemoField(code, scan->Fields(QStringLiteral("Code")));
        scan->Fields(QStringLiteral("IsVisibleInDebug")).setValue(true);
        scan->Fields(QStringLiteral("FolderId")).setValue(folderId);
        GlobalRoutines::WriteMemoField(QString(), scan->Fields(QStringLiteral("Parameters")));
        scan->Fields(QStringLiteral("RemoveTabCrLf")).setValue(project->DefaultRemoveTabCrLf());
        if (kind == subspace::Component) scan->Fields(QStringLiteral("DefaultSyntax")).setValue(defaultSyntax);
        last = mif::UpdateRecord(*scan, true, 2, false, false);
        pending = false;  // committed, or its level rolled back by the failed update
        if (last != mif::LockRetryDone) throw platform::Error(0, QString(), QString());
    } catch (const std::exception&) {
        ObjectAdding::ReportAddFailure(last, sentence, *scan, pending);
        if (last == mif::LockRetryDeletedOrChanged) m_tree.ClickSelectedNode(QString(), true, true);
        return;
    }
    m_host.AddComponent(name, false, QString(), QString(), id);
    TreeView& tvw = m_tree.tree();
    // Folder 7 has the key "mapc7", and a component with id 12 gets "cId=12". Folder id 0 means
    // the top level.
    const QString folderKey = QStringLiteral("mapc") + QString::number(folderId);
    // A folder another run removed meanwhile has no node: the component shows at the top.
    const QString parent = folderId != 0 && tvw.find(folderKey) ? folderKey : QStringLiteral("components");
    tvw.Add(parent, commoncontrols::tvwChild, QStringLiteral("cId=") + QString::number(id), name, QStringLiteral("component"));
    // The code gives way to the component's name between the project's tags, followed by a line
    // break.
    m_host.ReplaceCodeSelection(project->TagStart() + name + project->TagEnd() + QStringLiteral("\r\n"));
    m_host.FocusCodeEditor();
}

// Writes the resource's data to a file the user chooses. With no resource node selected, the row
// the main cursor stands on is exported.
void PropertyCommands::FileExportResource() {
    lvengine::EngineProject* project = GlobalRoutines::objProject().get();
    if (!project) return;
    try {
        const auto rs = project->Resources();
        // The resource the tree shows opened; the main cursor rests on it.
        if (Node* n = m_tree.tree().SelectedItem(); n && n->Key().startsWith(QLatin1String("pId=")))
            if (!mif::SeekExistingRecord(*rs, IdOfKey(n->Key()), true)) return;
        const QByteArray data = GlobalRoutines::GetResourceData(*rs);
        const QString type = text(*rs, "Type");
        // A stored type serves as the extension, otherwise that of the location is used: name
        // "logo" with type "png" proposes "logo.png".
        const QString extension = type.isEmpty() ? vellumkit::VellumFileName(text(*rs, "Location")).Extension() : type;
        const QString proposed = text(*rs, "Name") + u'.' + extension;
        bool cancelled = false;
        const QString chosen = vellumkit::VellumUtility::SaveFileDialog(m_tree.tree().window(),
                                                                       objApplicationSettings->LastFileDialogDir(),
                                                                       proposed, QStringLiteral("Export Resource"),
                                                                       QString(), &cancelled);
        if (cancelled || chosen.isEmpty()) return;
        const vellumkit::VellumFileName file(chosen);
        vellumkit::VellumUtility::WriteFile(file, data);
        // Reached only after the file was written, so a failed export does not change the
        // remembered folder.
        objApplicationSettings->setLastFileDialogDir(file.Folder());
    } catch (const std::exception&) {
        ui::MsgBox(QStringLiteral("An error occurred while exporting the resource.\r\n") +
                       platform::errorFromException(std::current_exception()).description(),
                   ui::mb::Exclamation);
    }
}

// Shared by the three commands for several objects at once. The object in use is released before
// the dialog, which may change that same object's row.
void PropertyCommands::EditSetMultipleProperties(Entry entry) {
    IPropertyDialogs* dialogs = dialogFor(entry);
    if (!dialogs || m_host.EngineRunning()) return;
    if (m_host.ObjectInUse()) m_host.ReleaseCurrentObject(false, true);
    switch (entry) {
    case Entry::MultipleTemplates: dialogs->SetMultipleTemplateProperties(); break;
    case Entry::MultipleComponents: dialogs->SetMultipleComponentProperties(); break;
    case Entry::MultipleResources: dialogs->SetMultipleResourceProperties(); break;
    default: return;
    }
    // Opening the project node afterwards moves the pane off an object whose properties may just
    // have changed; the refresh follows.
    m_tree.ClickSelectedNode(QStringLiteral("project"), true, false);
    m_host.EditRefresh();
}

}  // namespace tree
