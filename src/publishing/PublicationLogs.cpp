/*
 * Shows the publication logs: a combo lists the user's logs, a tree holds one top node for each
 * published document, and the commands act on the selected node's tag. A top node starts with a
 * single placeholder child; opening it, or the link check, replaces that child with the details
 * unpacked from the document's log row. Engine events add nodes during a publication and start the
 * link check at its end. Two flags carry state between calls: m_suspendClick mutes the combo while
 * code changes it, and m_reportSaved tells that the message pane shows a node's report in place of
 * its own text.
 */
#include "publishing/PublicationLogs.h"

#include "mainwindow/IProjectTree.h"
#include "mainwindow/MenuState.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineLogEntry.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/ftp/FtpErrors.h"
#include "platform/system/DateText.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/vellumkit/VellumFileName.h"
#include "platform/vellumkit/VellumUtility.h"
#include "publishing/DocumentRendering.h"
#include "publishing/InfoPane.h"
#include "publishing/LinkCheck.h"
#include "publishing/MessagePane.h"
#include "tree/RowFields.h"
#include "publishing/TargetFtp.h"
#include "publishing/Title.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"
#include "store/modShared.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <cmath>

namespace publishing {

using commoncontrols::Node;
using commoncontrols::tvwChild;
using commoncontrols::tvwLast;
using LogFields::LogNodeTag;
namespace mb = platform::ui::mb;

namespace {

// The tree's red is 255, while MessageLayout uses 0xFF0000 for the message pane; the two constants
// cannot be exchanged.
constexpr std::uint32_t kRed = 255;
constexpr int kLogHelpContext = 18;
constexpr int kF1 = 112;

const classApplicationSettings& settings() { return *objApplicationSettings; }

QString fieldText(dao::Recordset& rs, const char* name) { return rs.Fields(name).AsText(); }

// A node's caption: a fixed beginning and a text of the log, in one allocation.
QString captioned(QStringView prefix, QStringView text) {
    QString out;
    out.reserve(prefix.size() + text.size());
    out.append(prefix).append(text);
    return out;
}

// The column name goes into the query as it stands, so it must be a literal from this code. Only
// the id travels as a parameter.
std::shared_ptr<dao::Recordset> logRows(dao::Database& db, const char* where, long long id) {
    return db.OpenRecordset(QStringLiteral("select * from PublishLog where ") + QString::fromLatin1(where) + QStringLiteral(" = ?"),
                            dao::dbOpenDynaset, 0, {id});
}

// Each step of an event gets a call of its own, so that one that fails does not keep the following
// ones from running.
void quietly(const std::function<void()>& step) { platform::tryStep(step); }

}  // namespace

PublicationLogs::PublicationLogs(const Controls& controls, InfoPane& pane, mainwindow::MenuState& menus, TargetFtp& ftp,
                                 QObject* parent)
    : QObject(parent), m_c(controls), m_pane(pane), m_menus(menus), m_ftp(ftp) {
    // Qt emits activated only for a choice made by the user. A choice made by code has to call
    // ComboClick() itself, as FillPublishLogsSelected() does.
    if (m_c.cmbPublishLogs)
        connect(m_c.cmbPublishLogs, QOverload<int>::of(&QComboBox::activated), this, [this](int) { ComboClick(); });
    if (m_c.tlbPublishLogs)
        for (QAction* a : m_c.tlbPublishLogs->actions())
            connect(a, &QAction::triggered, this, [this, a] { ButtonClick(a->objectName()); });
    if (auto* tree = m_c.tvwPublicationLog) {
        connect(tree, &commoncontrols::TreeView::Expand, this, [this](Node& node) {
            // One child means that only the placeholder is there: a filled document has at least
            // two, its file name and its URL. The kind is tested as well because other nodes, such
            // as a copied file with its destination, also have exactly one child and must not be
            // filled.
            if (node.Children() != 1) return;
            const auto tag = LogNodeTag::parse(node.Tag().toString());
            if (tag && tag->kind == LogNodeKind::PublishedTemplate) ExpandLog(node);
        });
        connect(tree, &commoncontrols::TreeView::NodeClick, this, [this](Node& node) { NodeClick(&node); });
        connect(tree, &commoncontrols::TreeView::MouseDown, this,
                [this](int button, int, double x, double y) { MouseDown(button, x, y); });
        connect(tree, &commoncontrols::TreeView::DblClick, this, [this] { DblClick(); });
        connect(tree, &commoncontrols::TreeView::KeyDown, this, [this](platform::ui::KeyArgs& key) { KeyDown(key.KeyCode); });
    }
}

PublicationLogs::~PublicationLogs() = default;

std::shared_ptr<lvengine::EngineProject> PublicationLogs::project() const { return GlobalRoutines::objProject(); }

// The returned pointer owns nothing, so callers use it at once and do not keep it.
lvengine::EngineTemplates* PublicationLogs::engine() const { return hooks.engine ? hooks.engine().get() : nullptr; }

// ---- the log list -----------------------------------------------------------------------

long long PublicationLogs::FillPublishLogs(bool bSelectLast, bool bSuspendClickEvent) {
    return FillPublishLogsSelected(bSelectLast, bSuspendClickEvent);
}

// Rebuilds the list and returns the id of the log it ends on. The result is 0 when the placeholder
// entry is chosen, when there is no list, database or log, and when reading fails.
long long PublicationLogs::FillPublishLogsSelected(bool bSelectLast, bool bSuspendClickEvent) {
    QComboBox* list = m_c.cmbPublishLogs;
    if (!list) return 0;
    platform::ui::BusyCursor busy;
    // The text is taken before the list is cleared, because the old entry is found again by its
    // caption and not by its id.
    const QString remembered = list->currentText();
    m_suspendClick = true;
    list->clear();
    m_suspendClick = false;
    try {
        const auto p = project();
        if (!p || !p->Database()) return 0;
        // The user name is a query parameter, so no name can change the query.
        const auto rs = p->Database()->OpenRecordset(QStringLiteral("select * from UserLog where User = ?"),
                                                     dao::dbOpenDynaset, 0, {settings().sUsername});
        // Without a log the placeholder is not added either: the list stays empty and HasLogs()
        // answers false.
        if (rs->Eof()) return 0;
        m_suspendClick = true;
        // The placeholder carries id 0, so SelectedLogId() needs no special case for it. It also
        // means that a list of fewer than two entries holds no log, which the delete commands
        // test.
        list->addItem(LogFields::kPlaceholderEntry, 0LL);
        list->setCurrentIndex(0);
        for (; !rs->Eof(); rs->MoveNext())
            list->addItem(platform::DateText::GeneralDateText(rs->Fields(QStringLiteral("TimeStamp")).Value().toDateTime()),
                          static_cast<long long>(rs->Fields(QStringLiteral("ID")).AsLong()));
        m_suspendClick = false;
        int chosen = -1;
        if (bSelectLast) {
            chosen = list->count() - 1;
        } else if (!remembered.isEmpty()) {
            // Two logs with the same time text cannot be told apart here; the first one is chosen.
            chosen = list->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive);
        }
        // Index 0 is the placeholder and -1 a caption that is gone; neither opens a log. With
        // three logs the list counts four entries, and bSelectLast chooses index 3.
        if (chosen > 0) {
            // With bSuspendClickEvent the entry is still chosen, but ComboClick() returns at once
            // and the tree keeps what it shows.
            m_suspendClick = bSuspendClickEvent;
            list->setCurrentIndex(chosen);
            // Choosing from code is the list's click.
            ComboClick();
            m_suspendClick = false;
        }
    } catch (const std::exception&) {
        // An exception can leave the loop above with the flag set; left that way it would mute the
        // user's own clicks from then on.
        m_suspendClick = false;
        return 0;
    }
    return SelectedLogId();
}

