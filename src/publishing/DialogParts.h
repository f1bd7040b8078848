#pragma once
// Building blocks of the profile dialogs: a control placed in twips under its design name,
// and the check that a text holds none of a set of characters.
#include "platform/ui/Twips.h"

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
