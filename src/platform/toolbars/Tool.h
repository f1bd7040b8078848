#pragma once
// One tool of the tool-bar manager: a command, a state button, the combo box or a menu.
// A tool is one QAction, standing in every menu and tool bar that lists it.
#include "platform/toolbars/ToolDefs.h"
#include "platform/toolbars/ToolMenu.h"

#include <QObject>
#include <QPixmap>
#include <memory>

class QAction;
class QComboBox;
class QMenu;

namespace platform::toolbars {

class Tool : public QObject {
    Q_OBJECT
public:
    // exists and menuChanged serve the entries of a menu tool.
    Tool(const QString& id, ToolKind kind, std::function<bool(const QString&)> exists,
         std::function<void(Tool&)> menuChanged);
    ~Tool() override;

    const QString& ID() const { return m_id; }
    ToolKind Kind() const { return m_kind; }

    // The caption of the tool in menus and on tool bars.
    QString Caption() const;
    void setCaption(const QString& caption);
    // The menu text only (the tool's second caption setter, called with 4).
    void setMenuCaption(const QString& caption);
    QString ToolTipText() const;
    void setToolTipText(const QString& text);
    bool Enabled() const;
    void setEnabled(bool enabled);
    bool Visible() const;
    void setVisible(bool visible);
    const QString& Category() const { return m_category; }
    void setCategory(const QString& category) { m_category = category; }
    // 0 up (unchecked), 1 down; any non-zero value checks. Set from code it raises no ToolClick.
    int State() const;
    void setState(int state);
    // Free text of the program (its "data value" too).
    const QString& Tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }
    void setPicture(const QPixmap& picture);
    bool hasPicture() const;
    bool dropDownArrow() const { return m_dropDownArrow; }
    void setDropDownArrow(bool arrow) { m_dropDownArrow = arrow; }

    // Menu tools: the ordered entries (5 for another kind).
    ToolMenu& Menu();
    QMenu* menuWidget() const { return m_menu.get(); }

    // The combo tool (5 for another kind): entries, the shown text, its index (-1 none).
    void ComboClear();
    void ComboAddItem(const QString& text);
    QString ComboText() const;
    int ComboListIndex() const;
    void setComboListIndex(int index);
    QComboBox* comboBox() const { return m_combo; }

    QAction* action() const { return m_action; }

private:
    void requireKind(ToolKind kind, const char* member) const;

    QString m_id;
    ToolKind m_kind;
    QString m_category;
    QString m_tag;
    bool m_dropDownArrow = false;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<ToolMenu> m_entries;
    QComboBox* m_combo = nullptr;
    QAction* m_action = nullptr;
};

}  // namespace platform::toolbars
