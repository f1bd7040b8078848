/*
 * Lists the objects that a bulk change could not update, each with its problem, and jumps to an
 * object when its row is clicked. Start keeps the list, then opens the window or refills the one
 * already loaded. fill turns the list into rows, leaving out objects the project tree does not
 * have, and stores each key in its row for the click handler. Without a tree link the list stays
 * empty.
 */
#include "relations/frmUpdateInfo.h"

#include "platform/ui/Error.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumUtility.h"
#include "relations/IMainTreeLink.h"

#include <QCloseEvent>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Turns null when the closed window is destroyed, so the next Start makes a new one.
QPointer<frmUpdateInfo> g_window;

// Returns the widget it was given with its own type, so that it can be made, named and assigned in
// one expression.
template <typename W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

using platform::ui::Twips;

frmUpdateInfo::frmUpdateInfo(QWidget* owner) : Form(owner) {
    setObjectName(QStringLiteral("frmUpdateInfo"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Update Code"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    Label1 = named(new QLabel(QStringLiteral("The following objects could not be updated. Click to jump to the object."), this),
                   "Label1");
    Label1->adjustSize();
    Label1->move(Twips::toPxX(60, this), Twips::toPxY(105, this));
    lvwObjects = named(new QTreeWidget(this), "lvwObjects");
    lvwObjects->setHeaderLabels({QStringLiteral("Object"), QStringLiteral("Problem")});
    lvwObjects->setRootIsDecorated(false);
    lvwObjects->setIconSize(QSize(16, 16));
    Twips::setGeometryTwips(lvwObjects, 60, 420, 5280, 2520);
    butOK = named(new QPushButton(QStringLiteral("Close"), this), "butOK");
    butOK->setDefault(true);
    Twips::setGeometryTwips(butOK, 5415, 435, 1245, 375);
    resize(Twips::toPxX(6720, this), Twips::toPxY(3045, this));

    connect(lvwObjects, &QTreeWidget::itemClicked, this, &frmUpdateInfo::lvwObjects_ItemClick);
    connect(butOK, &QPushButton::clicked, this, &frmUpdateInfo::butOK_Click);
}

frmUpdateInfo* frmUpdateInfo::Loaded() { return g_window.data(); }

void frmUpdateInfo::Start(const QString& sList) {
    relations::IMainTreeLink* link = relations::mainTreeLink();
    if (!g_window) g_window = new frmUpdateInfo(link ? link->Window() : nullptr);
    // Set before show(), because Form_Load fills the rows from it.
    g_window->m_list = sList;
    // An open window shows the new list.
    if (g_window->isLoaded()) g_window->fill();
    g_window->show();
    g_window->raise();
}

void frmUpdateInfo::Form_Load() {
    platform::tryStep([&] { vellumkit::VellumUtility::PrepareForm(this); });
    bUpdateInfoShown = true;
    fill();
}

void frmUpdateInfo::Unload() {
    if (g_window) g_window->close();
}

void frmUpdateInfo::fill() {
    lvwObjects->clear();
    relations::IMainTreeLink* link = relations::mainTreeLink();
    // An empty list still splits into one empty entry, which the key test below drops.
    for (const QString& entry : m_list.split(QChar(0))) {
        platform::tryStep([&] {
            const QString key = vellumkit::VellumUtility::Field(entry, 1, QStringLiteral("\t"));
            // This return leaves the lambda alone, so it skips one entry and the loop goes on.
            if (key.isEmpty() || !link || !link->NodeExists(key)) return;
            auto* item = new QTreeWidgetItem(lvwObjects);
            item->setText(0, vellumkit::VellumUtility::Field(entry, 2, QStringLiteral("\t")));
            item->setText(1, vellumkit::VellumUtility::Field(entry, 3, QStringLiteral("\t")));
            item->setData(0, Qt::UserRole, key);
            item->setIcon(0, link->NodeImage(key));
        });
    }
}

void frmUpdateInfo::resizeEvent(QResizeEvent* e) {
    Form::resizeEvent(e);
    // The 1460 twips are what lies beside the list. At the first width of 6720 the list gets 5260
    // and ends at 5320; the button starts 90 further, at 5410, and its 1245 end at 6655, which
    // leaves 65 at the right.
    const int width = Twips::toPxX(Twips::fromPxX(this->width(), this) - 1460, this);
    const int height = this->height() - lvwObjects->y() - Twips::toPxY(90, this);
    // A window too small for the list keeps the last layout.
    if (width <= 0 || height <= 0) return;
    lvwObjects->resize(width, height);
    // QRect's right() is the last pixel inside, so 1 is added to reach the edge.
    butOK->move(lvwObjects->geometry().right() + 1 + Twips::toPxX(90, this), butOK->y());
}

void frmUpdateInfo::closeEvent(QCloseEvent* e) {
    bUpdateInfoShown = false;
    Form::closeEvent(e);
}

void frmUpdateInfo::lvwObjects_ItemClick(QTreeWidgetItem* item) {
    platform::tryStep([&] {
        const QString key = item->data(0, Qt::UserRole).toString();
        relations::IMainTreeLink* link = relations::mainTreeLink();
        // Asked again at the click, since the object may have gone from the tree after the list
        // was filled.
        if (link && link->NodeExists(key)) link->ClickSelectedNode(key, true, false);
    });
}

void frmUpdateInfo::butOK_Click() { close(); }