long long PublicationLogs::SelectedLogId() const {
    if (!m_c.cmbPublishLogs || m_c.cmbPublishLogs->currentIndex() < 0) return 0;
    return m_c.cmbPublishLogs->currentData().toLongLong();
}

bool PublicationLogs::HasLogs() const { return m_c.cmbPublishLogs && m_c.cmbPublishLogs->count() > 0; }

void PublicationLogs::ComboClick() {
    // The placeholder stands for no log, so choosing it leaves the tree as it is.
    if (m_suspendClick || !m_c.cmbPublishLogs || m_c.cmbPublishLogs->currentText() == LogFields::kPlaceholderEntry) return;
    ShowLog(SelectedLogId(), 0, true);
}

// ---- the tree ---------------------------------------------------------------------------

void PublicationLogs::ClearLogTree() {
    if (!m_c.tvwPublicationLog) return;
    m_c.tvwPublicationLog->SetRedraw(false);
    m_c.tvwPublicationLog->Clear();
    m_c.tvwPublicationLog->SetRedraw(true);
}

void PublicationLogs::ShowSelectedLog() { ShowLog(SelectedLogId(), 0, false); }

void PublicationLogs::CollapsePubTree() {
    if (!m_c.tvwPublicationLog) return;
    // Every node, so that a node opened again shows its children closed; a node that fails
    // is left as it is.
    for (Node* node : m_c.tvwPublicationLog->allNodes())
        if (node) platform::tryStep([node] { node->setExpanded(false); });
}

