/*
 * Shows the source project's tree with check boxes and turns what the user checks into a
 * classImportSelection. A wizard gives it a source, fills the tree and calls InitRelationships,
 * which builds the graph that SetDependencies later asks for related keys. Checks pass through
 * onNodeCheck to the related nodes and the children; clicks and searches end in preview, which
 * reads the source. The source and its graph are replaced together, so after a change of source
 * both the tree and the graph have to be filled again.
 */
#include "projectwizards/ObjectPicker.h"

#include "databases/DatabaseTree.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/pictures/AnimatedPicture.h"
#include "platform/pictures/ScrollContainer.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/vellumkit/VellumFileName.h"
#include "platform/vellumkit/VellumUtility.h"
#include "relations/ObjectRelations.h"
#include "relations/Relations.h"
#include "search/frmFindObject.h"
#include "store/LookupLists.h"
#include "store/ObjectContent.h"
#include "store/modShared.h"
#include "tree/TreeBuilder.h"
#include "tree/TreeHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

namespace projectwizards {

namespace {

using commoncontrols::Node;
using commoncontrols::TreeView;

// The same character that joins the id lists of classImportSelection. Here it joins the relation
// lists given to the graph and splits the list of keys that comes back.
const QChar kSeparator(0);

// Returns the pointer with its own type, so a control can be made, named and stored in one
// expression.
template <typename W>
W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

void warn(const QString& text) {
    platform::ui::MsgBox(text, platform::ui::mb::Exclamation, platform::ui::ProductTitle());
}

// Takes the exception pointer, so it has to be called with current_exception() from inside a catch
// block.
QString describe(std::exception_ptr e) { return platform::errorFromException(e).description(); }

// The wait cursor for as long as it lives.
struct Hourglass {
    Hourglass() { vellumkit::VellumUtility::HourglassOn(); }
    ~Hourglass() { vellumkit::VellumUtility::HourglassOff(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// Expands every ancestor of the node up to the root.
void expandPath(Node& node) {
    for (Node* p = node.Parent(); p; p = p->Parent()) p->setExpanded(true);
}

}  // namespace

PickerControls ObjectPicker::MakeControls(QWidget* page, PickerKind kind) {
    PickerControls c;
    c.tvwPredefinedProject = named(new TreeView(page), "tvwPredefinedProject");
    c.tvwPredefinedProject->setCheckboxes(true);
    c.chkDependent = named(new QCheckBox(QStringLiteral("&Include related items"), page), "chkDependent");
    // The pointers not set yet stay null for this kind. The other methods test them before use, so
    // a new control made below needs the same test.
    if (kind == PickerKind::PublicationScript) return c;
    c.butSearch = named(new QPushButton(QStringLiteral("Search..."), page), "butSearch");
    c.butLaunchRepository = named(new QPushButton(kind == PickerKind::NewProject
                                                      ? QStringLiteral("&Launch Repository Project...")
                                                      : QStringLiteral("&Launch Project..."),
                                                  page),
                                  "butLaunchRepository");
    c.rtxtComments = named(new platform::richtext::RichTextBox(page), "rtxtComments");
    c.rtxtComments->setLocked(true);
    auto* box = named(new QFrame(page), "picResource");
    box->setFrameShape(QFrame::StyledPanel);
    c.picResource = box;
    c.scResource = named(new platform::pictures::ScrollContainer(box), "scResource");
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(c.scResource);
    // The picture is a child of the container's canvas, not of the box, so hiding the box hides it
    // as well. Both start hidden, which leaves the comment box as the first preview.
    c.picGif = named(new platform::pictures::AnimatedPicture(c.scResource->Canvas()), "picGif");
    c.picGif->setVisible(false);
    box->setVisible(false);
    return c;
}

ObjectPicker::ObjectPicker(PickerKind kind, const PickerControls& controls, commoncontrols::ImageList* images,
                           QObject* parent)
    : QObject(parent), m_kind(kind), m_controls(controls), m_images(images) {
    TreeView* tree = m_controls.tvwPredefinedProject;
    tree->setCheckboxes(true);
    m_controls.chkDependent->setChecked(kind != PickerKind::PublicationScript);
    connect(tree, &TreeView::NodeCheck, this, &ObjectPicker::onNodeCheck);
    // Only the check handler is connected for this kind; without NodeClick no preview is ever
    // asked for by a click.
    if (kind == PickerKind::PublicationScript) return;
    connect(tree, &TreeView::NodeClick, this, &ObjectPicker::onNodeClick);
    // The default search is set only where there is a button for it; otherwise m_find stays empty
    // and onSearch returns at once.
    if (m_controls.butSearch) {
        connect(m_controls.butSearch, &QPushButton::clicked, this, &ObjectPicker::onSearch);
        // The Find Object dialog over the picker's tree, without tables.
        m_find = [](TreeView& tree, bool bTables) { return search::frmFindObject::GetObject(tree, bTables); };
    }
    if (m_controls.butLaunchRepository)
        connect(m_controls.butLaunchRepository, &QPushButton::clicked, this, &ObjectPicker::onLaunch);
}

ObjectPicker::~ObjectPicker() = default;

// An empty function is allowed and switches the search off; onSearch tests for it as well.
void ObjectPicker::setFindObject(FindObject find) {
    m_find = std::move(find);
    if (m_controls.butSearch) m_controls.butSearch->setEnabled(bool(m_find));
}

QWidget* ObjectPicker::window() const { return m_controls.tvwPredefinedProject->window(); }

// The old source is dropped before the new path is even looked at, so a failed call leaves no
// source rather than the former one. The tree is not touched here and shows the former project
// until FillRepository runs.
bool ObjectPicker::StartImportProject(const QString& sPath) {
    const bool repository = m_kind == PickerKind::NewProject;
    DropSourceProject();
    try {
        const vellumkit::VellumFileName file(sPath);
        if (sPath.isEmpty() || !file.Exists()) {
            warn(repository ? QStringLiteral("The Repository project cannot be found.")
                            : QStringLiteral("The project cannot be found."));
            return false;
        }
        // The project goes into m_source only once it is open, so SourceProject() does not hand
        // out a half-opened one.
        auto project = std::make_shared<lvengine::EngineProject>();
        project->OpenProjectReadOnly(file);
        m_source = std::move(project);
        return true;
    } catch (...) {
        m_source.reset();
        warn((repository ? QStringLiteral("This project cannot be opened.") : QStringLiteral("The project cannot be opened.")) +
             QStringLiteral("\r\n") + describe(std::current_exception()));
        return false;
    }
}

// The parameter holds its own share of the project, so passing the present source again is fine:
// dropping m_source does not destroy it. The graph is gone in any case and has to be built again.
void ObjectPicker::SetSourceProject(std::shared_ptr<lvengine::EngineProject> project) {
    DropSourceProject();
    m_source = std::move(project);
}

void ObjectPicker::DropSourceProject() {
    // The tree's previews and the graph read the source: they go with it.
    m_relations.reset();
    m_source.reset();
}

void ObjectPicker::FillRepository() {
    TreeView& tree = *m_controls.tvwPredefinedProject;
    // The optional lets one kind show the wait cursor for the whole method, while the destructor
    // still switches it off on every way out.
    std::optional<Hourglass> wait;
    if (m_kind == PickerKind::NewProject) {
        wait.emplace();
        // Lets waiting events, such as repaints of the page, run before the long fill blocks the
        // event loop.
        QApplication::processEvents();
    }
    try {
        // Thrown inside the try, so a call without a source ends in the same message as a failed
        // fill.
        if (!m_source) throw platform::Error(platform::err::Internal, QStringLiteral("ObjectPicker.FillRepository"),
                                             QStringLiteral("No project is open."));
        lvengine::EngineProject& source = *m_source;
        tree.setImageList(m_images);
        tree::SetRedraw(&tree, false);
        tree::ClearTree(tree, false);
        // The key "project" is relied on elsewhere: isSectionOrRoot stops the walk up the folders
        // at it, and onNodeCheck treats the root differently because of it.
        auto root = tree.Add(QString(), commoncontrols::tvwLast, QStringLiteral("project"), source.ProjectFile().FileName(),
                             QStringLiteral("project"));
        root->setBold(true);
        tree::FillOptions options;
        options.bCalledElsewhere = true;
        std::int32_t gauge = 0;
        tree::FillTemplates(tree, source, options, gauge, true, nullptr);
        if (m_kind != PickerKind::PublicationScript) {
            tree::FillComponents(tree, true, source, options, gauge, nullptr);
            tree::FillResources(tree, source, options, gauge, nullptr);
            databases::FillDatabases(tree, source, false, gauge, false, true, false, false, {});
        }
        if (Node* section = tree.find(QStringLiteral("templates"))) tree.setSelectedItem(section);
        tree::SortTree(tree, false);
        tree::CollapseProjectTree(tree);
        tree::SetRedraw(&tree, true);
    } catch (...) {
        // Redrawing was switched off above; without this line a failed fill would leave the tree
        // frozen on the screen.
        tree::SetRedraw(&tree, true);
        warn(QStringLiteral("An error occurred while filling the Project Tree.\r\n") + describe(std::current_exception()));
    }
    // Runs after success and failure alike, since the preview may still show an object of the
    // former source.
    clearPreview();
}

// A fresh graph replaces the old one, so calling this again does not add objects twice. Without a
// source the graph exists but stays empty.
void ObjectPicker::InitRelationships() {
    Hourglass wait;
    m_relations = std::make_unique<classObjectRelations>();
    m_relations->objProject = m_source.get();
    if (!m_source) return;
    processTable(*m_source->Components(), QStringLiteral("cId="));
    processTable(*m_source->Templates(), QStringLiteral("tId="));
}

// Adds one graph entry for each row that has code, under the prefix and the row's id: row 12 of
// the components goes in with "cId=" and "12". An error ends this table only; entries made before
// it stay, and InitRelationships goes on to the next table.
void ObjectPicker::processTable(dao::Recordset& rs, const QString& sPrefix) {
    const bool script = m_kind == PickerKind::PublicationScript;
    try {
        if (modShared::IsRecordsetEmpty(rs)) return;
        const QString lineEnd = QStringLiteral("\r\n");
        for (; !rs.Eof(); rs.MoveNext()) {
            ObjectFileRecord record;
            int state = 0;
            const QString code = GlobalRoutines::GetObjectCode(rs, record, false, !script, nullptr, state, m_source.get());
            // The loop header moves to the next row, so skipping here cannot hang on the same
            // record.
            if (code.isEmpty()) continue;
            const QString id = rs.Fields(QStringLiteral("Id")).AsText();
            QString templates, components, scripts, resources, databases;
            // The own id is compared by number whatever the kind (a template would lose the
            // component of its own id): the graph leaves the object's own key out itself.
            GlobalRoutines::GetOutgoingRelations(*m_source, code, id, templates, components, scripts, false, true,
                                                 resources, databases, true, !script, lineEnd, true);
            // The four lists always come in this order with three separators between them. An
            // empty list leaves two separators side by side or one at an end.
            m_relations->AddObject(id, templates + kSeparator + components + kSeparator + resources + kSeparator + databases,
                                   sPrefix);
        }
    } catch (...) {
        warn((m_kind == PickerKind::NewProject ? QStringLiteral("An error occurred while determining the relationships.")
                                               : QStringLiteral("An error occurred while reading the objects.")) +
             QStringLiteral("\r\n") + describe(std::current_exception()));
    }
}

// Asks the graph for everything the key needs and checks those nodes one by one. When
// InitRelationships has not run, an empty graph is put in place, so the call needs no null test
// later on.
void ObjectPicker::SetDependencies(const QString& sNodeKey, bool bSelect) {
    TreeView& tree = *m_controls.tvwPredefinedProject;
    if (!m_relations) m_relations = std::make_unique<classObjectRelations>();
    QString list;
    platform::tryStep([&] { m_relations->GetAllObjectsFrom(sNodeKey, list); });
    for (const QString& key : list.split(kSeparator, Qt::SkipEmptyParts)) {
        // Objects that use each other can lead back to the start. The starting node is the
        // caller's to check, so it is passed over.
        if (key == sNodeKey) continue;
        platform::tryStep([&] {
            Node* node = tree.find(key);
            if (!node) return;
            node->setChecked(true);
            // Expanding goes through all ancestors up to the root, while CheckParentFolders stops
            // below the section. Checked folders would become part of the selection; expanded ones
            // only make the node visible.
            if (m_kind == PickerKind::PublicationScript)
                expandPath(*node);
            else
                CheckParentFolders(node);
        });
    }
    // SelectAllChildren passes false for each child, so the selection does not jump through the
    // tree while a whole folder is checked.
    if (!bSelect) return;
    platform::tryStep([&] {
        if (Node* node = tree.find(sNodeKey)) {
            tree.setSelectedItem(node);
            node->EnsureVisible();
        }
    });
}

// The node itself is left alone. For a folder holding template A and a subfolder with B, the order
// is A, what A needs, the subfolder, B, what B needs. Each level of folders is one level of
// recursion.
void ObjectPicker::SelectAllChildren(Node& node, bool bIncludeRelated) {
    for (Node* child = node.Child(); child; child = child->Next()) {
        child->setChecked(true);
        if (bIncludeRelated) SetDependencies(child->Key(), false);
        if (child->Children() > 0) SelectAllChildren(*child, bIncludeRelated);
    }
}

std::vector<Node*> ObjectPicker::CheckedNodes() const {
    std::vector<Node*> out;
    for (Node* node : m_controls.tvwPredefinedProject->allNodes())
        if (node && node->Checked()) out.push_back(node);
    return out;
}

// Folders count as well as objects: a checked folder puts its id in the folder list of its kind.
// Checked sections and the root come along in CheckedNodes, and AddKey drops them.
classImportSelection ObjectPicker::GetSelectedItems() const {
    classImportSelection selection;
    for (const Node* node : CheckedNodes()) selection.AddKey(node->Key());
    return selection;
}

// Unchecking clears the nodes below and ends there. Checking handles the node's own related items
// first, then its children with theirs. Exceptions are caught here because Qt does not support
// letting them leave a slot.
void ObjectPicker::onNodeCheck(Node& node) {
    // A node the user checks may be removed by nothing here; its key is kept for the walk.
    const QString key = node.Key();
    try {
        if (!node.Checked()) {
            // Only what lies below goes: related items and folders checked with it stay.
            tree::SetChildrenChecked(node, false);
            return;
        }
        const bool related = m_controls.chkDependent->isChecked();
        if (related) SetDependencies(key, true);
        // For the root the related items are not looked up child by child: every node below it
        // gets checked anyway, so the lookups would only cost time.
        SelectAllChildren(node, key != QLatin1String("project") && related);
        if (m_kind == PickerKind::PublicationScript) return;
        node.EnsureVisible();
        // Sent only after all the checks are made, so a receiver that calls GetSelectedItems sees
        // the complete selection.
        if (m_kind == PickerKind::Import) emit NodeChecked();
    } catch (...) {
        modShared::ShowErrorBox(describe(std::current_exception()));
    }
}

void ObjectPicker::onNodeClick(Node& node) {
    try {
        preview(node);
    } catch (...) {
        modShared::ShowErrorBox(describe(std::current_exception()));
    }
}

// The key's prefix chooses the table and the rest is the id: "dbId=12" looks up 12 among the
// databases, which is why five characters are cut there and four elsewhere. Folders, sections,
// tables and the root give an empty comment.
void ObjectPicker::preview(Node& node) {
    const QString& key = node.Key();
    if (!m_source) {
        showComment(QString());
        return;
    }
    if (key.startsWith(QLatin1String("dbId=")))
        displayComment(*m_source->DatabasesScan(), key.mid(5));
    else if (key.startsWith(QLatin1String("tId=")))
        displayComment(*m_source->TemplatesScan(), key.mid(4));
    else if (key.startsWith(QLatin1String("cId=")))
        displayComment(*m_source->ComponentsScan(), key.mid(4));
    else if (key.startsWith(QLatin1String("pId=")))
        displayResource(key.mid(4));
    else
        showComment(QString());
}

// The index has to be set before Seek, which searches the current index. The id is compared as a
// number, so the text "12" is sought as 12. Without a match the method returns and the previous
// preview stays.
void ObjectPicker::displayComment(dao::Recordset& rs, const QString& sId) {
    rs.setIndex(QStringLiteral("IndexId"));
    rs.Seek(QStringLiteral("="), {sId.toInt()});
    if (rs.NoMatch()) return;
    bool resource = false;
    showComment(GlobalRoutines::GetObjectCommentRTF(rs, resource, m_source.get()));
}

void ObjectPicker::displayResource(const QString& sId) {
    if (!m_controls.picGif) return;
    dao::Recordset& rs = *m_source->ResourcesScan();
    rs.setIndex(QStringLiteral("IndexId"));
    rs.Seek(QStringLiteral("="), {sId.toInt()});
    if (rs.NoMatch()) return;
    // The data is read before any control changes, so if reading fails the previous preview is
    // still whole when the error is shown.
    QByteArray data = GlobalRoutines::GetResourceData(rs, m_source.get());
    if (m_controls.rtxtComments) {
        // The comment box and the picture box share one place on the page, so one is hidden when
        // the other is shown; showComment does the reverse.
        m_controls.rtxtComments->setVisible(false);
        m_controls.rtxtComments->clear();
    }
    MiscInterfaceFunctions::ShowResource(nullptr, *m_controls.picGif, m_controls.scResource, data, QString());
    // With no data the picture is hidden but its box still appears, so a resource without content
    // shows an empty frame.
    m_controls.picGif->setVisible(!data.isEmpty());
    if (m_controls.picResource) m_controls.picResource->setVisible(true);
}

// An empty text is valid and leaves an empty comment box, which preview uses for nodes that have
// no comment.
void ObjectPicker::showComment(const QString& rtf) {
    if (!m_controls.rtxtComments) return;
    m_controls.rtxtComments->setTextRTF(rtf);
    m_controls.rtxtComments->setVisible(true);
    if (m_controls.picResource) m_controls.picResource->setVisible(false);
}

// Empties both previews without changing which box is visible. ShowResource gets an empty array so
// that the former picture is replaced and does not merely stay hidden.
void ObjectPicker::clearPreview() {
    if (m_controls.rtxtComments) m_controls.rtxtComments->clear();
    if (m_controls.picGif) {
        QByteArray none;
        m_controls.picGif->setVisible(false);
        platform::tryStep([&] {
            MiscInterfaceFunctions::ShowResource(nullptr, *m_controls.picGif, m_controls.scResource, none, QString());
        });
    }
}

void ObjectPicker::onSearch() {
    if (!m_find) return;
    try {
        TreeView& tree = *m_controls.tvwPredefinedProject;
        // An empty key means the user cancelled. Then the selection and the preview stay as they
        // were.
        const QString key = m_find(tree, false);
        if (key.isEmpty()) return;
        Node* node = tree.find(key);
        if (!node) return;
        tree.setSelectedItem(node);
        node->EnsureVisible();
        // The preview is called directly because the node was reached by the search and not by a
        // click, which is what onNodeClick answers to.
        preview(*node);
    } catch (...) {
        modShared::ShowErrorBox(describe(std::current_exception()));
    }
}

// Opens the project's file by its path, apart from the read-only source, which stays open in the
// picker. Without a source the button does nothing.
void ObjectPicker::onLaunch() {
    if (!m_source) return;
    vellumkit::VellumUtility::OpenURL(m_source->ProjectFile().FullPath(), window());
}

}  // namespace projectwizards
