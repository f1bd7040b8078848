/*
 * Builds a window's menu bar and tool bars from a definition and owns the tools they show. Install
 * creates the tools first, then fills the menus and places the tools on the bars, since each later
 * step looks tools up by id. User actions come back as Qt signals and are passed on as ToolClick,
 * ComboChange or ToolDropDown, but only while the manager is active. Redraw and Active together
 * decide whether the bars repaint. The arrangement of the bars can be saved to a small text file
 * and restored by the same program version.
 */
#include "platform/toolbars/ToolBarManager.h"

#include "platform/automation/DispatchTable.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Twips.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSaveFile>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <map>

namespace platform::toolbars {

using ui::Twips;

namespace {

// Dynamic property linking a button to its tool: placeOnBand writes the id, eventFilter reads it
// back.
const char* const kToolProperty = "lvToolId";

QString source(const char* routine) { return QStringLiteral("MainToolbars.%1").arg(QLatin1String(routine)); }

// The list arrow of a button in MenuButtonPopup mode, in the button's coordinates.
QRect arrowRect(const QToolButton& button) {
    // The option is filled by hand so that the style computes the same split between button and
    // arrow as when it paints them.
    QStyleOptionToolButton opt;
    opt.initFrom(&button);
    opt.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    opt.features = QStyleOptionToolButton::MenuButtonPopup;
    opt.toolButtonStyle = button.toolButtonStyle();
    opt.iconSize = button.iconSize();
    return button.style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButtonMenu, &button);
}

// The calls that invoke() can reach by number. The table is built on first use and shared by all
// managers, which is why each handler is given the manager instead of capturing one.
const automation::DispatchTable<ToolBarManager>& dispatchTable() {
    using automation::Variant;
    static const auto table = [] {
        automation::DispatchTable<ToolBarManager> t;
        t.property(
            ToolBarManager::DispRedraw, [](ToolBarManager& m) { return Variant(m.Redraw()); },
            [](ToolBarManager& m, const Variant& v) { m.setRedraw(automation::toBool(v)); });
        t.property(
            ToolBarManager::DispActive, [](ToolBarManager& m) { return Variant(m.Active()); },
            [](ToolBarManager& m, const Variant& v) { m.setActive(automation::toBool(v)); });
        t.method(ToolBarManager::DispSaveLayout, 1, 1, [](ToolBarManager& m, std::vector<Variant>& args) {
            m.SaveLayout(automation::toString(args[0]));
            return Variant();
        });
        return t;
    }();
    return table;
}

}  // namespace

// The window is the QObject parent and so deletes the manager; m_window is only a reference to it.
ToolBarManager::ToolBarManager(QMainWindow& window) : QObject(&window), m_window(window) {
    setObjectName(QStringLiteral("MainToolbars"));
}

ToolBarManager::~ToolBarManager() = default;

void ToolBarManager::Install(const ToolSetDef& definitions) {
    for (const ToolDef& def : definitions.tools) {
        Tool& tool = createTool(def.id, def.kind);
        tool.setCaption(def.caption);
        tool.setCategory(def.category);
        // Without a tool tip of its own, an action shows one that Qt derives from its text, so an
        // empty definition is not passed on.
        if (!def.toolTip.isEmpty()) tool.setToolTipText(def.toolTip);
        // This has to be set before the bands are built, because placeOnBand reads it just once.
        tool.setDropDownArrow(def.dropDownArrow);
    }
    for (const MenuDef& def : definitions.menus) {
        ToolMenu& menu = Tools(def.id).Menu();
        for (const MenuEntry& entry : def.entries) menu.Add(entry.toolId, entry.captionOverride);
    }
    m_menuBar = new QMenuBar(&m_window);
    m_menuBar->setObjectName(QStringLiteral("MainToolbarsMenuBar"));
    for (const QString& id : definitions.menuBar) {
        Tool& menu = Tools(id);
        menu.Menu();  // 5 for a tool that is no menu
        m_menuBar->addAction(menu.action());
    }
    m_window.setMenuBar(m_menuBar);
    for (const BandDef& def : definitions.bands) {
        auto* bar = new QToolBar(def.caption, &m_window);
        // Both band() and the window's saved state identify a bar by this name, so names must be
        // unique and stay the same between runs.
        bar->setObjectName(def.name);
        // The break has to be added before the bar to put that bar on a new row.
        if (def.newRow) m_window.addToolBarBreak(def.area);
        m_window.addToolBar(def.area, bar);
        m_bands.push_back(bar);
        for (const QString& id : def.toolIds) {
            if (id.isEmpty())
                bar->addSeparator();
            else
                placeOnBand(*bar, Tools(id));
        }
    }
    // Redraw or Active may have been set before the bars existed; this applies them to the new
    // ones.
    applyUpdates();
}

