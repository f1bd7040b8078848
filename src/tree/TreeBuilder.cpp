/*
 * Fills the sections of the project tree from the project's recordsets. Each Fill function first
 * has PlaceFoldersInTree rebuild its section, then walks the object rows and hangs each node under
 * its folder; that order is needed because ParentNodes finds folders by keys already in the tree.
 * The same walk can feed the host's keyword lists and loading gauge. A missing key or picture
 * costs just the step it occurs in, while other platform errors end the builder with a message.
 * Folders left without a parent can be moved to the top level by RecouverFolders, inside a
 * transaction.
 */
#include "tree/TreeBuilder.h"

#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "store/LookupLists.h"
#include "store/MemoFields.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/modShared.h"
#include "tree/ITreeHost.h"
#include "tree/NodeKeys.h"
#include "tree/TreeHelpers.h"

#include <algorithm>
#include <vector>

namespace tree {

namespace {

using platform::Error;
namespace err = platform::err;

// A step that fails because a key is not in the tree or a picture is not in the image list
// is skipped; any other failure goes on to the builder's handler.
template <typename F>
void step(F&& f) {
    // The rest of f is abandoned at the failing call, but what it did before stays: a node already
    // added remains in the tree even if a later property fails.
    try {
        f();
    } catch (const Error& e) {
        if (e.number() != err::ElementNotFound) throw;
    }
}

// Text, Long and Boolean fields: Null reads as "", 0 and False.
QString text(const dao::Field& f) { return f.AsText(); }

std::int32_t number(const dao::Field& f) { return f.AsLong(); }

bool flag(const dao::Field& f) { return f.AsBool(); }

QString text(dao::Recordset& rs, const char* field) { return text(rs.Fields(QString::fromLatin1(field))); }
std::int32_t number(dao::Recordset& rs, const char* field) { return number(rs.Fields(QString::fromLatin1(field))); }

// The caller's counter goes up even without a host, so it stays right across the builders that
// share it; with the gauge switched off it does not move at all.
void gaugeStep(const FillOptions& o, std::int32_t& lGaugeValue, ITreeHost* host) {
    if (!o.bDisplayGauge) return;
    ++lGaugeValue;
    if (host) host->SetLoadingGauge(lGaugeValue);
}

// The startup screens are closed first so that they do not stay up while the message waits for an
// answer.
void reportBuilderError(ITreeHost* host, const QString& sentence, const QString& description) {
    if (host) host->CloseStartupScreens();
    modShared::ShowOperationError(sentence, description);
}

// Null without a host or without an engine; the image key functions receive that null as it is.
const lvengine::EngineBreakpoints* breakpointsOf(ITreeHost* host) {
    lvengine::EngineTemplates* engine = host ? host->Engine() : nullptr;
    return engine ? &engine->Breakpoints() : nullptr;
}

// The parent of an object row: its folder's node, else the section's; null when neither is
// in the tree. The folders' nodes are found once for a section's rows: by their id in a
// table while the ids are as small as a project's counters make them, else in a hash.
class ParentNodes {
public:
    // The section's node is looked up here, once, so the object must be created after
    // PlaceFoldersInTree has rebuilt the section. A later rebuild would leave the stored pointers
    // stale.
    ParentNodes(const TreeView& tree, QString prefix, const QString& section)
        : m_tree(tree), m_prefix(std::move(prefix)), m_section(tree.find(section)) {}
    // Folder id 0 means directly under the section. An id whose folder is not in the tree also
    // falls back to the section, so an object with a lost folder still shows.
    Node* of(std::int32_t folderId) {
        if (folderId == 0) return m_section;
        Node* found;
        if (folderId > 0 && folderId < kTabled) {
            // The table grows just far enough: the first row with folder 7 makes it 8 entries long
            // and searches the tree, and the next row with folder 7 is answered from entry 7. Ids
            // below 0 or from 65536 up go to the hash instead, so one huge id cannot inflate the
            // table.
            if (std::size_t(folderId) >= m_tabled.size()) m_tabled.resize(std::size_t(folderId) + 1);
            Known& known = m_tabled[std::size_t(folderId)];
            if (!known.looked) known = {lookUp(folderId), true};
            found = known.node;
        } else {
            auto it = m_folders.constFind(folderId);
            if (it == m_folders.cend()) it = m_folders.insert(folderId, lookUp(folderId));
            found = *it;
        }
        return found ? found : m_section;
    }

private:
    static constexpr std::int32_t kTabled = 1 << 16;
    // looked tells a folder not yet searched for from one searched for and absent. Without it, a
    // missing folder would be sought again for each of its rows.
    struct Known {
        Node* node = nullptr;
        bool looked = false;
    };
    Node* lookUp(std::int32_t folderId) const { return m_tree.find(NodeKey(m_prefix, folderId)); }
    const TreeView& m_tree;
    QString m_prefix;
    Node* m_section;
    std::vector<Known> m_tabled;
    QHash<std::int32_t, Node*> m_folders;
};

// The folders placed so far, each with its node when the step that made it went through;
// ids of the usual range are looked up in a table.
class PlacedFolders {
public:
    // Writes to node only when the folder is placed, and may then write null: the folder counts as
    // placed although the step that made its node did not go through.
    bool has(std::int32_t id, Node** node = nullptr) const {
        const Entry* e = nullptr;
        if (id > 0 && id < kTabled) {
            if (std::size_t(id) < m_tabled.size() && m_tabled[std::size_t(id)].placed) e = &m_tabled[std::size_t(id)];
        } else if (auto it = m_others.constFind(id); it != m_others.cend()) {
            e = &*it;
        }
        if (e && node) *node = e->node;
        return e != nullptr;
    }
    void add(std::int32_t id, Node* node) {
        if (id > 0 && id < kTabled) {
            // At least doubles the size, so ids arriving in ascending order do not force a resize
            // each time. With 8 entries, adding id 8 gives max(9, 16), that is 16.
            if (std::size_t(id) >= m_tabled.size()) m_tabled.resize(std::max(std::size_t(id) + 1, 2 * m_tabled.size()));
            m_tabled[std::size_t(id)] = {node, true};
        } else {
            m_others.insert(id, {node, true});
        }
    }
    // Joins both stores into one set. The loop starts at 1 because id 0 and negative ids are kept
    // in the hash, never in the table.
    QSet<std::int32_t> ids() const {
        QSet<std::int32_t> all(m_others.keyBegin(), m_others.keyEnd());
        for (std::size_t id = 1; id < m_tabled.size(); ++id)
            if (m_tabled[id].placed) all.insert(std::int32_t(id));
        return all;
    }

private:
    static constexpr std::int32_t kTabled = 1 << 16;
    struct Entry {
        Node* node = nullptr;
        bool placed = false;
    };
    std::vector<Entry> m_tabled;
    QHash<std::int32_t, Entry> m_others;
};

// Adds an object's node under its parent; a missing parent is a step left out.
Node* addUnder(TreeView& tree, Node* parent, QString key, QString name, QString image) {
    // Thrown with the same number that step skips, so a null parent is handled just like a key the
    // tree does not know.
    if (!parent) throw Error(err::ElementNotFound, QStringLiteral("TreeView.Nodes"), QStringLiteral("Element not found"));
    return tree.addNode(parent, commoncontrols::tvwChild, std::move(key), std::move(name), std::move(image));
}

// The bin's key doubles as the name of its picture. If the section is not in the tree, no bin is
// added and the builder goes on.
void addRecycleBin(TreeView& tree, const QString& section, const QString& key) {
    step([&] {
        auto bin = tree.Add(section, commoncontrols::tvwChild, key, QStringLiteral("Recycle Bin"), key);
        bin->setBold(true);
    });
}

}  // namespace

// One table feeds two sections: rows of Type 1 go under "make", the others under "templates".
// Folders and recycle bins are in place before the rows are tested, so an empty table still gives
// complete sections.
void FillTemplates(TreeView& tree, lvengine::EngineProject& project, const FillOptions& o, std::int32_t& lGaugeValue,
                   bool bIncludeScripts, ITreeHost* host) {
    try {
        PlaceFoldersInTree(tree, *project.TemplateFolders(), QStringLiteral("templates"), QStringLiteral("project"),
                           QStringLiteral("mapt"), QStringLiteral("Templates"), QStringLiteral("templates"), host);
        if (bIncludeScripts)
            PlaceFoldersInTree(tree, *project.MakeFolders(), QStringLiteral("make"), QStringLiteral("project"),
                               QStringLiteral("mapm"), QStringLiteral("Publication scripts"), QStringLiteral("scripts"),
                               host);
        if (o.bRecycleBin) {
            addRecycleBin(tree, QStringLiteral("templates"), QStringLiteral("deletedtemplates"));
            if (bIncludeScripts) addRecycleBin(tree, QStringLiteral("make"), QStringLiteral("deletedscripts"));
        }
        const lvengine::EngineBreakpoints* breakpoints = breakpointsOf(host);
        dao::Recordset& rs = *project.Templates();
        // The walk below has no MoveFirst of its own and starts wherever this test leaves the
        // cursor.
        if (modShared::IsRecordsetEmpty(rs)) return;
        // The fields are found once; each row reads them by position.
        const dao::Field& fId = rs.Fields(QStringLiteral("Id"));
        const dao::Field& fType = rs.Fields(QStringLiteral("Type"));
        const dao::Field& fExternal = rs.Fields(QStringLiteral("IsExternal"));
        const dao::Field& fName = rs.Fields(QStringLiteral("Name"));
        const dao::Field& fFolder = rs.Fields(QStringLiteral("FolderId"));
        const dao::Field& fDescription = rs.Fields(QStringLiteral("Description"));
        // The node takes the name over unless the syntax lists want it too.
        const bool nameWanted = o.bSyntax && host;
        // The walk reads these alone, however many fields the cursor was asked for before.
        rs.setReadAhead({&fId, &fType, &fExternal, &fName, &fFolder, nameWanted ? &fDescription : nullptr});
        ParentNodes templateParents(tree, QStringLiteral("mapt"), QStringLiteral("templates"));
        ParentNodes scriptParents(tree, QStringLiteral("mapm"), QStringLiteral("make"));
        for (; !rs.Eof(); rs.MoveNext()) {
            const dao::RowReads row(rs);
            const std::int32_t id = row.Long(fId);
            const std::int32_t type = row.Long(fType);
            const bool external = row.Bool(fExternal);
            QString name = row.Text(fName);
            const bool script = type == 1;
            // Scripts left out of the tree still reach the host's keyword list below, as that call
            // stands outside this block.
            if (!script || bIncludeScripts) {
                step([&] {
                    Node* parent = (script ? scriptParents : templateParents).of(row.Long(fFolder));
                    // The name may be moved away only because nothing reads it afterwards when
                    // nameWanted is false; when it is true, a copy goes to the node and
                    // AddTemplateScript still finds the text.
                    Node* node = addUnder(tree, parent, NodeKey(u"tId=", id), nameWanted ? name : std::move(name),
                                          GetTemplateImageKey(type, external, id, o.bCalledElsewhere, breakpoints));
                    // Script nodes keep the tree's default colour; the other templates get one of
                    // two colours by whether they are external.
                    if (!script) node->setForeColor(external ? kExternalColor : kBlack);
                });
                // Counted outside the step, so a row whose node was skipped still moves the gauge
                // on.
                gaugeStep(o, lGaugeValue, host);
            }
            // The flags are the ones ModifyTemplateScript gets after a rename: Type 1 gives false
            // and false, Type 2 gives true and true. The two calls have to stay in line.
            if (nameWanted) host->AddTemplateScript(name, row.Text(fDescription), !script, type == 2, id);
        }
    } catch (const Error& e) {
        reportBuilderError(host, QStringLiteral("An error occurred while adding templates and publication scripts to the "
                                                "Project Tree."),
                           e.description());
    }
}

// Follows the pattern of FillTemplates for a single section, but walks the scan cursor, leaving
// the position of the project's main Components cursor alone.
void FillComponents(TreeView& tree, bool bShowComponentSection, lvengine::EngineProject& project, const FillOptions& o,
                    std::int32_t& lGaugeValue, ITreeHost* host) {
    try {
        PlaceFoldersInTree(tree, *project.ComponentFolders(), QStringLiteral("components"), QStringLiteral("project"),
                           QStringLiteral("mapc"), QStringLiteral("Components"), QStringLiteral("components"), host);
        if (o.bRecycleBin) addRecycleBin(tree, QStringLiteral("components"), QStringLiteral("deletedcomponents"));
        const lvengine::EngineBreakpoints* breakpoints = breakpointsOf(host);
        dao::Recordset& rs = *project.ComponentsScan();
        // Parameters and Description serve the keyword list alone, so they are requested only
        // under the condition that guards AddComponent below.
        const bool syntax = o.bSyntax && host;
        rs.setReadAhead({&rs.Fields("Id"), &rs.Fields("IsExternal"), &rs.Fields("Name"), &rs.Fields("FolderId"),
                         syntax ? &rs.Fields("Parameters") : nullptr, syntax ? &rs.Fields("Description") : nullptr});
        const bool empty = modShared::IsRecordsetEmpty(rs);
        if (bShowComponentSection && empty && host) host->HideTemplateSection();
        ParentNodes parents(tree, QStringLiteral("mapc"), QStringLiteral("components"));
        // The emptiness found above is tested first, so the cursor is not asked for Eof when there
        // are no rows.
        for (; !empty && !rs.Eof(); rs.MoveNext()) {
            const std::int32_t id = number(rs, "Id");
            const bool external = flag(rs.Fields(QStringLiteral("IsExternal")));
            const QString name = text(rs, "Name");
            step([&] {
                auto node = addUnder(tree, parents.of(number(rs, "FolderId")), NodeKey(u"cId=", id),
                                     name, GetComponentImageKey(external, id, o.bCalledElsewhere, breakpoints));
                node->setForeColor(external ? kExternalColor : kBlack);
                node->setTag(QString());
            });
            gaugeStep(o, lGaugeValue, host);
            // Stands outside the step: a component whose node could not be added is still known to
            // the keyword list.
            if (o.bSyntax && host)
                host->AddComponent(name, external, GlobalRoutines::ReadMemoField(rs.Fields(QStringLiteral("Parameters"))),
                                   text(rs, "Description"), id);
        }
        if (bShowComponentSection && host) host->ShowTemplateSection();
    } catch (const Error& e) {
        reportBuilderError(host, QStringLiteral("An error occurred while adding components to the Project Tree."),
                           e.description());
    }
}

// Places folders and bin first, then the rows. An empty table hides the host's resource section
// and ends there, with the tree's section already built.
void FillResources(TreeView& tree, lvengine::EngineProject& project, const FillOptions& o, std::int32_t& lGaugeValue,
                   ITreeHost* host) {
    try {
        PlaceFoldersInTree(tree, *project.ResourceFolders(), QStringLiteral("resources"), QStringLiteral("project"),
                           QStringLiteral("mapp"), QStringLiteral("Resources"), QStringLiteral("resources"), host);
        if (o.bRecycleBin) addRecycleBin(tree, QStringLiteral("resources"), QStringLiteral("deletedresources"));
        dao::Recordset& rs = *project.Resources();
        rs.setReadAhead({&rs.Fields("Id"), &rs.Fields("IsExternal"), &rs.Fields("ImageIsExternal"), &rs.Fields("Name"),
                         &rs.Fields("FolderId")});
        if (modShared::IsRecordsetEmpty(rs)) {
            if (host) host->HideResourceSection();
            return;
        }
        ParentNodes parents(tree, QStringLiteral("mapp"), QStringLiteral("resources"));
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::int32_t id = number(rs, "Id");
            // Kept as variants rather than read as booleans, so that GetResourceImageKey can tell
            // Null from False. For the colour and for AddResource, Null counts as False.
            const QVariant external = rs.Fields(QStringLiteral("IsExternal")).Value();
            const QVariant linked = rs.Fields(QStringLiteral("ImageIsExternal")).Value();
            const QString name = text(rs, "Name");
            step([&] {
                auto node = addUnder(tree, parents.of(number(rs, "FolderId")), NodeKey(u"pId=", id),
                                     name, GetResourceImageKey(external, linked));
                node->setForeColor(!external.isNull() && external.toBool() ? kExternalColor : kBlack);
            });
            gaugeStep(o, lGaugeValue, host);
            if (o.bSyntax && host) host->AddResource(name, !linked.isNull() && linked.toBool(), id);
        }
    } catch (const Error& e) {
        reportBuilderError(host, QStringLiteral("An error occurred while adding resources to the Project Tree."),
                           e.description());
    }
}

