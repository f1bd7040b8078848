/*
 * Walks the stored code and comments of templates, scripts and components, or one text handed in
 * by the caller, and tells its listeners of the matches. InitDatabases opens the recordsets,
 * SetStart fixes the place, and FindNext or FindAll then drive searchStep, which runs until it has
 * one hit, an end or an error. A miss in the project moves on through SetNextField, nextRow and
 * SetNextTable: the row's other field, a later row, another kind. The first hit is kept as the
 * scope's start, so that a walk coming round knows where to stop.
 */
#include "search/classSearchReplace.h"

#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Statement.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Error.h"
#include "platform/vellumkit/VellumUtility.h"
#include "search/SearchText.h"
#include "store/LookupLists.h"
#include "store/MemoFields.h"

#include <algorithm>
#include <optional>

namespace search {

namespace {

const QString kSource = QStringLiteral("classSearchReplace");
// The error number met on a row deleted since its recordset was opened; searchStep and nextRow
// pass over such a row and rethrow other errors.
constexpr int kRowDeleted = 3167;

// Clears the running flag however FindAll is left.
struct Running {
    bool& flag;
    explicit Running(bool& f) : flag(f) { flag = true; }
    ~Running() { flag = false; }
};

}  // namespace

classSearchReplace::classSearchReplace() = default;

classSearchReplace::~classSearchReplace() { CloseDatabases(); }

void classSearchReplace::addListener(ISearchEvents* listener) {
    // A listener registered twice is kept once, so it does not hear the same event twice.
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end()) m_listeners.push_back(listener);
}

void classSearchReplace::removeListener(ISearchEvents* listener) { std::erase(m_listeners, listener); }

// The listeners make the change themselves. The flag starts as true, so a listener that could not
// replace has to clear it, and then neither the offset nor the count moves.
bool classSearchReplace::DoReplace() {
    bool bReplaced = true;
    const QString target = SearchText;
    const QString replacement = ReplaceText;
    const bool comment = m_inComment;
    raise([&](ISearchEvents& l) { l.Replace(target, replacement, comment, bReplaced); });
    if (bReplaced) {
        // While the searched text is still the one read before the change, later hits in it are
        // off by the growth so far: replacing "cat" with "horse" adds 2, and a match found at 10
        // is reported at 12.
        m_offset += ReplaceText.size() - SearchText.size();
        ++m_replaceCount;
    }
    return bReplaced;
}

// A recordset that fails to close is dropped all the same, so one error cannot keep the others or
// the database held. m_rs shares one of the three and has to be released too.
void classSearchReplace::CloseDatabases() {
    for (auto* rs : {&m_components, &m_templates, &m_scripts}) {
        try {
            if (*rs) (*rs)->Close();
        } catch (const platform::Error&) {
        }
        rs->reset();
    }
    m_rs.reset();
    m_db.reset();
}

// Closes what an earlier project left open before opening the new one. m_initialized is set last,
// so an exception while opening does not set it.
void classSearchReplace::InitDatabases(lvengine::EngineProject& project) {
    CloseDatabases();
    auto db = project.Database();
    m_components = db->OpenRecordset(QStringLiteral("Select * from Components order by Id;"), dao::dbOpenDynaset);
    m_templates = db->OpenRecordset(QStringLiteral("select * from Templates where Type<>1 order by Id;"), dao::dbOpenDynaset);
    m_scripts = db->OpenRecordset(QStringLiteral("select * from Templates where Type=1 order by Id;"), dao::dbOpenDynaset);
    m_rs = recordsetOf(m_kind);
    m_db = db;
    m_fieldValid = false;
    m_initialized = true;
}

std::shared_ptr<dao::Recordset> classSearchReplace::recordsetOf(int kind) const {
    switch (kind) {
        case soComponent: return m_components;
        case soScript: return m_scripts;
        default: return m_templates;
    }
}

dao::Recordset* classSearchReplace::Recordset(int eObject) const { return recordsetOf(eObject).get(); }

