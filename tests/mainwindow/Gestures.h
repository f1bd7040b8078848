#pragma once
// A user's gestures on the real main window: a menu entry chosen with the mouse from the menu
// bar, a tool-bar button or its drop-down arrow clicked, a tree node clicked, a list row
// clicked. Each fails the test when the user could not make it (nothing there, hidden or
// disabled).
#include "mainwindow/frmMain.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/toolbars/ToolBarManager.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace lvtest {

// A caption without its accelerator marks.
inline QString plainCaption(QString caption) { return caption.remove(QLatin1Char('&')); }

// Opens the menu of the menu bar captioned menu and clicks its entry captioned entry (both
// without "&"); False when either is missing, hidden or disabled.
inline bool chooseMenu(frmMain& w, const QString& menu, const QString& entry) {
    QMenuBar* bar = w.MainToolbars->menuBar();
    if (!bar || !bar->isVisible()) return false;
    QAction* title = nullptr;
    for (QAction* a : bar->actions())
        if (a->isVisible() && plainCaption(a->text()) == menu) title = a;
    if (!title || !title->menu() || !title->isEnabled()) return false;
    QApplication::processEvents();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
    QMenu* popup = title->menu();
    if (!popup->isVisible()) return false;
    QAction* item = nullptr;
    for (QAction* a : popup->actions())
        if (a->isVisible() && plainCaption(a->text()) == entry) item = a;
    if (!item || !item->isEnabled()) {
        popup->close();
        return false;
    }
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(item).center());
    return true;
}

// Clicks the button of a tool bar whose action is named key; False when the button is not
// shown or not enabled.
inline bool clickButton(QToolBar* bar, const QString& key) {
    QApplication::processEvents();
    if (!bar || !bar->isVisible()) return false;
    for (QAction* a : bar->actions()) {
        if (a->objectName() != key) continue;
        QWidget* button = bar->widgetForAction(a);
        if (!button || !button->isVisible() || !a->isEnabled()) return false;
        // A button pushed into the bar's overflow menu is out of the user's reach.
        if (!bar->rect().contains(button->geometry())) return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }
    return false;
}

// Clicks the drop-down arrow beside the tool-bar button of that key; False when the button is
// not shown or not enabled.
inline bool clickDropDownArrow(frmMain& w, const QString& key) {
    QApplication::processEvents();
    for (QToolBar* bar : w.findChildren<QToolBar*>()) {
        if (!bar->isVisible()) continue;
        for (QAction* a : bar->actions()) {
            auto* button = a->objectName() == key ? qobject_cast<QToolButton*>(bar->widgetForAction(a)) : nullptr;
            if (!button || !button->isVisible() || !a->isEnabled()) continue;
            // The arrow is the button's right edge.
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() - 3, button->height() / 2));
            return true;
        }
    }
    return false;
}

// Clicks a node of a tree view in the middle of its text, scrolled into view first.
inline bool clickNode(commoncontrols::TreeView& tree, commoncontrols::Node* node, Qt::MouseButton button = Qt::LeftButton) {
    QApplication::processEvents();
    if (!node || !tree.isVisible()) return false;
    const QModelIndex index = tree.indexOf(node);
    tree.scrollTo(index);
    const QRect r = tree.visualRect(index);
    if (!r.isValid()) return false;
    QTest::mouseClick(tree.viewport(), button, {}, r.center());
    return true;
}

// Clicks a row of a report list.
inline bool clickRow(QTreeWidget& list, QTreeWidgetItem* item) {
    // The user sees the screen drawn before the click.
    QApplication::processEvents();
    if (!item || !list.isVisible()) return false;
    list.scrollToItem(item);
    const QRect r = list.visualItemRect(item);
    if (!r.isValid()) return false;
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, r.center());
    return true;
}

}  // namespace lvtest
