/*
 * Wraps one QAction, made to suit the kind of tool, and routes caption, tool tip, state and
 * visibility through it, so that every place showing the action changes together. A menu tool uses
 * the action of its own QMenu and keeps its entries in a ToolMenu that reports changes through the
 * callback. A combo tool puts a QComboBox inside a QWidgetAction. Members meant for one kind call
 * requireKind first and throw for the others, so the pointers behind them are set whenever they
 * are used.
 */
#include "platform/toolbars/Tool.h"

#include "platform/ui/Error.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QWidgetAction>

namespace platform::toolbars {

Tool::Tool(const QString& id, ToolKind kind, std::function<bool(const QString&)> exists,
           std::function<void(Tool&)> menuChanged)
    : m_id(id), m_kind(kind) {
    setObjectName(id);
    switch (kind) {
        case ToolKind::Menu:
            m_menu = std::make_unique<QMenu>();
            m_menu->setObjectName(id);
            // The action belongs to the menu, so it lives as long as m_menu and opens that menu
            // wherever it is placed.
            m_action = m_menu->menuAction();
            m_entries = std::make_unique<ToolMenu>(std::move(exists), [this, menuChanged] { menuChanged(*this); });
            break;
        case ToolKind::Combo: {
            auto* widgetAction = new QWidgetAction(this);
            m_combo = new QComboBox;
            m_combo->setEditable(false);
            m_combo->setObjectName(id);
            m_combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            // The widget action takes ownership of the combo, which is why m_combo is a plain
            // pointer that the tool does not delete.
            widgetAction->setDefaultWidget(m_combo);
            m_action = widgetAction;
            break;
        }
        case ToolKind::StateButton:
            m_action = new QAction(this);
            m_action->setCheckable(true);
            break;
        case ToolKind::Button:
            m_action = new QAction(this);
            break;
    }
    m_action->setObjectName(id);
}

Tool::~Tool() = default;

QString Tool::Caption() const { return m_action->text(); }

namespace {
// A caption as a tool-bar button shows it: no accelerator marker, so that the button does not
// take the Alt key of a menu of the menu bar ("&&", one "&" shown, stays).
QString withoutMarkers(const QString& caption) {
    // "&File" becomes "File" and "Cut && &Paste" becomes "Cut && Paste"; a lone "&" at the end is
    // dropped as well.
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) {
            shown += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
            shown += QStringLiteral("&&");
            ++i;
        }
    }
    return shown;
}
}  // namespace

void Tool::setCaption(const QString& caption) {
    m_action->setText(caption);
    // Menus show the text and tool buttons the icon text, so the accelerator remains in menus
    // only.
    m_action->setIconText(withoutMarkers(caption));
}

// The icon text given by setCaption stays, so tool bars keep the earlier caption.
void Tool::setMenuCaption(const QString& caption) { m_action->setText(caption); }

QString Tool::ToolTipText() const { return m_action->toolTip(); }

void Tool::setToolTipText(const QString& text) {
    m_action->setToolTip(text);
    if (m_combo) m_combo->setToolTip(text);
}

bool Tool::Enabled() const { return m_action->isEnabled(); }

void Tool::setEnabled(bool enabled) {
    m_action->setEnabled(enabled);
    if (m_combo) m_combo->setEnabled(enabled);
}

bool Tool::Visible() const { return m_action->isVisible(); }

void Tool::setVisible(bool visible) { m_action->setVisible(visible); }

int Tool::State() const { return m_action->isChecked() ? 1 : 0; }

void Tool::setState(int state) {
    // A tool that was not checkable becomes so at the first call, even with state 0, and stays so.
    // Without this, setChecked would have no effect.
    if (!m_action->isCheckable()) m_action->setCheckable(true);
    m_action->setChecked(state != 0);
}

void Tool::setPicture(const QPixmap& picture) { m_action->setIcon(QIcon(picture)); }

bool Tool::hasPicture() const { return !m_action->icon().isNull(); }

// Call this before touching m_entries or m_combo: both are null for tools of another kind. The
// error names the member and the tool's id.
void Tool::requireKind(ToolKind kind, const char* member) const {
    if (m_kind != kind)
        throw Error(err::InvalidProcedureCall, QStringLiteral("MainToolbars.Tool.%1").arg(QLatin1String(member)),
                    QStringLiteral("Invalid procedure call or argument: %1").arg(m_id));
}

ToolMenu& Tool::Menu() {
    requireKind(ToolKind::Menu, "Menu");
    return *m_entries;
}

void Tool::ComboClear() {
    requireKind(ToolKind::Combo, "ComboClear");
    m_combo->clear();
}

// The first item added to an empty combo becomes the current one, so this call can itself emit the
// index change that ToolBarManager listens to.
void Tool::ComboAddItem(const QString& text) {
    requireKind(ToolKind::Combo, "ComboAddItem");
    m_combo->addItem(text);
}

QString Tool::ComboText() const {
    requireKind(ToolKind::Combo, "ComboText");
    return m_combo->currentText();
}

int Tool::ComboListIndex() const {
    requireKind(ToolKind::Combo, "ComboListIndex");
    return m_combo->currentIndex();
}

void Tool::setComboListIndex(int index) {
    requireKind(ToolKind::Combo, "ComboListIndex");
    // With three items, -1 to 2 are accepted; -1 leaves nothing selected.
    if (index < -1 || index >= m_combo->count())
        throw Error(err::InvalidPropertyValue, QStringLiteral("MainToolbars.Tool.ComboListIndex"),
                    QStringLiteral("Invalid property value"));
    m_combo->setCurrentIndex(index);
}

}  // namespace platform::toolbars
