/*
 * Keeps chosen characters out of text boxes at two different points. One function lets a change
 * happen and then takes the characters out of the text; the other stops the key press before the
 * box sees it.
 */
#include "platform/ui/RefusedCharacters.h"

#include "platform/ui/Keys.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace platform::ui {

void RefuseCharacters(QLineEdit* edit, const QString& refused) {
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, refused](const QString& text) {
        QString clean = text;
        clean.removeIf([&](QChar c) { return refused.contains(c); });
        // setText below emits textChanged again; that nested call finds nothing to remove and ends
        // here.
        if (clean == text) return;
        // Read before setText moves the caret: "a*b" with the caret at 2 becomes "ab" with it at
        // 1.
        const int caret = edit->cursorPosition() - int(text.size() - clean.size());
        edit->setText(clean);
        edit->setCursorPosition(std::max(0, caret));
    });
}

namespace {

class TypedFilter : public QObject {
public:
    TypedFilter(QObject* parent, QString swallowed) : QObject(parent), m_swallowed(std::move(swallowed)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int ascii = keyAsciiOf(static_cast<QKeyEvent*>(event));
        // Codes below 32, such as Backspace or Ctrl with a letter, pass on to the box.
        return ascii >= 32 && m_swallowed.contains(charOfKeyAscii(ascii));
    }

private:
    QString m_swallowed;
};

}  // namespace

void SwallowTypedCharacters(QWidget* box, const QString& swallowed) {
    QWidget* typedInto = box;
    if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit()) typedInto = combo->lineEdit();
    // Parented to the box, the filter is deleted with it.
    typedInto->installEventFilter(new TypedFilter(typedInto, swallowed));
}

}  // namespace platform::ui
