// Dragging a parameter out of the parameter list: which presses and moves start the drag of
// which item.
#include "panes/ParameterDrag.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

TEST(ParameterDrag, ALeftMoveOverAnItemDragsTheItemLastPressed) {
    QStringList started;
    panes::ParameterDrag drag([&](const QString& key, const QString& text) { started << key + "=" + text; });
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

}  // namespace
