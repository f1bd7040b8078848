#pragma once
// The user's own gestures on the program's window: clicks and right-clicks on tree nodes and
// list items, a drag with the left button held, and a command chosen from the menu bar, all as
// real mouse events on the widgets the user touches.
#include "platform/commoncontrols/ListView.h"
#include "platform/commoncontrols/TreeView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace lvtest {

// Where the node's caption shows, in the tree's viewport; the node scrolled into view first.
// A double click as the window system delivers it: press, release, double-click, release.
inline void DoubleClick(QWidget& widget, QPoint at) {
    QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(&widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
}

inline QPoint NodePoint(commoncontrols::TreeView& tvw, const QString& key) {
    commoncontrols::Node* node = tvw.find(key);
    if (!node) return {-1, -1};
    for (commoncontrols::Node* p = node->Parent(); p; p = p->Parent()) p->setExpanded(true);
    node->EnsureVisible();
    QApplication::processEvents();
    return tvw.visualRect(tvw.indexOf(node)).center();
}

inline bool ClickNode(commoncontrols::TreeView& tvw, const QString& key, Qt::MouseButton button = Qt::LeftButton) {
    const QPoint at = NodePoint(tvw, key);
    if (at.x() < 0) return false;
    QTest::mouseMove(tvw.viewport(), at);
    QTest::mouseClick(tvw.viewport(), button, Qt::NoModifier, at);
    QApplication::processEvents();
    return true;
}

// A click on the node's check box, as the user ticks or clears it.
inline bool ClickNodeCheckBox(commoncontrols::TreeView& tvw, const QString& key) {
    if (NodePoint(tvw, key).x() < 0) return false;
    commoncontrols::Node* node = tvw.find(key);
    QStyleOptionViewItem option;
    option.initFrom(&tvw);
    option.rect = tvw.visualRect(tvw.indexOf(node));
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.widget = &tvw;
    const QRect box = tvw.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &tvw);
    QTest::mouseMove(tvw.viewport(), box.center());
    QTest::mouseClick(tvw.viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    QApplication::processEvents();
    return true;
}

// Opens or closes the node's branch with a click on its arrow, leaving the selection as it is.
inline void ClickBranchArrow(commoncontrols::TreeView& tvw, const QString& key) {
    if (NodePoint(tvw, key).x() < 0) return;
    const QRect row = tvw.visualRect(tvw.indexOf(tvw.find(key)));
    QTest::mouseClick(tvw.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(row.left() - tvw.indentation() / 2, row.center().y()));
    QApplication::processEvents();
}

// A content database's table opened from the tree as the user opens it: the database's node
// ("dbId=N") clicked, its branch opened with the arrow, the table's node clicked; what the
// clicks posted is handled. False when either node is not there.
inline bool OpenTableNode(commoncontrols::TreeView& tvw, const QString& databaseKey, const QString& table) {
    const auto settle = [] {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    if (!ClickNode(tvw, databaseKey)) return false;
    ClickBranchArrow(tvw, databaseKey);
    settle();
    const bool opened = ClickNode(tvw, QStringLiteral("tbId=") + databaseKey.mid(5) + table);
    settle();
    return opened;
}

inline QPoint ItemPoint(commoncontrols::ListView& list, const QString& key) {
    commoncontrols::ListItem* item = list.find(key);
    if (!item) return {-1, -1};
    return list.visualItemRect(item).center();
}

inline bool ClickItem(commoncontrols::ListView& list, const QString& key, Qt::MouseButton button = Qt::LeftButton) {
    const QPoint at = ItemPoint(list, key);
    if (at.x() < 0) return false;
    QTest::mouseClick(list.viewport(), button, Qt::NoModifier, at);
    QApplication::processEvents();
    return true;
}

// Presses the left button at from on the source, moves with it held: the program starts its
// drag there. Qt's drag loop then carries the drag's data to the target under to, as the
// target's drag events (this platform has no loop of its own). True when the target took the
// drop.
inline bool DragWithLeftButton(QWidget& source, QPoint from, QWidget& target, QPoint to) {
    // The drag the program starts, kept until its data has been carried over.
    struct Keeper : QObject {
        bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::DeferredDelete; }
    } keeper;
    QTest::mouseMove(&source, from);
    QTest::mousePress(&source, Qt::LeftButton, Qt::NoModifier, from);
    const QList<QDrag*> before = source.window()->findChildren<QDrag*>();
    // A move of more than the drag distance, still over the source, starts the drag.
    QTest::mouseMove(&source, from + QPoint(0, 8));
    QPointer<QDrag> drag;
    for (QDrag* d : source.window()->findChildren<QDrag*>())
        if (!before.contains(d)) drag = d;
    // The drag loop takes the release: the press ends on no control of the window.
    QWidget nowhere;
    const auto release = [&] { QTest::mouseRelease(&nowhere, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1)); };
    if (!drag || !drag->mimeData()) {
        release();
        return false;
    }
    drag->installEventFilter(&keeper);
    QMimeData& data = *drag->mimeData();
    const Qt::DropActions actions = drag->supportedActions();
    QDragEnterEvent enter(to, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    QDragMoveEvent move(to, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &move);
    bool dropped = false;
    if (move.isAccepted()) {
        QDropEvent drop(to, actions, &data, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &drop);
        dropped = drop.isAccepted();
    } else {
        QDragLeaveEvent leave;
        QApplication::sendEvent(&target, &leave);
    }
    release();
    delete drag.data();
    return dropped;
}

// The push button of that object name inside the widget (a wizard's "butNext"), null when
// there is none; PressButton clicks it, failing the test when it is missing or disabled.
inline QPushButton* ButtonNamed(QWidget& parent, const char* name) {
    return parent.findChild<QPushButton*>(QString::fromLatin1(name));
}
inline void PressButton(QWidget& parent, const char* name) {
    QPushButton* b = ButtonNamed(parent, name);
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->isEnabled()) << name;
    QTest::mouseClick(b, Qt::LeftButton);
}