bool PublicationLogs::LogNodeExists(const QString& sKey) const {
    return m_c.tvwPublicationLog && m_c.tvwPublicationLog->find(sKey) != nullptr;
}

// Works in two ways. With a log id it adds that single entry and ignores lUserLogId; with 0 it
// adds every entry of the user log. Entries already in the tree are skipped, so calling it again
// without bClearTree only adds what is missing and keeps filled or opened nodes.
void PublicationLogs::ShowLog(long long lUserLogId, long long lLogId, bool bClearTree) {
    auto* tree = m_c.tvwPublicationLog;
    if (!tree) return;
    platform::ui::BusyCursor busy;
    // The top node of the row the recordset stands on, unless the tree has it.
    const auto addTop = [&](dao::Recordset& rs) {
        // The row's id gives both the node's key and the last field of its tag: the key finds the
        // node from a log id, as in markMissing(), and the tag leads fillLog() back to the row.
        const long long id = rs.Fields(QStringLiteral("ID")).AsLong();
        const QString key = LogFields::TopKey(id);
        if (LogNodeExists(key)) return;
        const QString image = rs.Fields(QStringLiteral("TemplateType")).Value().toInt() == 0 ? QStringLiteral("template")
                                                                                              : QStringLiteral("templateserverscript");
        const auto top = tree->Add(QString(), tvwLast, key, fieldText(rs, "Name") + fieldText(rs, "ParamExtension"), image);
        LogNodeTag tag;
        tag.kind = LogNodeKind::PublishedTemplate;
        tag.id = fieldText(rs, "ObjectId");
        tag.path = fieldText(rs, "FileName");
        tag.url = fieldText(rs, "url");
        tag.logId = QString::number(id);
        top->setTag(tag.text());
        // The placeholder lets the node be opened before its details are read, and a child count
        // of one marks it as not yet filled.
        const auto placeholder = tree->Add(top.get(), tvwChild, LogFields::PlaceholderKey(key), QString());
        placeholder->setTag(LogFields::kPlaceholderTag);
    };
    try {
        const auto p = project();
        if (!p || !p->Database()) return;
        if (lLogId != 0) {
            // One entry, as after each published document: sought on the project's log table
            // cursor, which stays open, instead of a query of its own.
            const auto rs = p->PublishLogTable();
            tree::SeekId(*rs, lLogId);
            if (bClearTree) ClearLogTree();
            if (!rs->NoMatch()) addTop(*rs);
            return;
        }
        // The query runs before the tree is cleared, so a query that fails leaves the old tree
        // standing.
        const auto rs = logRows(*p->Database(), "UserLogId", lUserLogId);
        if (bClearTree) ClearLogTree();
        for (; !rs->Eof(); rs->MoveNext()) addTop(*rs);
    } catch (const std::exception&) {
        // What was added so far stays.
    }
}

// Gives "_1", "_2" and so on. The underscore keeps these keys apart from the "root" keys, which
// other methods look up.
QString PublicationLogs::GetLogKey() { return QStringLiteral("_") + QString::number(++m_keyCounter); }

// Removes the node itself when its log row is gone, so a caller must not use the reference
// afterwards.
void PublicationLogs::ExpandLog(Node& objNode) { fillLog(objNode, true); }

