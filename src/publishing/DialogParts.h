#pragma once
// Building blocks of the profile dialogs: a control placed in twips under its design name,
// the dialogs' keys, and the check that a text holds none of a set of characters.
#include "platform/ui/Twips.h"
#include "store/modShared.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QString>
#include <optional>
#include <utility>

namespace publishing::DialogParts {

template <typename W, typename... A>
W* make(QWidget* parent, const char* name, int x, int y, int w, int h, A&&... args) {
    auto* widget = new W(std::forward<A>(args)..., parent);
    if (name) widget->setObjectName(QString::fromLatin1(name));
    platform::ui::Twips::setGeometryTwips(widget, x, y, w, h);
    return widget;
}

// F1 shows the dialog's help topic and, where the dialog gives its Cancel button, Esc presses
// it; true when the key was one of them.
inline bool TakeDialogKey(QKeyEvent* event, int helpContext, QWidget* dialog, QPushButton* cancel = nullptr) {
    if (event->key() == Qt::Key_F1) {
        modShared::ShowHelp(helpContext, dialog);
        return true;
    }
    if (cancel && event->key() == Qt::Key_Escape) {
        cancel->click();
        return true;
    }
    return false;
}

// The first character of the text that the set refuses (Chr(0) always), none when clean.
inline std::optional<QChar> RefusedIn(const QString& text, const QString& refused) {
    for (QChar c : text)
        if (c.unicode() == 0 || refused.contains(c)) return c;
    return std::nullopt;
}

// The characters a new profile's name and an identifier's name never hold.
inline const QString kProfileNameRefused = QStringLiteral("|; %&()=\"'");
inline const QString kIdentifierRefused = QStringLiteral("|; %&()=\"'`");

}  // namespace publishing::DialogParts