// The comparison is case-sensitive, and null means there is no such tool; Tools() turns that into
// an error.
Tool* ToolBarManager::find(const QString& id) const {
    for (const auto& tool : m_tools)
        if (tool->ID() == id) return tool.get();
    return nullptr;
}

bool ToolBarManager::hasTool(const QString& id) const { return find(id) != nullptr; }

Tool& ToolBarManager::Tools(const QString& id) const {
    if (Tool* tool = find(id)) return *tool;
    throw Error(err::ElementNotFound, source("Tools"), QStringLiteral("Element not found: %1").arg(id));
}

// Indexes count from 1: ToolItem(1) is m_tools[0], and the last valid index equals ToolCount().
Tool& ToolBarManager::ToolItem(int index) const {
    if (index < 1 || index > ToolCount())
        throw Error(err::IndexOutOfBounds, source("Tools"), QStringLiteral("Index out of bounds"));
    return *m_tools[static_cast<std::size_t>(index - 1)];
}

Tool& ToolBarManager::AddTool(const QString& id, ToolKind kind) {
    if (id.isEmpty()) throw Error(err::InvalidKey, source("Tools.Add"), QStringLiteral("Invalid key"));
    if (hasTool(id)) throw Error(err::KeyNotUnique, source("Tools.Add"), QStringLiteral("Key is not unique in collection"));
    return createTool(id, kind);
}

// The id is not checked here: AddTool does that beforehand, while Install relies on its
// definitions. Each tool is allocated on its own, so references to it, such as those held by
// connectTool, stay valid when m_tools grows.
Tool& ToolBarManager::createTool(const QString& id, ToolKind kind) {
    auto tool = std::make_unique<Tool>(
        id, kind, [this](const QString& other) { return hasTool(other); }, [this](Tool& menu) { rebuildMenu(menu); });
    connectTool(*tool);
    m_tools.push_back(std::move(tool));
    return *m_tools.back();
}

void ToolBarManager::RemoveTool(const QString& id) {
    const auto it = std::find_if(m_tools.begin(), m_tools.end(), [&](const auto& t) { return t->ID() == id; });
    if (it == m_tools.end())
        throw Error(err::ElementNotFound, source("Tools.Remove"), QStringLiteral("Element not found: %1").arg(id));
    // Menus give up the id before the tool goes, because rebuildMenu looks up every entry with
    // Tools() and would throw on one that no longer exists.
    for (const auto& other : m_tools)
        if (other->Kind() == ToolKind::Menu && other.get() != it->get()) other->Menu().removeTool(id);
    QAction* action = (*it)->action();
    // Deletion is delayed, so the action is taken off its bars and menus by hand; otherwise it
    // would stay visible until then.
    for (QObject* holder : action->associatedObjects())
        if (auto* widget = qobject_cast<QWidget*>(holder)) widget->removeAction(action);
    // The tool may be the one whose click is being handled: it goes once that call returned.
    it->release()->deleteLater();
    // After release() the element holds null, and find() dereferences every element, so it has to
    // leave the list at once.
    m_tools.erase(it);
}

void ToolBarManager::connectTool(Tool& tool) {
    // The triggered signal comes from a user's click or from trigger(), not from setChecked, so
    // setState raises no ToolClick.
    connect(tool.action(), &QAction::triggered, this, [this, &tool] {
        if (m_active) emit ToolClick(tool);
    });
    if (QComboBox* combo = tool.comboBox())
        connect(combo, &QComboBox::currentIndexChanged, this, [this, &tool] {
            if (m_active) emit ComboChange(tool);
        });
}

