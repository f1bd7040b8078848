#pragma once
// The main window's tool-bar manager: the menus of the menu bar, the pop-up menus, the tool
// bars and the combo tool, all made of tools addressed by key. User activations raise
// ToolClick; changes made from code raise none. The arrangement of the tool bars is kept in
// a layout file.
#include "platform/automation/IDispatchById.h"
#include "platform/toolbars/Tool.h"
#include "platform/toolbars/ToolDefs.h"

#include <QObject>
#include <QPoint>
#include <memory>
#include <vector>

class QMainWindow;
class QMenuBar;
class QToolBar;
class QToolButton;

namespace platform::toolbars {

class ToolBarManager : public QObject, public automation::IDispatchById {
    Q_OBJECT
public:
    // Dispatch ids of the members reached by late binding.
    enum DispatchIds : std::int32_t { DispRedraw = 1009, DispActive = 1025, DispSaveLayout = 1068 };
    // The layout file's format number.
    static constexpr int kLayoutFormat = 1;

    // The manager of a window; its menu bar and tool bars go to that window.
    explicit ToolBarManager(QMainWindow& window);
    ~ToolBarManager() override;

    // Creates the fixed tools, menus and tool bars.
    void Install(const ToolSetDef& definitions);

    // Tools(id): exact, case-sensitive key (35601). Items count from 1 in creation order (35600).
    Tool& Tools(const QString& id) const;
    bool hasTool(const QString& id) const;
    int ToolCount() const { return static_cast<int>(m_tools.size()); }
    Tool& ToolItem(int index) const;
    // Run-time tools (35602 for a key in use); a removed tool leaves every menu and tool bar.
    Tool& AddTool(const QString& id, ToolKind kind);
    void RemoveTool(const QString& id);

    // False suspends repainting of the menu bar and the tool bars; True repaints them once.
    bool Redraw() const { return m_redraw; }
    void setRedraw(bool redraw);
    // False: the manager raises no events and does not repaint.
    bool Active() const { return m_active; }
    void setActive(bool active);

    // Pixels from the window's client top to its central widget (menu bar and top tool bars).
    int TopDockHeight() const;

    // Shows a menu tool as a pop-up through the interaction seam and returns once it closed;
    // the chosen tool's ToolClick is raised inside the call.
    void PopupMenu(const QString& id, QPoint globalPx);
    void PopupMenuAtCursor(const QString& id);

    // The layout file: the arrangement of the tool bars, never the definitions. Load raises
    // 53 for a missing file, 75 for one that cannot be read and 321 for another format,
    // another program version or a state that does not apply; Save raises 75.
    void LoadLayout(const QString& path);
    void SaveLayout(const QString& path) const;
    // The program version the layout file is written for ("4.0.0").
    static QString programVersion();

    QMenuBar* menuBar() const { return m_menuBar; }
    QToolBar* band(const QString& name) const;
    QMainWindow& window() const { return m_window; }

    automation::Variant invoke(std::int32_t id, automation::Invoke kind, std::vector<automation::Variant>& args) override;

signals:
    void ToolClick(platform::toolbars::Tool& tool);
    void ComboChange(platform::toolbars::Tool& tool);
    // x and y (twips) are the point under the list arrow in the units frmMain's pop-up
    // placement takes: relative to the window's left + 90 and top + 300 + the top dock.
    void ToolDropDown(platform::toolbars::Tool& tool, float x, float y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Tool& createTool(const QString& id, ToolKind kind);
    void connectTool(Tool& tool);
    void rebuildMenu(Tool& menuTool);
    void placeOnBand(QToolBar& bar, Tool& tool);
    void raiseDropDown(Tool& tool, QToolButton& button);
    void applyUpdates();
    Tool* find(const QString& id) const;

    QMainWindow& m_window;
    std::vector<std::unique_ptr<Tool>> m_tools;
    QMenuBar* m_menuBar = nullptr;
    std::vector<QToolBar*> m_bands;
    bool m_redraw = true;
    bool m_active = true;
};

}  // namespace platform::toolbars
