#pragma once
// The list of keywords offered at the caret: a hidden child of the editor window, sorted by
// name, one keyword per row with an optional description column and image.
#include <QHash>
#include <QRect>
#include <QTreeWidget>
#include <memory>
#include <unordered_set>
#include <vector>

class QImage;

namespace quilltext {

class CKeyword;

class CCompletionList : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 17;
    static constexpr int kMaxRows = 8;

    // Made hidden with its columns and the question-mark image 0.
    explicit CCompletionList(QWidget* owner, int maxRows = kMaxRows);

    void ClearList();
    // An item per name: a name already listed, in any case, adds nothing.
    void AddItem(const QString& name, const QString& description, const std::shared_ptr<CKeyword>& keyword, int image);
    // The items added between the two go into the list at once, in their order, at EndFill.
    void BeginFill() { m_filling = true; }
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
    bool hasImages() const { return m_images; }
    int itemCount() const { return m_count; }
    int widestName() const { return m_widestName; }
    int widestDescription() const { return m_widestDescription; }

signals:
    // A character for the owner window: the Enter key's 13 at a double-click.
    void CharToOwner(int keyAscii);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QWidget* m_owner;
    int m_maxRows;
    bool m_visible = false;
    bool m_descriptions = false;
    bool m_images = false;
    int m_count = 0;
    int m_widestName = 0;
    int m_widestDescription = 0;
    std::vector<QIcon> m_icons;
    std::vector<std::shared_ptr<CKeyword>> m_keywords;  // by the index kept in each item
    std::unordered_set<QString> m_foldedNames;
    bool m_filling = false;
    std::vector<std::pair<QString, QTreeWidgetItem*>> m_pending;
    // Widths of the texts measured in the list's font, kept while the font stays.
    int widthOf(const QString& text);
    QHash<QString, int> m_widths;

protected:
    void changeEvent(QEvent* event) override;
};

}  // namespace quilltext
