/*
 * Fills Qt's global table of font substitutes, which Qt consults when a requested family is not
 * installed.
 */
#include "platform/ui/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace platform::ui {

void installFontSubstitutions() {
    // The substitutes are tried in list order, so the closest match comes first.
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    // This substitute is the system's general font, looked up at run time, so the QGuiApplication
    // must exist before this call.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    QFont::insertSubstitutions(QStringLiteral("Courier New"),
                               {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
}

}  // namespace platform::ui
