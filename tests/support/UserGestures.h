#pragma once
// The user's own gestures on the program's window: clicks and right-clicks on tree nodes and
// list items, a drag with the left button held, and a command chosen from the menu bar, all as
// real mouse events on the widgets the user touches.
#include "platform/commoncontrols/ListView.h"
#include "platform/commoncontrols/TreeView.h"

#include <QAction>
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QTest>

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

}  // namespace lvtest