void ToolBarManager::rebuildMenu(Tool& menuTool) {
    QMenu* menu = menuTool.menuWidget();
    // This deletes the separators and placements the menu owns; the tools' own actions belong
    // elsewhere and are only removed.
    menu->clear();
    for (const MenuEntry& entry : menuTool.Menu().entries()) {
        if (entry.toolId.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        QAction* original = Tools(entry.toolId).action();
        if (entry.captionOverride.isEmpty()) {
            menu->addAction(original);
            continue;
        }
        // A placement under its own caption, mirroring the tool and clicking it.
        auto* placement = new QAction(entry.captionOverride, menu);
        placement->setObjectName(entry.toolId);
        const auto mirror = [placement, original] {
            placement->setEnabled(original->isEnabled());
            placement->setVisible(original->isVisible());
            placement->setCheckable(original->isCheckable());
            placement->setChecked(original->isChecked());
            placement->setIcon(original->icon());
            placement->setToolTip(original->toolTip());
        };
        mirror();
        // With the placement as context, the connection ends when a rebuild deletes it, so mirror
        // never runs on a dead pointer.
        connect(original, &QAction::changed, placement, mirror);
        // Triggering the original sends the click through connectTool like any other. If it is
        // checkable, its new state then comes back through mirror, whose setChecked triggers
        // nothing, so there is no loop.
        connect(placement, &QAction::triggered, original, [original] { original->trigger(); });
        menu->addAction(placement);
    }
}

void ToolBarManager::placeOnBand(QToolBar& bar, Tool& tool) {
    bar.addAction(tool.action());
    if (!tool.dropDownArrow()) return;
    // For a combo the bar shows the combo itself, so the cast gives null and the arrow setting has
    // no effect.
    if (auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(tool.action()))) {
        button->setPopupMode(QToolButton::MenuButtonPopup);
        button->setProperty(kToolProperty, tool.ID());
        button->installEventFilter(this);
    }
}