// Replaces the placeholder of a document's node with the details of its log row. For a row that no
// longer exists, removeGone decides: true takes the node out of the tree, false leaves it
// untouched.
void PublicationLogs::fillLog(Node& objNode, bool removeGone) {
    auto* tree = m_c.tvwPublicationLog;
    const auto p = project();
    if (!tree || !p) return;
    const auto tag = LogNodeTag::parse(objNode.Tag().toString());
    if (!tag) return;
    const auto rs = p->PublishLogTable();
    tree::SeekId(*rs, tag->logId.toLongLong());
    // This return comes before the placeholder is removed. The node therefore still counts one
    // child, and a later call finds it unfilled.
    if (rs->NoMatch() && !removeGone) return;
    const QString topKey = objNode.Key();
    if (Node* placeholder = tree->find(LogFields::PlaceholderKey(topKey))) tree->Remove(placeholder);
    if (rs->NoMatch()) {
        tree->Remove(&objNode);
        return;
    }
    const QString general = QStringLiteral("general");
    // The packed fields are read where they stand: the nodes get their captions and tags
    // made once each, without lists of the records and their fields in between.
    auto child = [&](Node* parent, const QString& key, const QString& text, const QString& image) {
        return tree->Add(parent, tvwChild, key, text, image);
    };
    child(&objNode, GetLogKey(), captioned(u"Filename: ", fieldText(*rs, "FileName")), general);
    child(&objNode, GetLogKey(), captioned(u"URL: ", fieldText(*rs, "url")), general);
    const QString report = fieldText(*rs, "Report");
    if (!report.isEmpty()) {
        const auto n = child(&objNode, GetLogKey(), LogFields::kReportNode, general);
        n->setForeColor(kRed);
        n->setBold(true);
        // This tag is the report's text itself and not a packed node tag. NodeClick() knows the
        // node by its caption and puts the tag into the message pane.
        n->setTag(report);
    }
    if (const QString list = fieldText(*rs, "Parameters"); !list.isEmpty())
        addLogParameters(child(&objNode, GetLogKey(), QStringLiteral("Parameters"), QStringLiteral("parameters")).get(), list,
                         LogFields::kParameters);
    if (const QString list = fieldText(*rs, "Links"); !list.isEmpty()) {
        // This group has a fixed key instead of a counted one, because markMissing() must find it
        // again from the document's key.
        const auto group = child(&objNode, LogFields::LinksKey(topKey), QStringLiteral("Links"), QStringLiteral("links"));
        // A link record holds the caption, the packed parameters, the URL, the template id and the
        // path. The parameters are a packed text inside a field, which works because
        // kLinkParameters uses other separators (7 and 8) than kLinks (0 and 4).
        LogFields::ForEachRecord(list, LogFields::kLinks, [&](const LogFields::Record& r) {
            const auto link = child(group.get(), QString(), r.field(1).toString(), general);
            link->setTag(LogNodeTag::text(LogNodeKind::LinkedTemplate, r.field(4), r.field(5), {}));
            if (!r.field(2).isEmpty())
                addLogParameters(child(link.get(), QString(), QStringLiteral("Parameters"), general).get(), r.field(2),
                                 LogFields::kLinkParameters);
            child(link.get(), QString(), captioned(u"URL: ", r.field(3)), general)
                ->setTag(LogNodeTag::text(LogNodeKind::LinkUrl, {}, {}, r.field(3)));
        });
    }
    if (const QString list = fieldText(*rs, "Resources"); !list.isEmpty()) {
        const auto group = child(&objNode, GetLogKey(), QStringLiteral("Resources"), QStringLiteral("resources"));
        // Here the path is field 4 and the id field 5, the reverse of a link record. The resource
        // takes both into its tag, while its URL node carries only the URL.
        LogFields::ForEachRecord(list, LogFields::kResources, [&](const LogFields::Record& r) {
            const auto res = child(group.get(), QString(), r.field(1).toString(), general);
            res->setTag(LogNodeTag::text(LogNodeKind::Resource, r.field(5), r.field(4), {}));
            child(res.get(), QString(), captioned(u"Destination: ", r.field(2)), general)
                ->setTag(LogNodeTag::text(LogNodeKind::ResourceDestination, {}, r.field(4), {}));
            child(res.get(), QString(), captioned(u"URL: ", r.field(3)), general)
                ->setTag(LogNodeTag::text(LogNodeKind::ResourceUrl, {}, {}, r.field(3)));
        });
    }
    if (const QString list = fieldText(*rs, "Files"); !list.isEmpty()) {
        const auto group = child(&objNode, GetLogKey(), QStringLiteral("Copied files"), QStringLiteral("files"));
        // Field 3 is the path behind the file's node and field 4 the one behind its destination;
        // fields 1 and 2 are only shown. No id is stored, so these nodes have no definition to go
        // to.
        LogFields::ForEachRecord(list, LogFields::kFiles, [&](const LogFields::Record& r) {
            const auto file = child(group.get(), QString(), r.field(1).toString(), general);
            file->setTag(LogNodeTag::text(LogNodeKind::CopiedFile, {}, r.field(3), {}));
            child(file.get(), QString(), captioned(u"Destination: ", r.field(2)), general)
                ->setTag(LogNodeTag::text(LogNodeKind::CopiedFileDestination, {}, r.field(4), {}));
        });
    }
}

// Adds one "name: value" node for each pair. The 2 in the reserved size is the colon and the
// blank, and a pair without a value still shows them. The list is only a view, so the caller's
// text must live until the call returns.
void PublicationLogs::addLogParameters(Node* parent, QStringView list, LogFields::Packing packing) {
    const QString general = QStringLiteral("general");
    LogFields::ForEachRecord(list, packing, [&](const LogFields::Record& pair) {
        const QStringView name = pair.field(1), value = pair.field(2);
        QString text;
        text.reserve(name.size() + 2 + value.size());
        text.append(name).append(u": ").append(value);
        m_c.tvwPublicationLog->Add(parent, tvwChild, QString(), text, general);
    });
}

