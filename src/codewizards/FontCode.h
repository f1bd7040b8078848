#pragma once
// The Font wizard's texts: the opening font tag with the faces, size and colour chosen and the
// style tags, and the closing text that ends them in reverse order.
#include <QString>
#include <QStringList>

namespace codewizards::FontCode {

struct Font {
    QString faces;   // "Verdana, Arial"
    QString size;    // as typed or chosen
    QString colour;  // "#RRGGBB", "" for none
    bool bold = false, italic = false, underline = false;
};

struct Tags {
    QString start;
    QString end;
};

Tags ConstructCode(const Font& f);

// The faces of the tag: the ticked fonts in list order; after the user ordered them, those of
// the order still ticked in that order, then the fonts ticked since.
QString GetFonts(const QStringList& ticked, const QStringList& order, bool orderChanged);

}  // namespace codewizards::FontCode
