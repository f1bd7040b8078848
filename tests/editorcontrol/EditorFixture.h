#pragma once
// A shown editor control with counters for the events its host sees, and helpers that
// drive it with real key events.
#include "editorcontrol/CQuilltextCtrl.h"
#include "editorcontrol/CTextLine.h"

#include <QTest>
#include <gtest/gtest.h>
#include <variant>
#include <vector>

namespace editortest {

// One step of a keystroke sequence: typed text, or one key with its modifiers.
struct Step {
    QString text;
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
};
inline Step T(const QString& text) { return Step{text}; }
inline Step K(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { return Step{QString(), key, mods}; }
inline constexpr auto Ctrl = Qt::ControlModifier;
inline constexpr auto Shift = Qt::ShiftModifier;

class Editor : public ::testing::Test {
protected:
    Editor() {
        ctrl.resize(400, 300);
        ctrl.grab();  // the first paint measures the font
        QObject::connect(&ctrl, &quilltext::CQuilltextCtrl::Change, [this] { ++changes; });
        QObject::connect(&ctrl, &quilltext::CQuilltextCtrl::CursorMove, [this](std::int16_t, std::int16_t) { ++moves; });
    }

    // Sets the text and puts the cursor at a line and offset.
    void start(const QString& text, int line, int offset) {
        ctrl.setText(text);
        place(line, offset);
        changes = moves = 0;
    }
    void place(int line, int offset) {
        ctrl.setCursor(quilltext::TextPosition{line, offset, ctrl.buffer().lineAt(line)});
        ctrl.PlaceCaret(ctrl.cursor());
    }
    void run(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            if (!s.text.isEmpty()) QTest::keyClicks(&ctrl, s.text);
            else QTest::keyClick(&ctrl, s.key, s.mods);
        }
    }
    std::pair<int, int> caret() const { return {ctrl.cursor().line, ctrl.cursor().offset}; }

    quilltext::CQuilltextCtrl ctrl;
    int changes = 0;
    int moves = 0;
};

}  // namespace editortest