bool classSearchReplace::takesPart(int kind) const {
    switch (kind) {
        case soTemplate: return SearchTemplates;
        case soComponent: return SearchComponents;
        case soScript: return Searchscripts;
        default: return false;
    }
}

// Gives 0 when there is no current record, which lets a search of the current text go on without
// one.
std::int32_t classSearchReplace::CurrentId() const {
    if (!m_rs || m_rs->Bof() || m_rs->Eof()) return 0;
    return m_rs->Fields(QStringLiteral("Id")).AsLong();
}

QString classSearchReplace::currentFieldText() {
    return GlobalRoutines::ReadMemoField(m_rs->Fields(m_inComment ? QStringLiteral("Comment") : QStringLiteral("Code")));
}

// The kept text also lapses when CaseSensitive changes: m_fieldFolded equal to CaseSensitive means
// that it was stored in the other form.
const QString& classSearchReplace::fieldText() {
    // The field is read once for all the hits it holds.
    if (!m_fieldValid || m_fieldFolded == CaseSensitive) {
        m_field = currentFieldText();
        if (!CaseSensitive) m_field = vellumkit::VellumUtility::UpperCaseText(m_field);
        m_fieldFolded = !CaseSensitive;
        m_fieldValid = true;
        // The map's running count of lone line ends belongs to the previous text and must start
        // over.
        m_map = PositionMap();
    }
    return m_field;
}

// Begins a new scope. A lLocation of 0 is written back to the caller as 1 where a text is there to
// search, and an lId of 0 leaves the recordset on its present row.
void classSearchReplace::SetStart(int eStartObject, qsizetype& lLocation, std::int32_t lId, bool bStartInComment) {
    m_startKind = 0;
    m_startId = 0;
    m_startPos = 0;
    m_wrapped = false;
    m_offset = 0;
    m_replaceCount = 0;
    bEndReached = false;
    m_scopeFinished = false;
    m_switches = 0;
    m_kind = eStartObject == soComponent || eStartObject == soScript ? eStartObject : soTemplate;
    m_rs = recordsetOf(m_kind);
    m_fieldValid = false;
    bool idApplies = true;
    // The current object is searched whatever kinds and fields take part in a project search.
    if (!SearchCurrent && !takesPart(m_kind)) {
        // The given Id belongs to the kind just left, so it must not be looked up in the next one.
        SetNextTable();
        idApplies = false;
    }
    if (SearchCurrent)
        m_inComment = bStartInComment;
    else if (bStartInComment)
        m_inComment = SearchComment;
    else
        m_inComment = !SearchCode;
    m_startInComment = m_inComment;

    if (m_rs && !modShared::IsRecordsetEmpty(*m_rs)) {
        if (lId != 0 && idApplies) {
            m_rs->FindFirst(QStringLiteral("Id=") + QString::number(lId));
            if (m_rs->NoMatch()) throw platform::Error(64007, kSource, QStringLiteral("No record with that Id"));
        }
        if (lLocation == 0) lLocation = 1;
        if (SearchCurrent) {
            m_from = std::min(lLocation, CurrentTextToSearchIn.size());
        } else {
            // The caller's place counts in the text as the editor holds it.
            const QString field = currentFieldText();
            // StoredIndex counts from 0 and m_from from 1. For a stored "a", LF, "b", the editor's
            // place 4 gives index 2 and m_from 3, the "b". An empty field gives 0, which
            // searchStep raises to 1.
            m_from = std::min(StoredIndex(field, lLocation) + 1, field.size());
        }
    } else if (SearchCurrent) {
        if (lLocation == 0) lLocation = 1;
        m_from = std::min(lLocation, CurrentTextToSearchIn.size());
    }
    // One more than the number of kinds taking part: with templates alone the limit is 2, and the
    // third switch ends a scope.
    m_switchLimit = int(SearchTemplates) + int(Searchscripts) + int(SearchComponents) + 1;
}

