#pragma once
// The list of keywords offered at the caret: a hidden child of the editor window, sorted by
// name, one keyword per row with an optional description column and image. The rows are one
// vector behind a small model, so a list of many thousand project keywords costs no item
// objects; a fill that brings the same keyword sets, unchanged, as the last keeps the rows.
#include <QHash>
#include <QIcon>
#include <QRect>
#include <QTreeView>
#include <cstdint>
#include <memory>
#include <vector>

class QImage;

namespace quilltext {

class CKeyword;
class CKeywordSet;

class CCompletionList : public QTreeView {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 17;
    static constexpr int kMaxRows = 8;

    // Made hidden with its columns and the question-mark image 0.
    explicit CCompletionList(QWidget* owner, int maxRows = kMaxRows);
    ~CCompletionList() override;

    void ClearList();
    // An item per name: a name already listed, in any case, adds nothing.
    void AddItem(const QString& name, const QString& description, const std::shared_ptr<CKeyword>& keyword, int image);
    // The keywords of a set, as AddItem adds each with the set's image (its required image for
    // a required keyword).
    void AddKeywords(const CKeywordSet& set);
    // A new content: what is added up to EndFill replaces the list at once, sorted, the first
    // of a name in any case kept. Rows made of the same keyword sets, none changed since, stay.
    void BeginFill();
    void EndFill();
    int AddImage(const QImage& bitmap, QRgb maskColor);
    void SetDescriptionColumn(bool on) { m_descriptions = on; }
    // Where the list goes for a caret at point (the top of its line).
    QRect Placement(QPoint point, const QRect& clientRect, int lineHeight) const;
    void Place(QPoint point, const QRect& clientRect, int lineHeight);
    void ShowList();
    void HideList();
    void SelectPrefix(const QString& prefix);
    void SelectFirst();
    std::shared_ptr<CKeyword> GetSelected(QString& name) const;
    // The least width at which the columns fit without a horizontal scroll bar.
    int neededWidth() const;

    bool listVisible() const { return m_visible; }
    bool descriptionColumn() const { return m_descriptions; }
    bool hasImages() const { return m_images && !m_emptied; }
    int itemCount() const { return m_emptied ? 0 : static_cast<int>(m_rows.size()); }
    int widestName() const;
    int widestDescription() const;
    // The rows in their order, the current one (-1: none) and where a row shows in the viewport.
    QString nameAt(int row) const { return m_rows[std::size_t(row)].name; }
    int currentRow() const;
    QRect rowRect(int row) const;

signals:
    // A character for the owner window: the Enter key's 13 at a double-click.
    void CharToOwner(int keyAscii);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class Model;
    friend class Model;
    struct Row {
        QString name;
        QString description;
        std::shared_ptr<CKeyword> keyword;
        int image;
    };
    // A keyword set a fill drew on, as it stood then.
    struct Source {
        const CKeywordSet* set;
        std::uint64_t revision;
        bool operator==(const Source&) const = default;
    };

    // Sorts the rows without regard to case and keeps the first of each name.
    static void sortAndFold(std::vector<Row>& rows);
    void replaceRows(std::vector<Row> rows);
    // The view told of an empty list that the rows were kept behind.
    void dropKeptRows();
    void measure() const;
    // Widths of the texts measured in the list's font, kept while the font stays.
    int widthOf(const QString& text) const;

    QWidget* m_owner;
    int m_maxRows;
    Model* m_model;
    bool m_visible = false;
    bool m_descriptions = false;
    bool m_images = false;
    std::vector<QIcon> m_icons;
    // The rows the view shows; while emptied, the list is empty and the rows of the last content
    // stay behind the hidden view, for a fill of the same sets to bring back without a new layout.
    std::vector<Row> m_rows;
    bool m_emptied = false;
    // The sets the rows were made of (with no row added on its own), for a fill to compare.
    std::vector<Source> m_sources;
    bool m_fromSources = false;
    bool m_filling = false;
    std::vector<Source> m_pendingSources;
    std::vector<Row> m_pending;
    bool m_pendingLoose = false;
    mutable bool m_measured = true;
    mutable int m_widestName = 0;
    mutable int m_widestDescription = 0;
    mutable QHash<QString, int> m_widths;
};

}  // namespace quilltext