// ---- deleting ---------------------------------------------------------------------------

void PublicationLogs::PubTreeDeleteCurrent() {
    QComboBox* list = m_c.cmbPublishLogs;
    const auto p = project();
    if (!list || !p || list->count() < 2 || list->currentText() == LogFields::kPlaceholderEntry) return;
    p->DeletePublishLogs(settings().sUsername, list->currentText());
    ClearLogTree();
    // The refill remembers the caption of the deleted log. When no entry has that caption any more
    // the list rests on the placeholder, or stays empty if this was the last log.
    FillPublishLogsSelected(false, false);
}

void PublicationLogs::PubTreeDeleteAll() {
    QComboBox* list = m_c.cmbPublishLogs;
    const auto p = project();
    if (!list || !p || list->count() < 2 || list->currentText() == LogFields::kPlaceholderEntry) return;
    if (platform::ui::MsgBox(QStringLiteral("Are you sure you want to delete all publication logs?"), mb::Question | mb::YesNo,
                             kTitle) != platform::ui::Yes)
        return;
    p->DeletePublishLogs(settings().sUsername, QString());
    FillPublishLogsSelected(false, false);
    ClearLogTree();
}

void PublicationLogs::ButtonClick(const QString& key) {
    // This button only opens the menu; nothing is deleted until a command is chosen there.
    if (key == QStringLiteral("remove")) {
        if (hooks.showPopup) hooks.showPopup(QStringLiteral("mnuPublicationTree"));
    } else if (key == QStringLiteral("refresh")) {
        const auto* e = engine();
        // Refreshing has an effect only while the engine runs unpaused. During a pause
        // objTemplates_LogAdded() shows each new entry by itself.
        if (e && e->IsRunning() && !e->IsPaused()) ShowLog(SelectedLogId(), 0, false);
    }
}

// ---- engine events ----------------------------------------------------------------------

void PublicationLogs::objTemplates_UserLogCreated() { FillPublishLogsSelected(true, false); }

void PublicationLogs::objTemplates_LogAdded(const lvengine::EngineLogEntry& objLog) {
    quietly([&] {
        const auto* e = engine();
        // The entry is shown at once when the tree follows the publication or the engine is
        // paused; otherwise it waits for a refresh or for objTemplates_CheckHyperlinks(). The
        // first argument is not used, since a log id is given.
        if (settings().bContinuousPubTreeUpdate || (e && e->IsPaused())) ShowLog(0, objLog.LogId(), false);
    });
    quietly([&] { m_pane.txtOutputSoFar->setText(QString()); });
    quietly([&] { m_pane.lvwIdentifiers->clear(); });
}

void PublicationLogs::objTemplates_CheckHyperlinks(bool bLastItemPublished) {
    // Brings the tree up to date before the check, because markMissing() throws for a document
    // that has no node. It comes first even when the check is then skipped.
    if (!settings().bContinuousPubTreeUpdate) quietly([&] { ShowLog(SelectedLogId(), 0, false); });
    const bool stopped = hooks.stopRequested && hooks.stopRequested();
    if (!stopped && bLastItemPublished) quietly([&] { CheckLinks(); });
}

// Marks the links of one published document that lead to a missing file. A document without a node
// in the tree is an error for the caller; a document without a links group is not, and nothing is
// marked.
void PublicationLogs::markMissing(long long logId, const QString& fullPath) {
    auto* tree = m_c.tvwPublicationLog;
    const QString topKey = LogFields::TopKey(logId);
    Node* top = tree ? tree->find(topKey) : nullptr;
    if (!top)
        throw platform::Error(platform::err::ElementNotFound, QStringLiteral("frmMain.CheckLinks"),
                              QStringLiteral("The published document is not in the log tree."));
    // Filling takes the document's node away when its row is gone: only its key is used after.
    if (top->Children() == 1) ExpandLog(*top);
    Node* group = tree->find(LogFields::LinksKey(topKey));
    if (!group) return;
    // Every link whose tag holds the path is marked, not just the first, since a document can link
    // to the same file several times. Letter case counts.
    for (Node* link : group->childNodes()) {
        if (!link->Tag().toString().contains(fullPath, Qt::CaseSensitive)) continue;
        link->setImage(QStringLiteral("question"));
        link->setBold(true);
        link->setForeColor(kRed);
        link->EnsureVisible();
    }
}