// Goes round in the order template, script, component, leaving out kinds that take no part. Up to
// three moves pass over empty recordsets, and together they count as one switch.
void classSearchReplace::SetNextTable() {
    for (int moves = 0; moves < 3; ++moves) {
        switch (m_kind) {
            case soTemplate: m_kind = Searchscripts ? soScript : SearchComponents ? soComponent : soTemplate; break;
            case soComponent: m_kind = SearchTemplates ? soTemplate : Searchscripts ? soScript : soComponent; break;
            default: m_kind = SearchComponents ? soComponent : SearchTemplates ? soTemplate : soScript; break;
        }
        m_rs = recordsetOf(m_kind);
        m_fieldValid = false;
        if (!m_rs || !modShared::IsRecordsetEmpty(*m_rs)) break;
    }
    ++m_switches;
    if (m_kind == m_startKind) m_wrapped = true;
}

// Returns true when the same row still has its comment to search. Otherwise, with both fields
// taking part, it goes back to the code, ready for the next row.
bool classSearchReplace::SetNextField() {
    m_fieldValid = false;
    if (!m_inComment) {
        if (SearchCode && SearchComment) {
            m_inComment = true;
            return true;
        }
        return false;
    }
    if (SearchComment && SearchCode) m_inComment = false;
    return false;
}

// Steps the recordset itself, row by row, where nextRow asks the database and skips rows that
// cannot match.
void classSearchReplace::MoveToNextObject() {
    m_fieldValid = false;
    if (SetNextField()) return;
    if (!m_rs->Eof()) m_rs->MoveNext();
    if (m_rs->Eof()) SetNextTable();
}

// Expects SetNextField to have run first, since m_inComment then names the field a new row begins
// with.
void classSearchReplace::nextRow(std::int32_t afterId) {
    m_fieldValid = false;
    if (m_filter.SearchText() != SearchText || m_filter.CaseSensitive() != CaseSensitive)
        m_filter = StoredBytesFilter(SearchText, CaseSensitive);
    // The fields a row is searched in from its start, as SetNextField goes through them.
    const bool code = SearchCode && SearchComment ? true : !m_inComment;
    const bool comment = SearchCode && SearchComment ? true : m_inComment;
    QString sql = QStringLiteral("SELECT rowid, Id");
    if (code) sql += QStringLiteral(", Code");
    if (comment) sql += QStringLiteral(", Comment");
    switch (m_kind) {
        case soComponent: sql += QStringLiteral(" FROM Components WHERE Id>?1 ORDER BY Id"); break;
        case soScript: sql += QStringLiteral(" FROM Templates WHERE Type=1 AND Id>?1 ORDER BY Id"); break;
        default: sql += QStringLiteral(" FROM Templates WHERE Type<>1 AND Id>?1 ORDER BY Id"); break;
    }
    const int fields = int(code) + int(comment);
    // The same rows in the same order as the kind's recordset: those it does not hold (added
    // since it was opened) are passed over as it would never reach them.
    dao::Statement rows(m_db->connection(), sql, kSource, 3197);
    rows.bind(1, afterId);
    while (rows.step()) {
        const qint64 id = rows.int64(1);
        // After a wrap, rows from the starting Id on are visited even without a match, because
        // searchStep ends the scope on such a row. Comparing with >= still works when the starting
        // row itself has been deleted.
        bool wanted = m_wrapped && (m_startKind == m_kind || m_startKind == 0) && id >= m_startId;
        for (int f = 0; f < fields && !wanted; ++f) {
            QByteArrayView stored;
            // The memo codec keeps a text as it is, so its stored bytes are its UTF-8.
            wanted = !rows.bytes(2 + f, stored) || m_filter.MayHold(stored);
        }
        if (!wanted) continue;
        try {
            // The query only picks the row; the recordset is moved onto it by rowid, as searchStep
            // reads the fields from there.
            m_rs->setBookmark({rows.int64(0)});
            return;
        } catch (const platform::Error& e) {
            if (e.number() != kRowDeleted) throw;
        }
    }
    SetNextTable();
}