// Rebuilds one section with its folders. Rows may come in any order: with folder 5 inside 3 listed
// before folder 3 at the top, the first pass skips 5 and places 3, and the second places 5.
// Folders that can never be reached are counted and, if the user agrees, moved to the top level.
void PlaceFoldersInTree(TreeView& tree, dao::Recordset& folders, const QString& sStartingKey, const QString& sParentKey,
                        const QString& sKeyPrefix, const QString& sStartNodeLabel, const QString& sStartNodeImage,
                        ITreeHost* host) {
    try {
        // Removing the old section node takes its children with it, so the keys are free again
        // when the section is filled a second time.
        if (Node* old = tree.find(sStartingKey)) tree.Remove(old);
        step([&] {
            auto start = tree.Add(sParentKey, commoncontrols::tvwChild, sStartingKey, sStartNodeLabel, sStartNodeImage);
            start->setBold(true);
        });
        // The rows are read once; each pass places the folders whose parent is placed, in the
        // rows' order, until a pass places none.
        if (modShared::IsRecordsetEmpty(folders)) return;
        struct FolderRow {
            std::int32_t id;
            std::int32_t parent;
            bool expanded;
            QString name;
        };
        std::vector<FolderRow> rows;
        {
            const dao::Field& fParent = folders.Fields(QStringLiteral("FolderId"));
            const dao::Field& fId = folders.Fields(QStringLiteral("Id"));
            const dao::Field& fExpanded = folders.Fields(QStringLiteral("Expanded"));
            const dao::Field& fName = folders.Fields(QStringLiteral("Name"));
            for (; !folders.Eof(); folders.MoveNext()) {
                const dao::RowReads row(folders);
                // All values are copied out here, since the later passes run over rows and no
                // longer touch the cursor.
                rows.push_back({row.Long(fId), row.Long(fParent), row.Bool(fExpanded), row.Text(fName)});
            }
        }
        PlacedFolders placed;
        // No real count is -1, so the first pass can never look like a standstill.
        int previousUnplaced = -1;
        int unplaced = 0;
        // Each folder newly placed lowers the count, so two equal counts mean no progress. With 5
        // in 3, 3 at the top and 9 in a missing 8, in that order, the counts are 2, 1 and 1, and
        // the loop breaks with one orphan. Folders that name each other as parent end the same
        // way.
        for (;;) {
            unplaced = 0;
            for (const FolderRow& row : rows) {
                const std::int32_t parent = row.parent;
                // The parent's node when this builder made it; otherwise it is sought by its key.
                Node* parentNode = nullptr;
                // For a placed parent, has also fills parentNode. It stays null for top-level
                // folders and for a parent whose step failed, and the node is then added by key
                // instead.
                if (parent != 0 && !placed.has(parent, &parentNode)) {
                    ++unplaced;
                    continue;
                }
                const std::int32_t id = row.id;
                // Later passes see the rows already placed again, and this skips them. A second
                // row with the same id is passed over too.
                if (placed.has(id)) continue;
                const bool expanded = row.expanded;
                const QString& name = row.name;
                Node* made = nullptr;
                step([&] {
                    const QString key = NodeKey(sKeyPrefix, id);
                    Node* node = parentNode
                                     ? tree.addNode(parentNode, commoncontrols::tvwChild, key, name, QStringLiteral("folder"))
                                     : tree.Add(parent == 0 ? sStartingKey : NodeKey(sKeyPrefix, parent),
                                                commoncontrols::tvwChild, key, name, QStringLiteral("folder"))
                                           .get();
                    node->setExpandedImage(QStringLiteral("folder"));
                    // Opening the folder also opens its direct parent, whatever that parent's own
                    // row said. The state is set once the node hangs in the tree, because Parent
                    // is needed.
                    if (expanded) {
                        node->setExpanded(true);
                        if (Node* p = node->Parent()) p->setExpanded(true);
                    } else {
                        node->setExpanded(false);
                    }
                    // Assigned last, so made is null if any call above failed, even when the node
                    // itself was added. Its children then look for it by key.
                    made = node;
                });
                // Recorded even when the step was skipped. Otherwise a folder with a failed node
                // would be counted as unplaced through its children and end the passes as if their
                // parent row were missing.
                placed.add(id, made);
            }
            if (unplaced == 0) return;
            if (unplaced == previousUnplaced) break;
            previousUnplaced = unplaced;
        }
        // Orphans: folders whose parent folder cannot be found, nested ones included.
        if (host) host->CloseStartupScreens();
        const QString question =
            QString::number(unplaced) +
            QStringLiteral(" folder(s) cannot be displayed because for some reason their parent folders cannot be "
                           "found.\r\nDo you want to place these folders at the top level of the tree (a backup will "
                           "be created before this action)?\r\nIf you choose No, then you may try to reload the "
                           "project.");
        using namespace platform::ui;
        if (MsgBox(question, mb::YesNo | mb::Critical, platform::ui::ProductTitle()) != Yes) return;
        // The folders move only once the promised backup exists.
        if (!host || !host->BackupProject(true)) return;
        RecouverFolders(placed.ids(), folders, sStartingKey, sKeyPrefix, tree);
    } catch (const Error& e) {
        reportBuilderError(host, QStringLiteral("An error occurred while adding folders to the Project Tree."),
                           e.description());
    }
}