// Hands the tree, the FTP connection and the info pane to LinkCheck as callbacks and runs it on
// the selected log. Does nothing when the setting is off or no database is open.
void PublicationLogs::CheckLinks() {
    if (!settings().bCheckLinks) return;
    const auto p = project();
    if (!p || !p->Database()) return;
    LinkCheck::Hooks h;
    h.message = hooks.message;
    // Both the profile and its FTP settings are read when the check asks for a connection, so a
    // check that never does needs no current profile.
    h.connectFtp = [this, p] {
        const auto profile = p->Profiles().CurrentProfile();
        if (!profile) throw platform::Error(TargetFtp::kErrConnect, QStringLiteral("frmMain.FTPConnect"), QStringLiteral("No profile is current."));
        m_ftp.FTPConnect(FtpSettings::of(*profile));
    };
    h.ftpExists = [this](const QString& file) { return m_ftp.FTPFileExists(file); };
    h.ftpLookAhead = [this](const QStringList& files) { m_ftp.FTPFileExistsAhead(files); };
    h.ftpWaits = [this](const QString& file) { return m_ftp.FTPAnswerWaits(file); };
    h.ftpAnswerAhead = [this](qsizetype index) { return m_ftp.FTPAnswerAhead(index); };
    h.fillDocument = [this](long long logId) {
        // What markMissing would fill; a document not in the tree or whose row is gone is
        // left for it to meet in its turn.
        Node* top = m_c.tvwPublicationLog ? m_c.tvwPublicationLog->find(LogFields::TopKey(logId)) : nullptr;
        // Passes false so that filling ahead never removes a node; markMissing() fills with true
        // and decides about missing rows itself.
        if (top && top->Children() == 1) fillLog(*top, false);
    };
    h.markMissing = [this](long long logId, const QString& path) { markMissing(logId, path); };
    h.stopRequested = hooks.stopRequested;
    // Events run in the middle of the check, so the tree may change between two steps. The
    // callbacks therefore look nodes up by key each time and hold no node pointers.
    h.doEvents = [] { QCoreApplication::processEvents(); };
    h.openPane = [this] {
        m_pane.ShowDebugPane(false);
        m_pane.ShowDebug();
    };
    // The tree follows the marks once, at the end, not at each marked link.
    auto* tree = m_c.tvwPublicationLog;
    if (tree) tree->SetRedraw(false);
    // A guard, so that drawing comes back on even when the check throws. Guards end in reverse
    // order: the look-ahead is ended first, then the tree is drawn.
    const auto redraw = qScopeGuard([tree] {
        if (tree) tree->SetRedraw(true);
    });
    // What was tested ahead and not asked for ends with the check.
    const auto endLookAhead = qScopeGuard([this] { m_ftp.EndLookAhead(); });
    LinkCheck(h).Run(*p->Database(), SelectedLogId());
}

// ---- selecting nodes --------------------------------------------------------------------

QString PublicationLogs::selectedTag() const {
    // No selection gives the same answer as a node without a tag, and both parse to nothing.
    const Node* n = m_c.tvwPublicationLog ? m_c.tvwPublicationLog->SelectedItem() : nullptr;
    return n ? n->Tag().toString() : QString();
}

// Switches the menu commands and, where there is one, the matching button of the info pane to what
// the node offers. A tag that stands for nothing turns all five off.
void PublicationLogs::applyStates(const QString& tag) {
    const LogFields::CommandStates s = LogFields::StatesFor(tag);
    auto apply = [this](const char* tool, const char* button, bool on) {
        quietly([&] { m_menus.EnableMenu(QString::fromLatin1(tool), on); });
        if (button)
            if (QAction* a = m_pane.Button(QString::fromLatin1(button))) a->setEnabled(on);
    };
    apply("mnuViewShowInBrowser", "showinbrowser", s.showInBrowser);
    apply("mnuViewShowInLumivarde", nullptr, s.showInLumivarde);
    // Selecting a published document also loads it into the preview, which may read a file or
    // connect to the server. It happens before the remaining commands are switched, and of all
    // node kinds only a published document gets here.
    if (s.showInLumivarde) ViewShowInLumivarde();
    apply("mnuViewExplore", "explore", s.explore);
    apply("mnuViewGoToDefinition", "gotodefinition", s.goToDefinition);
    apply("mnuViewLaunch", "launch", s.launch);
}