// Forgets the first hit and the counts but leaves m_from, the kind and the row alone, so the next
// search goes on from where the last one stopped.
void classSearchReplace::ResetScope() {
    bEndReached = false;
    m_scopeFinished = false;
    m_switches = 0;
    m_startPos = 0;
    m_startKind = 0;
    m_replaceCount = 0;
    m_offset = 0;
    m_wrapped = false;
    m_startId = 0;
}

void classSearchReplace::endScope() {
    // A scope that reported a hit, or replaced one, has come to its end; one without has found nothing.
    if (m_startKind != 0 || (m_replaceMode && m_replaceCount > 0)) {
        bEndReached = true;
        raise([](ISearchEvents& l) { l.EndReached(); });
    } else {
        m_scopeFinished = true;
        raise([](ISearchEvents& l) { l.NoItemsFound(); });
    }
}

// An empty search text throws to the caller because the check stands outside the try; later
// platform errors become Step::Failed.
classSearchReplace::Step classSearchReplace::searchStep() {
    if (SearchText.isEmpty()) throw platform::Error(64008, kSource, QStringLiteral("No search text specified"));
    platform::ui::BusyCursor busy;
    try {
        if (!m_rs || (m_rs->Bof() && m_rs->Eof())) {
            m_scopeFinished = true;
            raise([](ISearchEvents& l) { l.NoItemsFound(); });
            return Step::Ended;
        }
        // Both sides are put in upper case when case does not matter, and positions found there
        // are used for the original text.
        const QString needle = CaseSensitive ? SearchText : vellumkit::VellumUtility::UpperCaseText(SearchText);
        // The current text is the control's own: its positions are the control's.
        QString current;
        if (SearchCurrent) current = CaseSensitive ? CurrentTextToSearchIn : vellumkit::VellumUtility::UpperCaseText(CurrentTextToSearchIn);
        for (;;) {
            // Without a hit there is no start to come back to, so a project walk that finds
            // nothing is ended by this count of switches.
            if (m_switches > m_switchLimit) {
                endScope();
                return Step::Ended;
            }
            const QString* text = &current;
            std::int32_t id = 0;
            if (SearchCurrent) {
                id = CurrentId();
            } else {
                try {
                    id = m_rs->Fields(QStringLiteral("Id")).AsLong();
                    text = &fieldText();
                } catch (const platform::Error& e) {
                    if (e.number() != kRowDeleted) throw;
                    // Another process deleted the row meanwhile: the search goes on after it.
                    m_inComment = !SearchCode;
                    if (!m_rs->Eof()) m_rs->MoveNext();
                    if (m_rs->Eof()) SetNextTable();
                    m_fieldValid = false;
                    m_from = 1;
                    m_offset = 0;
                    continue;
                }
            }
            if (m_from == 0) m_from = 1;
            const qsizetype p = FindFrom(*text, needle, m_from);
            if (p == 0) {
                if (SearchCurrent) {
                    // A selection is not searched from the top again. A whole text is, once: the
                    // second miss ends the scope.
                    if (m_wrapped || SearchSelection) {
                        endScope();
                        return Step::Ended;
                    }
                    m_from = 1;
                    m_wrapped = true;
                    m_offset = 0;
                    continue;
                }
                // The walk has come round to the starting field with nothing further in it. Rows
                // before the starting Id are still searched.
                if (m_wrapped && (m_startKind == m_kind || m_startKind == 0) && id >= m_startId &&
                    m_inComment == m_startInComment) {
                    endScope();
                    return Step::Ended;
                }
                m_fieldValid = false;
                if (!SetNextField()) nextRow(id);
                m_from = 1;
                m_offset = 0;
                continue;
            }
            // In the current text with the first hit at 12, a match at 5 after the wrap is still
            // reported, while the one at 12 ends the scope.
            if (m_wrapped && m_kind == m_startKind && id >= m_startId && m_inComment == m_startInComment &&
                p >= m_startPos) {
                bEndReached = true;
                raise([](ISearchEvents& l) { l.EndReached(); });
                return Step::Ended;
            }
            if (SearchCurrent && SearchSelection && p > m_selectionEnd) {
                bEndReached = true;
                raise([](ISearchEvents& l) { l.EndReached(); });
                return Step::Ended;
            }
            // A start kind of 0 means no hit yet; endScope reads the same value to tell the end of
            // a search from nothing found.
            if (m_startKind == 0) {
                m_startKind = m_kind;
                m_startId = id;
                m_startPos = p;
            }
            // Hits do not overlap: "aa" in "aaa" is found at 1, and the search then goes on from
            // 3.
            m_from = p + SearchText.size();
            // A stored field's lone line ends are CR LF on screen.
            const qsizetype shown = SearchCurrent ? p : m_map.Map(*text, p);
            if (m_findAllMode) {
                FoundItem item;
                item.eObject = m_kind;
                item.lId = id;
                item.lPos = shown;
                item.lLength = SearchText.size();
                item.bComment = m_inComment;
                item.bReplaceMode = m_replaceMode;
                // Components get -1 in place of a type, and their Type field is not read.
                item.eType = m_kind == soComponent ? -1 : m_rs->Fields(QStringLiteral("Type")).AsLong();
                item.bIsExternal = m_rs->Fields(QStringLiteral("IsExternal")).AsBool();
                item.sName = m_rs->Fields(QStringLiteral("Name")).AsText();
                item.sDescription = m_rs->Fields(QStringLiteral("Description")).AsText();
                raise([&](ISearchEvents& l) { l.AllItemFound(item); });
            } else {
                SearchHit hit;
                hit.eObject = m_kind;
                hit.lId = id;
                hit.lPos = shown + m_offset;
                hit.lLength = SearchText.size();
                hit.bComment = m_inComment;
                hit.bReplaceMode = m_replaceMode;
                if (SearchCurrent)
                    raise([&](ISearchEvents& l) { l.ItemInCurrentTextFound(hit); });
                else
                    raise([&](ISearchEvents& l) { l.ItemFound(hit); });
            }
            return Step::Hit;
        }
    } catch (const platform::Error&) {
        // The step ends without an event and the scope stays as it was.
        return Step::Failed;
    }
}

