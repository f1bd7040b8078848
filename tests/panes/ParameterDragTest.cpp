// Dragging a parameter out of the parameter list: which presses and moves start the drag of
// which item, and the window's drag state that the project tree keeps while it runs.
#include "mainwindow/FakeSubsystems.h"
#include "panes/ParameterDrag.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The tree's drag state, as the project tree keeps it for the window.
struct DragStateTree : lvtest::FakeTree {
    using FakeTree::FakeTree;
    bool dragging = false;
    void SetDragging(bool on) override {
        dragging = on;
        log << QStringLiteral("SetDragging %1").arg(on);
    }
};

TEST(ParameterDrag, ALeftMoveOverAnItemDragsTheItemLastPressed) {
    QStringList started;
    QStringList log;
    DragStateTree tree(log);
    // The drag itself (the window runs it until the drop): the tree holds the drag meanwhile.
    panes::ParameterDrag drag([&](const QString& key, const QString& text) { started << key + "=" + text; },
                              [&]() -> mainwindow::IProjectTree* { return &tree; });
    // No press on an item yet: nothing to drag.
    drag.MouseMove(1, "paramTitle");
    EXPECT_TRUE(started.isEmpty());
    drag.MouseDown("paramTitle", " Title");
    const struct {
        int button;
        const char* under;
        bool starts;
    } cases[] = {
        {2, "paramTitle", false},  // the right button
        {3, "paramTitle", false},  // two buttons
        {0, "paramTitle", false},  // none
        {1, "", false},            // beside every item
        {1, "paramDate", true},    // over another item: the pressed one is dragged
    };
    for (const auto& c : cases) {
        started.clear();
        drag.MouseMove(c.button, c.under);
        EXPECT_EQ(!started.isEmpty(), c.starts) << c.button << " " << c.under;
    }
    EXPECT_EQ(started, QStringList{"paramTitle= Title"});
    EXPECT_EQ(drag.DragParameter(), "paramTitle");
    EXPECT_FALSE(drag.Dragging());  // the drag has ended with its drop
    // A press beside the items keeps the candidate.
    drag.MouseDown("", "");
    EXPECT_EQ(drag.DownItem(), "paramTitle");
}

TEST(ParameterDrag, TheTreeHoldsTheWindowsDragStateWhileAParameterIsDragged) {
    QStringList log;
    DragStateTree tree(log);
    bool heldDuringDrag = false;
    bool fails = false;
    panes::ParameterDrag drag(
        [&](const QString&, const QString&) {
            heldDuringDrag = tree.dragging;
            log << "drag";
            if (fails) throw std::runtime_error("no drag");
        },
        [&]() -> mainwindow::IProjectTree* { return &tree; });
    // A press ends a drag the window still holds (one released outside every handler).
    tree.dragging = true;
    drag.MouseDown("paramTitle", " Title");
    EXPECT_FALSE(tree.dragging);
    for (const bool failing : {false, true}) {
        fails = failing;
        log.clear();
        heldDuringDrag = false;
        drag.MouseMove(1, "paramTitle");
        EXPECT_TRUE(heldDuringDrag) << failing;
        // Ended after the drop or the failure, whether or not a drop handler ended it already.
        EXPECT_FALSE(tree.dragging) << failing;
        EXPECT_FALSE(drag.Dragging()) << failing;
        EXPECT_EQ(log, (QStringList{"SetDragging 1", "drag", "SetDragging 0"})) << failing;
    }
    // Without a tree the drag runs all the same.
    int drags = 0;
    panes::ParameterDrag treeless([&](const QString&, const QString&) { ++drags; },
                                  []() -> mainwindow::IProjectTree* { return nullptr; });
    treeless.MouseDown("paramTitle", " Title");
    treeless.MouseMove(1, "paramTitle");
    EXPECT_EQ(drags, 1);
}

}  // namespace