// Handles left presses on the list arrow itself, so that the button neither opens a menu of its
// own nor triggers its action. The second press of a quick pair arrives as a double click and is
// treated alike. Presses beside the arrow go on to the button as a normal click.
bool ToolBarManager::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        auto* button = qobject_cast<QToolButton*>(watched);
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (button && mouse->button() == Qt::LeftButton && arrowRect(*button).contains(mouse->position().toPoint())) {
            // The tool is looked up at each press, so an id that no longer exists raises nothing,
            // though the press is still consumed.
            if (Tool* tool = find(button->property(kToolProperty).toString())) raiseDropDown(*tool, *button);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Reports where a list should open: the lower left corner of the arrow, relative to the window
// frame, in twips. If a pixel is 15 twips, a corner 40 pixels right and 100 below the frame's
// corner, with a top dock of 60, gives x = 600 - 90 = 510 and y = 1500 - 300 - 900 = 300.
void ToolBarManager::raiseDropDown(Tool& tool, QToolButton& button) {
    if (!m_active || !tool.Enabled()) return;
    const QRect arrow = arrowRect(button);
    const QPoint corner = button.mapToGlobal(QPoint(arrow.left(), arrow.top() + arrow.height()));
    const QPoint frame = m_window.frameGeometry().topLeft();
    const double x = Twips::fromPxX(corner.x() - frame.x(), &m_window) - 90;
    const double y = Twips::fromPxY(corner.y() - frame.y(), &m_window) - 300 -
                     TopDockHeight() * Twips::twipsPerPixelY(&m_window);
    emit ToolDropDown(tool, static_cast<float>(x), static_cast<float>(y));
}

void ToolBarManager::setRedraw(bool redraw) {
    m_redraw = redraw;
    applyUpdates();
}

void ToolBarManager::setActive(bool active) {
    m_active = active;
    applyUpdates();
}

// Painting needs both flags, so setting Redraw while inactive shows nothing until Active returns.
// The menu bar is null until Install has run.
void ToolBarManager::applyUpdates() {
    const bool on = m_redraw && m_active;
    if (m_menuBar) m_menuBar->setUpdatesEnabled(on);
    for (QToolBar* bar : m_bands) bar->setUpdatesEnabled(on);
}

// The space above the central widget in pixels, so it includes the menu bar as well as the top
// bands; 0 without a central widget.
int ToolBarManager::TopDockHeight() const {
    const QWidget* central = m_window.centralWidget();
    return central ? central->geometry().top() : 0;
}

void ToolBarManager::PopupMenu(const QString& id, QPoint globalPx) {
    Tool& tool = Tools(id);
    tool.Menu();  // 5 for a tool that is no menu
    ui::interaction().popup(*tool.menuWidget(), globalPx);
}

void ToolBarManager::PopupMenuAtCursor(const QString& id) { PopupMenu(id, QCursor::pos()); }

// Null for an unknown name, unlike Tools(), which throws.
QToolBar* ToolBarManager::band(const QString& name) const {
    for (QToolBar* bar : m_bands)
        if (bar->objectName() == name) return bar;
    return nullptr;
}

QString ToolBarManager::programVersion() {
    return QStringLiteral("%1.%2.%3").arg(LV_VERSION_MAJOR).arg(LV_VERSION_MINOR).arg(LV_VERSION_REVISION);
}

// Throws a different error for a missing file, an unreadable one and one with bad content. Format,
// version and encoding are all checked before restoreState, so a file that fails those checks
// leaves the bars as they were.
void ToolBarManager::LoadLayout(const QString& path) {
    if (!QFileInfo::exists(path))
        throw Error(err::FileNotFound, source("LoadLayout"), QStringLiteral("File not found: %1").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error(err::PathFileAccess, source("LoadLayout"), QStringLiteral("Path/File access error: %1").arg(path));
    std::map<QString, QString> values;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const auto eq = line.indexOf(QLatin1Char('='));
        // Splitting at the first "=" keeps the padding at the end of the Base64 value. The
        // "[Layout]" line has no "=" and is skipped; a repeated key takes its last value.
        if (eq > 0) values[line.left(eq).trimmed()] = line.mid(eq + 1).trimmed();
    }
    const auto invalid = [&] {
        return Error(err::InvalidFileFormat, source("LoadLayout"), QStringLiteral("Invalid file format: %1").arg(path));
    };
    // A missing key reads as an empty string here, which matches neither value and so counts as
    // invalid.
    if (values[QStringLiteral("Format")] != QString::number(kLayoutFormat) ||
        values[QStringLiteral("Program")] != programVersion())
        throw invalid();
    const auto state = QByteArray::fromBase64Encoding(values[QStringLiteral("State")].toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
    // The state carries kLayoutFormat as its version too; restoreState refuses one saved under
    // another number.
    if (!state || state.decoded.isEmpty() || !m_window.restoreState(state.decoded, kLayoutFormat)) throw invalid();
}

// QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure on
// the way leaves an earlier layout file intact.
void ToolBarManager::SaveLayout(const QString& path) const {
    QSaveFile file(path);
    const auto fail = [&] {
        return Error(err::PathFileAccess, source("SaveLayout"), QStringLiteral("Path/File access error: %1").arg(path));
    };
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) throw fail();
    const QByteArray text = "[Layout]\nFormat=" + QByteArray::number(kLayoutFormat) + "\nProgram=" +
                            programVersion().toLatin1() + "\nState=" +
                            m_window.saveState(kLayoutFormat).toBase64() + "\n";
    // A short write counts as a failure as well; the exception then leaves before commit() and the
    // new text is discarded.
    if (file.write(text) != text.size() || !file.commit()) throw fail();
}

automation::Variant ToolBarManager::invoke(std::int32_t id, automation::Invoke kind,
                                           std::vector<automation::Variant>& args) {
    return dispatchTable().invoke(*this, id, kind, args);
}

}  // namespace platform::toolbars