// After a finished scope a new one begins by itself. The step's result is dropped, so a failed
// step passes without an event.
void classSearchReplace::FindNext(bool bReplace) {
    m_findAllMode = false;
    m_replaceMode = bReplace;
    if (bEndReached || m_scopeFinished) ResetScope();
    searchStep();
}

void classSearchReplace::FindAll() {
    if (SearchText.isEmpty()) throw platform::Error(64008, kSource, QStringLiteral("No search text specified"));
    m_findAllMode = true;
    Running running(bFindAllRunning);
    // A walk over the project reads most of the file once.
    std::optional<dao::MappedReads> mapped;
    // Mapped reads last until the function is left, and a search of the current text goes without
    // them.
    if (!SearchCurrent && m_db) mapped.emplace(*m_db);
    if (!bEndReached) {
        // A step that failed ends the run as well: it would fail again.
        while (searchStep() == Step::Hit && !m_scopeFinished && !bEndReached) {
        }
    }
    // With no hit the summary still names a kind, together with a start Id of 0.
    if (m_startKind == 0) m_startKind = soTemplate;
    SearchSummary summary;
    summary.bSearchComponents = SearchComponents;
    summary.bSearchTemplates = SearchTemplates;
    summary.bSearchScripts = Searchscripts;
    summary.bSearchComment = SearchComment;
    summary.bSearchCode = SearchCode;
    summary.sSearchText = SearchText;
    summary.bCaseSensitive = CaseSensitive;
    summary.lCurrentStartId = m_startId;
    summary.eCurrentStartObject = m_startKind;
    // Listeners hear this with bFindAllRunning still set, as the flag is cleared on leaving the
    // function. It is raised after a failed step as well.
    raise([&](ISearchEvents& l) { l.SearchAllFinished(summary); });
}

}  // namespace search
