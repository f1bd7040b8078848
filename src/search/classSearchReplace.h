#pragma once
// The project's text search: the next hit or every hit of a search text in the code and
// comments of the templates, publication scripts and components (their cached copies in the
// project database), or in one current text that the caller hands over. Every hit and every
// end of a search goes to the listeners. The main window keeps one per opened project; the
// Find dialog drives the same one.
#include "search/SearchText.h"
#include "search/StoredBytes.h"
#include "store/ObjectFileRecord.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace dao {
class Database;
class Recordset;
}
namespace lvengine {
class EngineProject;
}

namespace search {

// The kinds the search numbers itself (not the tree's codes).
enum SearchObject { soTemplate = 1, soComponent = 2, soScript = 3 };

struct SearchHit {
    int eObject = 0;
    std::int32_t lId = 0;
    qsizetype lPos = 0;
    qsizetype lLength = 0;
    bool bComment = false;
    bool bReplaceMode = false;
};

// A hit of Find All, with what the result list shows of its object.
struct FoundItem : SearchHit {
    int eType = -1;  // the template's Type, -1 for a component
    bool bIsExternal = false;
    QString sName;
    QString sDescription;
};

// Everything needed to run the same Find All again.
struct SearchSummary {
    bool bSearchComponents = true;
    bool bSearchTemplates = true;
    bool bSearchScripts = true;
    bool bSearchComment = true;
    bool bSearchCode = true;
    QString sSearchText;
    bool bCaseSensitive = false;
    std::int32_t lCurrentStartId = 0;
    int eCurrentStartObject = 1;
};

// Why an external object's file keeps Replace All and its undo out (its access state), ""
// when it lets them in.
QString ReasonOfAccessState(int state);

// An external object's file as Replace All read it before changing anything.
struct ExternalCode;

class ISearchEvents {
public:
    virtual ~ISearchEvents() = default;
    virtual void ItemFound(const SearchHit&) {}
    virtual void EndReached() {}
    virtual void NoItemsFound() {}
    virtual void AllItemFound(const FoundItem&) {}
    virtual void ItemInCurrentTextFound(const SearchHit&) {}
    virtual void SearchAllFinished(const SearchSummary&) {}
    virtual void ReplaceAllFinished(bool /*bUndoable*/, const QString& /*sReport*/) {}
    // A listener that could not make way for the replacement (an object in use it could not
    // save) sets bGoOn False, and nothing is replaced.
    virtual void ReplaceAllStart(bool& /*bGoOn*/) {}
    // bReplaced arrives True; a listener that did not replace sets it False.
    virtual void Replace(const QString& /*sTarget*/, const QString& /*sReplacement*/, bool /*bComment*/,
                         bool& /*bReplaced*/) {}
};

class classSearchReplace {
public:
    classSearchReplace();
    ~classSearchReplace();
    classSearchReplace(const classSearchReplace&) = delete;
    classSearchReplace& operator=(const classSearchReplace&) = delete;

    void addListener(ISearchEvents* listener);
    void removeListener(ISearchEvents* listener);

    // True while FindAll runs; a caller stops a running FindAll by setting bEndReached.
    bool bFindAllRunning = false;
    bool bEndReached = false;

    void setSelectionEndLocation(qsizetype v) { m_selectionEnd = v; }
    void setSelectionStartLocation(qsizetype v) { m_selectionStart = v; }
    qsizetype SelectionStartLocation() const { return m_selectionStart; }
    qsizetype SelectionEndLocation() const { return m_selectionEnd; }

    // Asks the owner of the text on screen to replace the current hit; True when it did, and
    // the later hits of the field are then reported where they stand in the edited text.
    bool DoReplace();

    QString CurrentTextToSearchIn;
    QString SearchText;
    QString ReplaceText;
    bool SearchComment = true;
    bool SearchCode = true;
    bool SearchSelection = false;
    bool Searchscripts = true;
    bool SearchTemplates = true;
    bool CaseSensitive = false;
    bool SearchComponents = true;
    // Search CurrentTextToSearchIn, which belongs to the object SetStart positions on; that
    // object is the scope whatever kinds and fields take part.
    bool SearchCurrent = true;

