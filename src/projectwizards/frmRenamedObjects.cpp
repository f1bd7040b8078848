/*
 * Lists renamed objects in a window that stays open beside the main one, and leads from a row to
 * its node in the project tree. Start replaces an earlier window, hands over the list as text and
 * shows the new one; Form_Load splits that text into rows whose keys match the tree's node keys.
 * Clicks use those keys to ask the host whether the node exists before selecting it. One file-wide
 * pointer tracks the open window and empties itself when the window is destroyed.
 */
#include "projectwizards/frmRenamedObjects.h"

#include "platform/commoncontrols/ListView.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"
#include "projectwizards/IWizardsHost.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace projectwizards {

bool bRenamedObjectsShown = false;

namespace {

using platform::ui::Twips;
using vellumkit::VellumUtility;

QPointer<frmRenamedObjects> g_shown;

template <typename W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Builds the key the project tree uses, so kind 2 with id 17 gives "pId=17". Kinds 0 and 1 share
// the "tId=" form. An empty key marks a kind that cannot be listed.
QString keyOf(int kind, std::int32_t id) {
    switch (kind) {
    case 0:
    case 1: return QStringLiteral("tId=%1").arg(id);
    case 2: return QStringLiteral("pId=%1").arg(id);
    case 3: return QStringLiteral("cId=%1").arg(id);
    case 5: return QStringLiteral("dbId=%1").arg(id);
    default: return QString();
    }
}

}  // namespace

frmRenamedObjects::frmRenamedObjects(QWidget* owner, IWizardsHost& host) : Form(owner), m_host(host) {
    setObjectName(QStringLiteral("frmRenamedObjects"));
    setWindowTitle(QStringLiteral("Renamed Objects"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Closing the window also frees it, which sets g_shown back to null.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(Twips::toPxX(6780, this), Twips::toPxY(3870, this));
    Label1 = named(new QLabel(QStringLiteral("The following objects have been renamed because their original names "
                                             "already exist in the project. Other objects may still have references to "
                                             "them."),
                              this),
                   "Label1");
    Label1->setWordWrap(true);
    Twips::setGeometryTwips(Label1, 90, 90, 6600, 495);
    lvwObjects = named(new commoncontrols::ListView(this), "lvwObjects");
    lvwObjects->AddColumnHeader(QStringLiteral("Original Name"), 2500);
    lvwObjects->AddColumnHeader(QStringLiteral("New Name"), 2500);
    Twips::setGeometryTwips(lvwObjects, 90, 675, 5230, 3105);
    butOK = named(new QPushButton(QStringLiteral("Close"), this), "butOK");
    butOK->setDefault(true);
    butRelationships = named(new QPushButton(QStringLiteral("Relationships"), this), "butRelationships");
    Twips::setGeometryTwips(butOK, 5410, 675, 1275, 375);
    Twips::setGeometryTwips(butRelationships, 5410, 1140, 1275, 375);

    connect(lvwObjects, &commoncontrols::ListView::ItemClick, this,
            [this](commoncontrols::ListItem& item) { lvwObjects_ItemClick(&item); });
    connect(butOK, &QPushButton::clicked, this, [this] { unload(); });
    connect(butRelationships, &QPushButton::clicked, this, &frmRenamedObjects::butRelationships_Click);
}

// The counterpart of Form_Load, which sets the flag; it is cleared on destruction, not on closing.
frmRenamedObjects::~frmRenamedObjects() { bRenamedObjectsShown = false; }

void frmRenamedObjects::Form_Load() {
    VellumUtility::PrepareForm(this);
    bRenamedObjectsShown = true;
    butRelationships->setEnabled(m_host.RelationshipsServed());
    try {
        lvwObjects->clear();
        lvwObjects->setSmallIcons(m_host.MainImages());
    } catch (const std::exception&) {
    }
    if (m_list.isEmpty()) return;
    // Entries are separated by a NUL character and fields by tabs: kind, original name, new name,
    // id. An entry such as 2, Old, New, 17 becomes a row keyed "pId=17" showing Old and New.
    // Entries with fewer than four fields are skipped.
    for (const QString& entry : m_list.split(QChar(0))) {
        try {
            const QStringList fields = entry.split(QLatin1Char('\t'));
            if (fields.size() < 4) continue;
            const std::int32_t id = fields[3].toInt();
            const QString key = keyOf(fields[0].toInt(), id);
            if (key.isEmpty()) continue;
            const QString image = m_host.NodeImage(key);
            commoncontrols::ListItem* item = nullptr;
            // If adding the row with its picture throws, it is tried again without one. A second
            // failure reaches the outer handler, which drops only this row and lets the rest load.
            try {
                item = lvwObjects->Add(0, key, fields[1], image);
            } catch (const std::exception&) {
                item = lvwObjects->Add(0, key, fields[1]);
            }
            item->setSubItems(1, fields[2]);
            item->setTag(id);
        } catch (const std::exception&) {
        }
    }
}

// At the starting width of 6780 twips the list becomes 5320 wide and ends at 5410, so the buttons
// move to 5500 and end at 6775. The lower bound of 0 keeps the list from getting a negative size
// in a very small window.
void frmRenamedObjects::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    const int gap = Twips::toPxX(90, this);
    lvwObjects->resize(std::max(0, width() - Twips::toPxX(1460, this)),
                       std::max(0, height() - lvwObjects->y() - Twips::toPxY(90, this)));
    // QRect::right() is the last pixel inside the rectangle, so 1 is added to reach the true edge.
    butOK->move(lvwObjects->geometry().right() + 1 + gap, butOK->y());
    butRelationships->move(butOK->x(), butRelationships->y());
}

void frmRenamedObjects::lvwObjects_ItemClick(commoncontrols::ListItem* item) {
    // The list is a snapshot while the tree can change beside it, so a row may outlive its node.
    if (!item || !m_host.NodeExists(item->Key())) return;
    m_host.ClickSelectedNode(item->Key(), true, false);
}

void frmRenamedObjects::butRelationships_Click() {
    const auto selected = lvwObjects->selectedListItems();
    if (selected.empty() || !m_host.NodeExists(selected.front()->Key())) return;
    // ViewRelationships takes no key, so the node is selected in the tree first. With several rows
    // selected, only the first counts.
    m_host.ClickSelectedNode(selected.front()->Key(), true, false);
    VellumUtility::HourglassOn();
    // Keeps this window from taking further clicks while the relationships are being opened.
    setEnabled(false);
    if (m_host.RelationshipsServed()) m_host.ViewRelationships();
    setEnabled(true);
    VellumUtility::HourglassOff();
}

// The text must be in place before show(), since Form_Load reads it. The window keeps a reference
// to the host, which therefore has to outlive it.
void frmRenamedObjects::Start(IWizardsHost& host, const QString& sList) {
    Unload();
    auto* window = new frmRenamedObjects(host.MainWindow(), host);
    window->m_list = sList;
    g_shown = window;
    window->show();
}

void frmRenamedObjects::Unload() {
    if (g_shown) {
        g_shown->close();
        // close() only schedules the deletion, so the window is deleted here at once. Otherwise
        // the old destructor could run after Start had shown a new window and clear
        // bRenamedObjectsShown for it. If the window is already gone, the pointer is null and
        // delete does nothing.
        delete g_shown.data();
    }
}

frmRenamedObjects* frmRenamedObjects::Shown() { return g_shown.data(); }

}  // namespace projectwizards