// Shows the report of a "Warnings and Errors" node in the message pane, or puts the pane's own
// text back and sets the commands for any other node. The pane's tag holds that text in the
// meantime.
void PublicationLogs::NodeClick(Node* node) {
    if (node) {
        MessagePane& messages = *m_pane.rtxtMessages;
        if (node->Text() == LogFields::kReportNode) {
            // The pane's own text is kept only once: a second click in a row keeps it.
            if (!m_reportSaved) {
                messages.setTag(messages.TextRTF());
                m_reportSaved = true;
            }
            messages.setTextRTF(node->Tag().toString());
            m_pane.controls().tabDebugInfo->setCurrentIndex(InfoPane::MessagesTab);
            return;
        }
        // The first click on another node ends the report. The caret goes to the end of the
        // restored text, and clearing the flag lets the next report save the pane afresh.
        if (m_reportSaved) {
            messages.setTextRTF(messages.Tag().toString());
            messages.setSelStart(static_cast<int>(messages.Text().size()));
            messages.setTag(QString());
            m_reportSaved = false;
        }
        applyStates(node->Tag().toString());
    }
}

void PublicationLogs::MouseDown(int button, double x, double y) {
    auto* tree = m_c.tvwPublicationLog;
    Node* node = tree ? tree->HitTest(x, y) : nullptr;
    if (!node || button != 2) return;
    // The node under the pointer is selected and handled as a click before the menu opens, so that
    // the menu's commands are enabled for this node and act on it.
    tree->setSelectedItem(node);
    NodeClick(node);
    // Nodes without a tag, such as the file name or a group heading, get no menu.
    if (!node->Tag().toString().isEmpty() && hooks.showPopup) hooks.showPopup(QStringLiteral("mnuPublicationPopup"));
}

void PublicationLogs::DblClick() {
    // Works on the selected node, not on the mouse position. Each command parses the tag again for
    // the path or URL it needs.
    switch (LogFields::DoubleClickFor(selectedTag())) {
        case LogFields::DoubleClick::ShowInBrowser: ViewShowInBrowser(); break;
        case LogFields::DoubleClick::Explore: ViewExplore(); break;
        case LogFields::DoubleClick::Launch: ViewLaunch(); break;
        case LogFields::DoubleClick::Nothing: break;
    }
}

void PublicationLogs::KeyDown(int keyCode) {
    if (keyCode == kF1) modShared::ShowHelp(kLogHelpContext, hooks.owner ? hooks.owner() : nullptr);
}

void PublicationLogs::ShowFirstInBrowser() {
    auto* tree = m_c.tvwPublicationLog;
    if (!tree || tree->rootNodes().empty()) return;
    // The View commands take their target from the selection, so the first document has to be
    // selected before the call.
    tree->setSelectedItem(tree->rootNodes().front());
    ViewShowInBrowser();
}

// ---- the node commands ------------------------------------------------------------------

void PublicationLogs::GoToLogObjectDefinition() {
    if (!m_c.tvwPublicationLog || !m_c.tvwPublicationLog->SelectedItem() || !m_tree) return;
    m_tree->ClickSelectedNode(LogFields::DefinitionKey(selectedTag()), true, false);
}

// A published file that is a program or a desktop entry is never opened from the log.
bool PublicationLogs::refusedProgram(const QString& path, const QString& failureText) {
    const QFileInfo file(path);
    // A folder, a missing file or a web address is no file on this disk and is not refused here;
    // opening it is left to open().
    if (!file.isFile()) return false;
    // Either sign is enough: the executable permission, or the suffix "desktop" in any letter
    // case, which counts even without that permission.
    if (!file.isExecutable() && file.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) != 0) return false;
    platform::ui::MsgBox(failureText + QStringLiteral("\r\nThe file ") + path +
                             QStringLiteral(" is a program or a desktop entry; it is not opened from the publication log."),
                         mb::Exclamation, kTitle);
    return true;
}

// Opens a path or URL through the desktop. When that fails, the caller's text comes first in the
// message and the address follows on a line of its own.
bool PublicationLogs::open(const QString& address, const QString& failureText) {
    QWidget* owner = hooks.owner ? hooks.owner() : nullptr;
    if (vellumkit::VellumUtility::OpenURL(address, owner)) return true;
    platform::ui::MsgBox(failureText + QStringLiteral("\r\nThe desktop cannot open ") + address + u'.', mb::Exclamation, kTitle);
    return false;
}

void PublicationLogs::ViewExplore() {
    if (!m_c.tvwPublicationLog || !m_c.tvwPublicationLog->SelectedItem()) return;
    const auto tag = LogNodeTag::parse(selectedTag());
    // The folder holding the file is opened, not the file, so the program test of the other two
    // commands is not made.
    open(vellumkit::VellumFileName(tag ? tag->path : QString()).Folder(), QStringLiteral("An error occurred while launching Explorer."));
}

void PublicationLogs::ViewLaunch() {
    if (!m_c.tvwPublicationLog || !m_c.tvwPublicationLog->SelectedItem()) return;
    const auto tag = LogNodeTag::parse(selectedTag());
    const QString path = tag ? tag->path : QString();
    const QString failure = QStringLiteral("An error occurred while launching the file.");
    if (refusedProgram(path, failure)) return;
    open(path, failure);
}

