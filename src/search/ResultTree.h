#pragma once
// The result list of a Find All (the info pane's tvwSearchResult): under the root "project"
// one node per object (its tree key, its name and number of hits) and one per hit ("Pos: n",
// " (comment)" for a comment hit), each hit's node tagged with its hit record; the tree's own
// tag keeps the options of the search once it has finished, so that it can be run again.
#include "search/classSearchReplace.h"

#include <QString>
#include <optional>

namespace commoncontrols {
class TreeView;
}

namespace search {

// A hit node's tag: key, position, length, comment flag ("-1"/"0"), search text, joined by Chr(0).
struct HitRecord {
    QString key;
    qsizetype position = 0;
    qsizetype length = 0;
    bool comment = false;
    QString text;

    QString toTag() const;
    // No value for a tag that is not a hit record (the root, an object node).
    static std::optional<HitRecord> fromTag(const QString& tag);
};

class ResultTree {
public:
    explicit ResultTree(commoncontrols::TreeView& tree) : m_tree(tree) {}

    // "tId=" (templates and publication scripts) or "cId=" followed by the Id.
    static QString ObjectKey(int eObject, std::int32_t lId);
    // The picture of an object node by kind, Type and whether the object is external.
    static QString ObjectImage(int eObject, int eType, bool bIsExternal);
    // The nine options of a finished search, and back (no value for a text that is not one).
    static QString OptionsText(const SearchSummary& summary);
    static std::optional<SearchSummary> ParseOptions(const QString& text);

    // Empties the tree to its root "Objects containing:".
    void Init();
    // A Find All hit: its object's node (made at the first hit) and its own node.
    void AddHit(const FoundItem& item, const QString& sSearchText);
    // The search has finished: its options become the tree's tag and the root names the text.
    void Finish(const SearchSummary& summary);
    // The options of the last finished search, "" before one finished.
    QString Options() const;
    void ClearOptions();
    // Removes an object's node with its hits; a key the tree does not hold is ignored.
    void RemoveObject(const QString& sKey);

private:
    commoncontrols::TreeView& m_tree;
};

}  // namespace search
