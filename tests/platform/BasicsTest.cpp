/*
 * Checks the small helpers the rest of the program builds on: unit, key and colour conversion,
 * errors, the wait cursor, stored properties, calls by id, and events. The conversions are run
 * from tables of input and expected value, where the odd rows mark the limits of a rule. Error
 * ties the others together: the property bag and the dispatch table report misuse by throwing it,
 * and an event carries it from a handler back to the call that raised the event. The wait cursor
 * level and the handler for unhandled errors are shared by the whole process, so the tests using
 * them must leave them as they were.
 */
#include "platform/automation/DispatchTable.h"
#include "platform/automation/PropertyBag.h"
#include "platform/ui/Events.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Error.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::ui;

TEST(Twips, ConvertsWithHalvesAwayFromZero) {
    struct Case { double twips; double dpi; int px; };
    // Pixels are twips * dpi / 1440. At 96 dpi 7.5 twips are exactly 0.5 and become 1, -7.5
    // becomes -1, and 7.4 gives 0.49 and so 0. At 144 dpi the half lies at 5 twips.
    const Case cases[] = {
        {1440, 96, 96}, {15, 96, 1}, {7.5, 96, 1}, {7.4, 96, 0}, {-7.5, 96, -1},
        {1440, 144, 144}, {5, 144, 1}, {4.9, 144, 0}, {0, 96, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Twips::toPx(c.twips, c.dpi), c.px) << c.twips << " at " << c.dpi;
    EXPECT_DOUBLE_EQ(Twips::fromPx(96, 96), 1440.0);
    // The way back does not round: 3 pixels * 1440 / 144 are 30 twips.
    EXPECT_DOUBLE_EQ(Twips::fromPx(3, 144), 30.0);
}

// With Shift down Qt reports the symbol and not the digit, and which symbol depends on the layout.
// The position of the key decides instead: keycodes 10 to 18 are the digits 1 to 9 and 19 is 0.
TEST(Keys, DigitKeysWithShiftStayDigits) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode;  // the X keycode, as the window system reports it
        int code;
    };
    // Keycode 0 stands for an event without a position, where the digit in the key itself must do.
    // Keycode 21 lies outside the digit row and gives 0, as does an exclamation mark without
    // Shift, although its keycode is 10.
    const Case cases[] = {
        {Qt::Key_1, Qt::ControlModifier, 10, '1'},
        {Qt::Key_Exclam, Qt::ControlModifier | Qt::ShiftModifier, 10, '1'},
        {Qt::Key_QuoteDbl, Qt::ControlModifier | Qt::ShiftModifier, 11, '2'},  // another layout's Shift+2
        {Qt::Key_ParenRight, Qt::ShiftModifier, 19, '0'},
        {Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier, 0, '1'},
        {Qt::Key_A, Qt::ShiftModifier, 38, 'A'},
        {Qt::Key_Plus, Qt::ShiftModifier, 21, 0},  // beside the digits
        {Qt::Key_Exclam, Qt::NoModifier, 10, 0},
    };
    for (const Case& c : cases) {
        // This longer constructor is needed because it carries the native scan code; the short one
        // leaves it 0.
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.scanCode, 0, 0);
        EXPECT_EQ(vbKeyCode(&event), c.code) << std::hex << c.key << " with keycode " << std::dec << c.scanCode;
    }
}