// Opens the menu bar's menu by its tool key and clicks the entry of that key, as the user does
// with the mouse; "" when done, else what stood in the way.
inline QString ChooseFromMenuBar(QMainWindow& window, const QString& menuKey, const QString& entryKey) {
    QMenuBar* bar = window.menuBar();
    if (!bar) return QStringLiteral("no menu bar");
    QAction* menuAction = nullptr;
    for (QAction* a : bar->actions())
        if (a->menu() && a->menu()->objectName() == menuKey) menuAction = a;
    if (!menuAction) return QStringLiteral("no menu ") + menuKey;
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menuAction).center());
    QApplication::processEvents();
    QMenu* menu = menuAction->menu();
    QAction* entry = nullptr;
    for (QAction* a : menu->actions())
        if (a->objectName() == entryKey) entry = a;
    const QString refused = !entry               ? QStringLiteral("no entry ") + entryKey
                            : !entry->isEnabled() ? entryKey + QStringLiteral(" is disabled")
                            : !menu->isVisible()  ? menuKey + QStringLiteral(" did not open")
                                                  : QString();
    if (!refused.isEmpty()) {
        menu->close();
        return refused;
    }
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
    QApplication::processEvents();
    return QString();
}

// Opens the menu whose caption is menuText ("&Wizard") with a click on the menu bar and
// clicks its item itemText ("&Database Lookup..."); what the item runs runs inside the click.
inline bool ChooseMenuItem(QMenuBar* bar, const QString& menuText, const QString& itemText) {
    if (!bar) return false;
    QAction* menuAction = nullptr;
    for (QAction* a : bar->actions())
        if (a->text() == menuText) menuAction = a;
    if (!menuAction || !menuAction->menu()) {
        ADD_FAILURE() << "no menu " << menuText.toStdString();
        return false;
    }
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menuAction).center());
    QMenu* menu = menuAction->menu();
    for (int i = 0; i < 50 && !menu->isVisible(); ++i) QTest::qWait(10);
    if (!menu->isVisible()) {
        ADD_FAILURE() << "the menu " << menuText.toStdString() << " did not open";
        return false;
    }
    for (QAction* item : menu->actions()) {
        if (item->text() != itemText) continue;
        if (!item->isEnabled()) {
            ADD_FAILURE() << "the item " << itemText.toStdString() << " is disabled";
            menu->hide();
            return false;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        return true;
    }
    ADD_FAILURE() << "no item " << itemText.toStdString() << " in " << menuText.toStdString();
    menu->hide();
    return false;
}

// Moves through the list with the arrow keys until the entry is chosen.
inline bool PickInCombo(QComboBox* combo, const QString& text) {
    if (combo->findText(text) < 0) return false;
    QTest::keyClick(combo, Qt::Key_Home);
    if (combo->currentIndex() < 0) QTest::keyClick(combo, Qt::Key_Down);
    for (int i = 0; i < combo->count() && combo->currentText() != text; ++i) QTest::keyClick(combo, Qt::Key_Down);
    return combo->currentText() == text;
}

// A click into a cell of a grid (rows and columns from 0 as the view counts them).
inline void ClickCell(QTableView& grid, int row, int column) {
    const QModelIndex index = grid.model()->index(row, column);
    grid.scrollTo(index);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(index).center());
}

// Opens the drop-down of a grid's list cell with a double click and clicks the entry in its
// open list (rows and columns from 0 as the view counts them); false when the cell opened no
// list or its list has no such entry (the list is closed again then).
inline bool PickInCellList(QTableView& grid, int row, int column, const QString& text) {
    const QModelIndex index = grid.model()->index(row, column);
    grid.scrollTo(index);
    DoubleClick(*grid.viewport(), grid.visualRect(index).center());
    QComboBox* combo = nullptr;
    for (QComboBox* open : grid.viewport()->findChildren<QComboBox*>())
        if (open->isVisible()) combo = open;
    if (!combo) return false;
    const int at = combo->findText(text);
    if (at < 0) {
        // Not there: the user leaves the cell's drop-down with Esc.
        QTest::keyClick(combo, Qt::Key_Escape);
        QApplication::processEvents();
        return false;
    }
    combo->showPopup();
    QApplication::processEvents();
    QAbstractItemView* list = combo->view();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualRect(list->model()->index(at, 0)).center());
    QApplication::processEvents();
    return combo->currentText() == text;
}

// Replaces the text of a box as the user does: all of it selected, then typed over.
inline void TypeOver(QWidget* box, const QString& text) {
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// The key of the first node of the tree whose key starts with the prefix and whose text is the
// text given; "" when there is none.
inline QString NodeKeyOf(commoncontrols::TreeView& tree, const QString& prefix, const QString& text) {
    for (commoncontrols::Node* n : tree.allNodes())
        if (n->Key().startsWith(prefix) && n->Text() == text) return n->Key();
    return {};
}

}  // namespace lvtest