void PublicationLogs::ViewShowInBrowser() {
    if (!m_c.tvwPublicationLog || !m_c.tvwPublicationLog->SelectedItem()) return;
    const auto tag = LogNodeTag::parse(selectedTag());
    const QString url = tag ? tag->url : QString();
    const QString failure = QStringLiteral("An error occurred launching the browser.");
    const QUrl parsed(url);
    const QString local = parsed.isLocalFile() ? parsed.toLocalFile() : url;
    if (refusedProgram(local, failure)) return;
    open(url, failure);
}

// Puts a carriage return before each line feed that has none: "a\nb\r\n" becomes "a\r\nb\r\n".
// Pairs stay as they are, and so does a carriage return standing alone. The line count in
// ViewShowInLumivarde() relies on this, as it counts carriage returns.
QString PublicationLogs::NormalizeLineBreaks(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) out += u'\r';
        out += text[i];
    }
    return out;
}

// Loads the selected document, from the server or the disk, into the preview. Very large files
// need the user's consent, and without word wrap a file of very long lines is replaced by a
// notice.
void PublicationLogs::ViewShowInLumivarde() {
    if (!m_c.tvwPublicationLog || !m_c.tvwPublicationLog->SelectedItem()) return;
    try {
        const auto tag = LogNodeTag::parse(selectedTag());
        const vellumkit::VellumFileName file(tag ? tag->path : QString());
        const bool wrap = m_pane.WordWrapOn();
        QString text;
        qint64 size = 0;
        bool measured = false;
        // A file on the server counts as size 0: no question and no line-length limit.
        if (file.IsFTPPath()) {
            const auto p = project();
            const auto profile = p ? p->Profiles().CurrentProfile() : nullptr;
            // Leaving here or after a failed connection comes before the tab is switched and the
            // preview set, so the view is left entirely as it was.
            if (!profile) return;
            if (!m_ftp.FTPConnect(FtpSettings::of(*profile))) return;
            platform::ui::BusyCursor busy;
            // A file of size 0 is not fetched; the text simply stays empty.
            if (m_ftp.FTPFileSize(file.FullPath())) text = m_ftp.FTPGetFile(file.FullPath());
        } else if (file.Exists()) {
            size = file.FileSize();
            text = file.ReadAll();
            measured = true;
        }
        m_pane.controls().tabDebugInfo->setCurrentIndex(InfoPane::DocumentTab);
        // Lets the switched tab be drawn before a question or a long text holds up the window.
        QCoreApplication::processEvents();
        text = NormalizeLineBreaks(text);
        std::optional<bool> answer;
        // Asks only above the size limit and records the reply in answer. When nothing was asked
        // answer stays unset, and the preview is then told true, the same as for a Yes.
        const auto agreed = [&] {
            if (size <= DocumentRendering::kLargeDocument) return true;
            answer = platform::ui::MsgBox(DocumentRendering::kLargeQuestion, mb::Question | mb::YesNo, kTitle) == platform::ui::Yes;
            return *answer;
        };
        // Nothing: the view keeps what it shows.
        std::optional<QString> shown;
        if (wrap) {
            if (agreed())
                shown = m_pane.hooks.wordWrap ? m_pane.hooks.wordWrap(text, m_pane.txtDocumentContent->GetNumVisibleChars())
                                              : text;
        } else {
            const qint64 lines = text.count(u'\r') + 1;
            // The average is the file's size over its lines: 9000 bytes with two carriage returns
            // make three lines of 3000. A text that was not measured gets 0 and so never counts as
            // having long lines.
            const qint64 average = measured ? std::llround(static_cast<double>(size) / static_cast<double>(lines)) : 0;
            // The notice comes before the size question, so a file with too long lines is never
            // asked about, however large it is.
            if (average > DocumentRendering::kLongLines) shown = DocumentRendering::kLongLinesNotice;
            else if (agreed()) shown = text;
        }
        // Also after a refusal or a No, the view's tag names the new file.
        m_pane.SetPreview(file.FullPath() + QChar(0) + text, shown, answer ? answer : std::optional<bool>(true));
    } catch (const platform::Error& e) {
        // A lost or failed connection ends the command without an error box; other errors are
        // shown.
        if (e.number() == platform::ftp::ftperr::ConnectionLost || e.number() == TargetFtp::kErrConnect) return;
        modShared::ShowErrorBox(e.description());
    } catch (const std::exception& e) {
        modShared::ShowErrorBox(QString::fromUtf8(e.what()));
    }
}

}  // namespace publishing