    void CloseDatabases();
    // Opens the recordsets again on the project (rows added since are then seen).
    void InitDatabases(lvengine::EngineProject& project);
    bool Initialized() const { return m_initialized; }

    // A new scope from the object of kind eStartObject with the Id lId (0: the kind's first
    // row), in its comment or its code, at lLocation (0 is taken as 1 and written back).
    // Error 64007 when no row has that Id.
    void SetStart(int eStartObject, qsizetype& lLocation, std::int32_t lId, bool bStartInComment);
    void SetNextTable();
    void FindAll();
    void FindNext(bool bReplace);
    // Forgets the scope; the next search goes on from where the last one stopped.
    void ResetScope();
    bool SetNextField();
    void MoveToNextObject();

    // Replaces every occurrence in the stored code: of the current object (SearchCurrent, in
    // its selection with SearchSelection), or of every template, publication script and
    // component that takes part, in one transaction that also keeps the undo buffer; object
    // files are written after it. The user is told the count, and ReplaceAllFinished lists
    // the objects left alone.
    void ReplaceAll();
    // Replaces in the rows of one of the recordsets inside the open transaction; bSuccess
    // False when a row could not be changed (the caller rolls the transaction back). The
    // lines of the rows left alone are appended to sList.
    int ReplaceTable(dao::Recordset& rs, bool& bSuccess, QString& sList);

    // Where the search stands (the current kind, row and field).
    int CurrentObject() const { return m_kind; }
    std::int32_t CurrentId() const;
    bool InComment() const { return m_inComment; }
    dao::Recordset* CurrentRecordset() const { return m_rs.get(); }
    dao::Recordset* Recordset(int eObject) const;

private:
    enum class Step { Hit, Ended, Failed };
    Step searchStep();
    void endScope();
    bool takesPart(int kind) const;
    std::shared_ptr<dao::Recordset> recordsetOf(int kind) const;
    // On from the row with the Id afterId to the next row of the kind that may hold the
    // search text (or, once the scope has come round, that may end it), passing over the
    // others on their stored bytes; past the kind's last row, on to the next kind.
    void nextRow(std::int32_t afterId);
    StoredBytesFilter m_filter;
    QString currentFieldText();
    // The current field as the search compares it, held while the search stays in it.
    const QString& fieldText();
    QString m_field;
    bool m_fieldValid = false;
    bool m_fieldFolded = false;
    PositionMap m_map;
    // To every listener, also when one leaves while another handles the event.
    template <class F>
    void raise(F&& f) {
        const std::vector<ISearchEvents*> listeners = m_listeners;
        for (ISearchEvents* l : listeners)
            if (std::find(m_listeners.begin(), m_listeners.end(), l) != m_listeners.end()) f(*l);
    }
    void replaceInCurrent();
    void replaceInProject();
    // An object file to write once the transaction is committed.
    struct PendingFile {
        QString key, name, path;
        bool bComponent = false;
        QString code;
        ObjectFileRecord record;
    };
    const std::map<QString, ExternalCode>* m_externalFiles = nullptr;
    std::vector<PendingFile> m_pendingFiles;
    bool m_keepBackups = true;
    std::vector<std::pair<QString, QByteArray>> m_pendingDigests;

    std::vector<ISearchEvents*> m_listeners;
    std::shared_ptr<dao::Database> m_db;
    std::shared_ptr<dao::Recordset> m_templates, m_components, m_scripts, m_rs;
    bool m_initialized = false;
    qsizetype m_selectionStart = 0;
    qsizetype m_selectionEnd = 0;

    int m_kind = soTemplate;
    bool m_inComment = false;
    qsizetype m_from = 1;
    int m_startKind = 0;
    std::int32_t m_startId = 0;
    qsizetype m_startPos = 0;
    bool m_startInComment = false;
    bool m_wrapped = false;
    bool m_scopeFinished = false;
    int m_switches = 0;
    int m_switchLimit = 4;
    qsizetype m_offset = 0;
    int m_replaceCount = 0;
    bool m_replaceMode = false;
    bool m_findAllMode = false;
};

}  // namespace search