// Gives each folder outside placed the parent 0, so nested orphans lose their nesting: with 9 in a
// missing 8 and 10 in 9, both end at the top level. All rows change in one transaction, and a
// failure returns false with the tree untouched.
bool RecouverFolders(const QSet<std::int32_t>& placed, dao::Recordset& folders, const QString& sRootKey,
                     const QString& sKeyPrefix, TreeView& tree) {
    namespace mif = MiscInterfaceFunctions;
    // The caller has already read this cursor to its end. The loop below does not rewind it and
    // depends on this test to leave it on the first row.
    if (modShared::IsRecordsetEmpty(folders)) return false;
    // Remembered before the transaction begins, so that giving up rolls back to this level and
    // leaves a transaction opened by the caller alone.
    const std::int32_t depth = mif::TransactionDepth;
    if (!mif::BeginTransaction(true, 2)) return false;
    struct Moved {
        std::int32_t id;
        QString name;
    };
    std::vector<Moved> moved;
    // Cancels a pending edit before rolling back. An error from that cancel is swallowed, as the
    // rollback has to happen regardless. It always returns false so that failing steps can return
    // its result directly.
    auto giveUp = [&] {
        try {
            if (folders.EditMode() != 0) folders.CancelUpdate();
        } catch (const Error&) {
        }
        while (mif::TransactionDepth > depth) mif::RollbackTransaction();
        return false;
    };
    try {
        for (; !folders.Eof(); folders.MoveNext()) {
            const std::int32_t id = number(folders, "Id");
            if (placed.contains(id)) continue;
            if (mif::EditRecord(folders, true, 2, false, false) != mif::LockRetryDone) return giveUp();
            folders.Fields(QStringLiteral("FolderId")).setValue(0);
            // Id and name are kept for the nodes added later, when the cursor has moved on.
            moved.push_back({id, text(folders, "Name")});
            if (mif::UpdateRecord(folders, true, 2, true, false) != mif::LockRetryDone) return giveUp();
        }
        // A commit that fails is handled like a failed row: the levels still open are rolled back
        // and no node is added.
        if (!mif::CommitTransaction(&folders, true, 2)) return giveUp();
    } catch (const Error&) {
        return giveUp();
    }
    // Nodes are added only after the commit, so the tree never shows a move that was rolled back.
    // Objects filled afterwards find these folders by their keys like the others.
    for (const Moved& m : moved)
        step([&] {
            auto node = tree.Add(sRootKey, commoncontrols::tvwChild, NodeKey(sKeyPrefix, m.id), m.name,
                                 QStringLiteral("folder"));
            node->setExpandedImage(QStringLiteral("folder"));
        });
    // True means that the rows were stored; a node skipped by its step does not change the result.
    return true;
}

}  // namespace tree
