#pragma once
// One keyword of a keyword set (automation interface IKeyword).
#include "platform/automation/IDispatchById.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>

namespace quilltext {

class CKeywordSet;

class CKeyword : public automation::IDispatchById, public std::enable_shared_from_this<CKeyword> {
public:
    explicit CKeyword(const QString& name, CKeywordSet* set);
    ~CKeyword() override;

    const QString& Tag() const { return m_tag; }
    void setTag(const QString& v) { m_tag = v; }
    const QString& Description() const { return m_description; }
    // The set that holds the keyword is told, for its completion lists.
    void setDescription(const QString& v);
    bool Required() const { return m_required; }
    void setRequired(bool v);
    const QString& Name() const { return m_name; }
    // The set that holds the keyword keeps its index and colours the text again.
    void setName(const QString& v);

    std::shared_ptr<CKeywordSet> CreateBoundKeywordSet();
    std::shared_ptr<CKeyword> GetPeerKeyword() const { return m_peer.lock(); }
    std::shared_ptr<CKeywordSet> GetBoundKeywordSet() const { return m_bound; }
    std::shared_ptr<CKeywordSet> GetKeywordSet() const;
    void SetBoundKeywordSet(std::shared_ptr<CKeywordSet> set);

    // The length of the name when the text starts with it as a whole word, else 0.
    int MatchAt(QStringView text, bool matchCase) const;

    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    bool isFirstOfPair() const { return m_firstOfPair; }
    void pairWith(const std::shared_ptr<CKeyword>& peer, bool first);
    void unpair();
    // The set that holds the keyword, none once it left the set.
    CKeywordSet* keywordSet() const { return m_set; }
    void leaveSet() { m_set = nullptr; }
    CKeywordSet* boundSet() const { return m_bound.get(); }
    // Counts keywords gone so far: marks lexed before the last one went are not read again.
    static std::uint32_t destroyedCount() { return s_destroyed; }
    // The place in its set's order; a later keyword has a higher number.
    std::uint64_t order() const { return m_order; }
    void setOrder(std::uint64_t order) { m_order = order; }
    // Its set told the lines that show it when it left: its going needs no relex of every line.
    void setAnnounced() { m_announced = true; }

    automation::Variant invoke(std::int32_t id, automation::Invoke kind, std::vector<automation::Variant>& args) override;

private:
    inline static std::uint32_t s_destroyed = 0;

    QString m_name;
    std::uint64_t m_order = 0;
    int m_id = 0;
    bool m_announced = false;
    bool m_firstOfPair = false;
    std::weak_ptr<CKeyword> m_peer;
    CKeywordSet* m_set;
    std::shared_ptr<CKeywordSet> m_bound;
    QString m_tag;
    QString m_description;
    bool m_required = false;
};

}  // namespace quilltext
