#pragma once
// The fixed definitions a window installs into its tool-bar manager: tools, the entries of
// its menus and pop-ups, the menus of the menu bar and the tool bars.
#include <QString>
#include <QStringList>
#include <Qt>
#include <vector>

namespace platform::toolbars {

enum class ToolKind {
    Button,       // a command
    StateButton,  // a command with a checked state
    Combo,        // a list-only combo box
    Menu,         // a menu or pop-up menu: an ordered list of tools
};

struct ToolDef {
    QString id;
    QString caption;
    QString category;
    QString toolTip;
    ToolKind kind = ToolKind::Button;
    bool dropDownArrow = false;  // a button with a list arrow raises ToolDropDown
};

// One entry of a menu: a tool, or a separator when toolId is empty. A caption override
// shows the tool under another caption in this menu only.
struct MenuEntry {
    QString toolId;
    QString captionOverride;
};

struct MenuDef {
    QString id;
    std::vector<MenuEntry> entries;
};

// A tool bar: its name (the key of its place in the layout file), where it docks, its tools
// in order ("" is a separator), and whether it starts a new row of its dock.
struct BandDef {
    QString name;
    QString caption;
    Qt::ToolBarArea area = Qt::TopToolBarArea;
    QStringList toolIds;
    bool newRow = false;
};

struct ToolSetDef {
    std::vector<ToolDef> tools;
    std::vector<MenuDef> menus;
    QStringList menuBar;  // ids of the menu tools on the menu bar, in order
    std::vector<BandDef> bands;
};

}  // namespace platform::toolbars
