#include "platform/ui/RefusedCharacters.h"

#include <QLineEdit>

namespace platform::ui {

void RefuseCharacters(QLineEdit* edit, const QString& refused) {
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, refused](const QString& text) {
        QString clean = text;
        clean.removeIf([&](QChar c) { return refused.contains(c); });
        if (clean == text) return;
        const int caret = edit->cursorPosition() - int(text.size() - clean.size());
        edit->setText(clean);
        edit->setCursorPosition(std::max(0, caret));
    });
}

}  // namespace platform::ui
