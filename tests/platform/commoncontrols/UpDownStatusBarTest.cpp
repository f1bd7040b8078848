// The up-down with its buddy box and the keyed status bar.
#include "platform/commoncontrols/StatusBar.h"
#include "platform/commoncontrols/UpDown.h"
#include "support/ErrorOf.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using lvtest::errorOf;
namespace cc = commoncontrols;

namespace {

// Drives an up-down control and a status bar through keys, setters and lookups, and compares what
// they report. The up-down keeps its value within its bounds and shows it in a buddy box that
// takes no typing. The status bar finds panels by key or by an index from 1.
TEST(UpDownTest, StepsWithinBoundsAndRefusesTyping) {
    QWidget host;
    cc::UpDown up(&host, QStringLiteral("txtRows"));
    up.setMin(1);
    up.setMax(10);
    up.setIncrement(3);
    up.setValue(2);
    host.show();
    // Attached after the starting value is set, so only changes made by the keys are counted.
    QSignalSpy changes(&up, &cc::UpDown::Change);
    EXPECT_EQ(up.Buddy()->objectName(), "txtRows");
    EXPECT_EQ(host.findChild<QLineEdit*>("txtRows"), up.Buddy());

    struct Case { int key; int expected; };
    // From 2 in steps of 3: 5, 8, then 11 is cut to 10, stays at 10, and goes down to 7.
    const Case cases[] = {{Qt::Key_Up, 5}, {Qt::Key_Up, 8}, {Qt::Key_Up, 10}, {Qt::Key_Up, 10}, {Qt::Key_Down, 7}};
    for (const Case& c : cases) {
        QTest::keyClick(&up, static_cast<Qt::Key>(c.key));
        EXPECT_EQ(up.Value(), c.expected);
    }
    EXPECT_EQ(changes.count(), 4);  // none for the step that stayed at Max
    EXPECT_EQ(changes.last().at(0).toInt(), 7);

    QTest::keyClicks(up.Buddy(), "3");
    EXPECT_EQ(up.Value(), 7);
    EXPECT_EQ(up.Buddy()->text(), "7");

    up.setValue(40);
    EXPECT_EQ(up.Value(), 10);
    up.setValue(-5);
    EXPECT_EQ(up.Value(), 1);
}

TEST(StatusBarTest, KeyedPanels) {
    cc::StatusBar bar;
    cc::StatusPanel* info = bar.AddPanel("info", "Ready", 3000, true);
    cc::StatusPanel* tier = bar.AddPanel("tags", "Object tags do not run here", 2400);
    bar.resize(800, 24);
    bar.show();
    // Keys ignore case, which is also why adding "Info" below clashes with "info".
    EXPECT_EQ(bar.Panels("INFO"), info);
    EXPECT_EQ(bar.Panels(2), tier);
    EXPECT_EQ(tier->Index(), 2);
    EXPECT_EQ(tier->Width(), 2400);
    EXPECT_TRUE(info->AutoSize());
    // The auto-sized panel takes the spare width of the bar. Width() is in twips, width() in
    // pixels.
    EXPECT_GT(info->width(), tier->width());
    info->setText("3 members");
    EXPECT_EQ(bar.Panels(1)->Text(), "3 members");
    tier->setAlignment(2);
    EXPECT_TRUE(tier->QLabel::alignment() & Qt::AlignRight);
    tier->setVisible(false);
    EXPECT_FALSE(tier->Visible());

    EXPECT_EQ(errorOf([&] { bar.Panels("nothere"); }), 35601);
    EXPECT_EQ(errorOf([&] { bar.Panels(0); }), 35600);
    EXPECT_EQ(errorOf([&] { bar.Panels(3); }), 35600);
    EXPECT_EQ(errorOf([&] { bar.AddPanel("Info"); }), 35602);
}

}  // namespace