// The character a key press types, as the window system reports the key and its text: Ctrl
// makes a command of a key (a letter's control code, or nothing), Ctrl with Alt is AltGr.
TEST(Keys, CtrlOrAltTypesNoCharacterButAltGrDoes) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        int ascii;
    };
    const auto Ctrl = Qt::ControlModifier, Shift = Qt::ShiftModifier, Alt = Qt::AltModifier;
    // Ctrl with a letter gives its place in the alphabet, so S is 19 and A is 1 even with Shift.
    // Ctrl with a digit or a sign gives 0, and so does Alt alone, even for Return. Ctrl and Alt
    // together type the character again: the euro sign becomes 128, its place in Windows-1252 and
    // not its Unicode value.
    const Case cases[] = {
        {Qt::Key_1, Qt::NoModifier, "1", '1'},
        {Qt::Key_1, Ctrl, "1", 0},
        {Qt::Key_0, Ctrl, "0", 0},
        {Qt::Key_Exclam, Ctrl | Shift, "!", 0},
        {Qt::Key_1, Ctrl | Shift, "1", 0},
        {Qt::Key_1, Ctrl | Qt::KeypadModifier, "1", 0},
        {Qt::Key_1, Alt, "1", 0},
        {Qt::Key_E, Alt, "e", 0},
        {Qt::Key_Z, Alt | Shift, "Z", 0},
        {Qt::Key_Question, Alt | Shift, "?", 0},
        {Qt::Key_Return, Alt, "\r", 0},
        {Qt::Key_Backspace, Alt, "\b", 0},
        {Qt::Key_Escape, Alt, "\x1b", 0},
        {Qt::Key_Eacute, Alt, QString(QChar(0xE9)), 0},
        {Qt::Key_Space, Ctrl, " ", 0},
        {Qt::Key_BracketLeft, Ctrl, "[", 0},
        {Qt::Key_S, Ctrl, "s", 19},
        {Qt::Key_A, Ctrl | Shift, "A", 1},
        {Qt::Key_Return, Ctrl, "\r", 13},
        {Qt::Key_Backspace, Ctrl, "\b", 8},
        {Qt::Key_Tab, Ctrl, "\t", 9},
        {Qt::Key_Escape, Ctrl, "\x1b", 27},
        {Qt::Key_BracketLeft, Ctrl | Alt, "[", '['},  // AltGr on a layout that puts [ there
        {Qt::Key_E, Ctrl | Alt, QString(QChar(0x20AC)), 128},
        {Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0xE9)), 0xE9},
        {Qt::Key_F5, Qt::NoModifier, QString(), 0},
        {Qt::Key_F5, Ctrl, QString(), 0},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, c.text);
        EXPECT_EQ(keyAsciiOf(&event), c.ascii) << std::hex << c.key << " mods " << c.modifiers.toInt();
    }
}

TEST(Colors, StoredAndSystemColours) {
    // A palette with its own colours keeps the result independent of the desktop theme, and the
    // different values show which role was read.
    QPalette p;
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Button, QColor(1, 2, 3));
    p.setColor(QPalette::Dark, QColor(4, 5, 6));
    p.setColor(QPalette::Window, QColor(7, 8, 9));
    struct Case { std::uint32_t ole; QColor expected; };
    // Stored colours have red in the lowest byte, so 0x00123456 is red 0x56, green 0x34, blue
    // 0x12. With the top bit set the low part is the number of a system colour: 5 reads Base, 0xF
    // Button and 0x10 Dark. The number 0x63 is beyond the system list and gets the Window colour.
    const Case cases[] = {
        {0x000000FF, QColor(255, 0, 0)}, {0x00FF0000, QColor(0, 0, 255)}, {0x00123456, QColor(0x56, 0x34, 0x12)},
        {0x80000005, Qt::white}, {0x8000000F, QColor(1, 2, 3)}, {0x80000010, QColor(4, 5, 6)},
        {0x80000063, QColor(7, 8, 9)},
    };
    for (const auto& c : cases) EXPECT_EQ(oleToQColor(c.ole, p), c.expected) << std::hex << c.ole;
    EXPECT_EQ(qColorToOle(QColor(0x56, 0x34, 0x12)), 0x00123456u);
    EXPECT_EQ(RGB(255, 0, 0), 0xFFu);
}

TEST(Error, CarriesNumberSourceAndDescription) {
    const Error e(53, "GlobalRoutines.Open", "File not found");
    // Passing an error on replaces the source only; number and description have to survive, as
    // callers tell errors apart by them.
    const Error again = e.rethrownFrom("frmMain.Load");
    EXPECT_EQ(again.number(), 53);
    EXPECT_EQ(again.source(), "frmMain.Load");
    EXPECT_EQ(again.description(), "File not found");

    // An exception of another type gets the internal number, and its own text is kept inside the
    // description.
    const Error internal = errorFromException(std::make_exception_ptr(std::runtime_error("boom")), "X.Y");
    EXPECT_EQ(internal.number(), err::Internal);
    EXPECT_TRUE(internal.description().contains("boom"));

    // tryStep lets neither kind of exception out. The result is the only sign that the step was
    // not completed.
    EXPECT_FALSE(tryStep([] { throw Error(5, "a", "b"); }));
    EXPECT_FALSE(tryStep([] { throw std::logic_error("c"); }));
    EXPECT_TRUE(tryStep([] {}));
}

TEST(BusyCursor, NestsAndIgnoresExtraOff) {
    // The level is counted for the whole process, so the test stops if something before it left
    // the cursor on.
    ASSERT_EQ(hourglassLevel(), 0);
    // An extra off must not count below zero, or the next on would only bring the level back to 0.
    HourglassOff();
    EXPECT_EQ(hourglassLevel(), 0);
    {
        BusyCursor outer;
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
        // The throw leaves the block without a normal end, and the destructor of inner has to
        // lower the level from 2 to 1. The cursor stays, because outer is still alive.
        try {
            BusyCursor inner;
            EXPECT_EQ(hourglassLevel(), 2);
            throw Error(5, "t", "t");
        } catch (const Error&) {
        }
        EXPECT_EQ(hourglassLevel(), 1);
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(hourglassLevel(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(PropertyBag, DefaultsOrderCaseAndTypedReads) {
    automation::PropertyBag bag;
    bag.WriteProperty("Caption", "Next >");
    bag.WriteProperty("ShowImageLine", true, true);  // equal to its default: omitted
    // Written because 0 differs from the default 1. Reading it below with the default 7 tells a
    // stored 0 from a missing entry.
    bag.WriteProperty("ImagePosition", 0, 1);
    // The cast keeps the value positive, since 0x8000000F does not fit a signed 32-bit number.
    bag.WriteProperty("BackColor", static_cast<qint64>(0x8000000F));
    EXPECT_FALSE(bag.contains("ShowImageLine"));
    EXPECT_EQ(bag.readString("caption", ""), "Next >");
    EXPECT_EQ(bag.readInt32("imageposition", 7), 0);
    // An omitted entry yields whatever default the reader passes, so writer and reader must agree
    // on the same one.
    EXPECT_EQ(bag.readBool("ShowImageLine", true), true);
    EXPECT_EQ(bag.readColor("BACKCOLOR", 0), 0x8000000Fu);

    // Order survives the stored form, and lower-case names read back.
    const auto restored = automation::PropertyBag::fromJson(bag.toJson());
    // Three names and not four, as ShowImageLine was never stored. BackColor, written last, is
    // therefore at index 2.
    ASSERT_EQ(restored.names().size(), 3u);
    EXPECT_EQ(restored.names()[0], "Caption");
    EXPECT_EQ(restored.names()[2], "BackColor");
    // Values may arrive as text: "1" reads as true and "false" as false, while "x" cannot become a
    // number.
    const auto lower = automation::PropertyBag::fromJson(QJsonObject{{"enabled", "1"}, {"count", "x"}, {"flag", "false"}});
    EXPECT_TRUE(lower.readBool("Enabled", false));
    EXPECT_FALSE(lower.readBool("Flag", true));
    // A wrong-typed entry raises 13 and the next one still reads.
    try {
        lower.readInt32("Count", 0);
        FAIL() << "expected a type mismatch";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::TypeMismatch);
    }
    EXPECT_FALSE(lower.readBool("flag", true));
}

namespace {
// The object the table works on. The table itself keeps no value; each invoke gets the counter it
// should act on.
struct Counter {
    int value = 0;
};
}  // namespace

TEST(DispatchTable, BindsIdsAndReportsMisuse) {
    automation::DispatchTable<Counter> table;
    // Id 1 has a getter and a setter. The setter converts, so the text "41" put below is stored as
    // the number 41.
    table.property(1, [](Counter& c) { return automation::Variant(c.value); },
                   [](Counter& c, const automation::Variant& v) { c.value = automation::toInt32(v); });
    // Id 2 takes one or two arguments, the bounds given after the id. A missing second one counts
    // as 1, so starting from 41 the single argument 1 gives 41 + 1 * 1 = 42.
    table.method(2, 1, 2, [](Counter& c, std::vector<automation::Variant>& args) {
        c.value += automation::toInt32(args[0]) * (args.size() > 1 ? automation::toInt32(args[1]) : 1);
        args[0] = c.value;  // written back as an out argument
        return automation::Variant(c.value);
    });
    Counter c;
    std::vector<automation::Variant> put{QString("41")};
    table.invoke(c, 1, automation::Invoke::Put, put);
    std::vector<automation::Variant> add{std::int32_t(1)};
    EXPECT_EQ(automation::toInt32(table.invoke(c, 2, automation::Invoke::Method, add)), 42);
    EXPECT_EQ(automation::toInt32(add[0]), 42);

    struct Case { std::int32_t id; automation::Invoke kind; std::vector<automation::Variant> args; int error; };
    // In order: an unknown id, too few arguments, too many, one that is no number, and a put on an
    // id that is only a method.
    std::vector<Case> cases = {
        {99, automation::Invoke::Method, {}, err::NotSupported},
        {2, automation::Invoke::Method, {}, err::WrongArgumentCount},
        {2, automation::Invoke::Method, {1, 2, 3}, err::WrongArgumentCount},
        {2, automation::Invoke::Method, {QString("x")}, err::TypeMismatch},
        {2, automation::Invoke::Put, {1}, err::NotSupported},
    };
    // Not const, because invoke takes the argument list by reference and may write results into
    // it.
    for (auto& k : cases) {
        try {
            table.invoke(c, k.id, k.kind, k.args);
            ADD_FAILURE() << "id " << k.id << " should fail";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), k.error) << "id " << k.id;
        }
    }
}

namespace {
// A sender with one signal. Q_OBJECT in a source file needs the moc file included at the end, or
// the signal has no code to link to.
class Raiser : public QObject {
    Q_OBJECT
public:
    // Emits inside raiseEvent, which is what lets an error from a handler come out of this call. A
    // plain emit goes without that.
    void Fire(int value) {
        platform::ui::raiseEvent([&] { emit Changed(value); });
    }
signals:
    void Changed(int value);
};
}  // namespace

TEST(Events, AnErrorInAHandlerReachesTheRaisingCall) {
    Raiser raiser;
    int seen = 0;
    // The value is noted before the throw, and only negative values fail, so one handler serves
    // both the good and the failing call.
    platform::ui::connectEvent(&raiser, &Raiser::Changed, &raiser, [&](int v) {
        seen = v;
        if (v < 0) throw Error(380, "Host.Changed", "Invalid property value");
    });
    raiser.Fire(3);
    EXPECT_EQ(seen, 3);
    try {
        raiser.Fire(-1);
        FAIL() << "the handler's error did not reach the raiser";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), 380);
        EXPECT_EQ(e.source(), "Host.Changed");
    }

    // Raised by Qt itself (no raiseEvent): the unhandled-error handler takes it.
    QList<int> unhandled;
    // Has to be set before the plain emit. It refers to the local list and is therefore taken out
    // again before the test ends.
    platform::ui::setUnhandledEventErrorHandler([&](const Error& e) { unhandled << e.number(); });
    emit raiser.Changed(-2);
    platform::ui::setUnhandledEventErrorHandler(nullptr);
    // Exactly one entry: the error was reported once, with its number intact, and did not leave
    // the emit as an exception.
    EXPECT_EQ(unhandled, QList<int>{380});
}

#include "BasicsTest.moc"
