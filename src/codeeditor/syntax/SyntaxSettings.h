#pragma once
// The per-user settings section "Syntax", and text formats moved between it and the spans,
// keyword sets and attribute sets of an editor control.
#include "codeeditor/syntax/classSyntaxSetting.h"
#include "platform/ui/Error.h"

#include <QString>

namespace GlobalRoutines {

// Section "Syntax" of the settings store: the stored text, or sDefault when the key is absent.
QString GetSyntaxSetting(const QString& sKey, const QString& sDefault);
void SaveSyntaxSetting(const QString& sKey, const QString& sValue);
// A stored format text; one that does not convert counts as sDefault (which is not checked).
QString GetSyntaxFormat(const QString& sKey, const QString& sDefault);
// A stored Boolean ("True", "False" or a number) or whole number; one that does not convert
// counts as the default.
bool GetSyntaxBool(const QString& sKey, bool bDefault);
int GetSyntaxLong(const QString& sKey, int lDefault);

// The format of a span, keyword set or attribute set of an editor control: any object with
// TextColor, TextBold, TextItalic and TextUnderline (and their setters).
template <typename Obj>
QString GetObjectFormatting(const Obj& obj) {
    if (!obj)
        throw platform::Error(platform::err::ObjectNotSet, QStringLiteral("GlobalRoutines.GetObjectFormatting"),
                              QStringLiteral("Object variable or With block variable not set"));
    classSyntaxSetting format;
    format.setColor(obj->TextColor());
    format.setBold(obj->TextBold());
    format.setItalic(obj->TextItalic());
    format.setUnderline(obj->TextUnderline());
    return format.GetAll();
}

// Parses first (64006 leaves the object as it was), then sets bold, colour, italic, underline.
template <typename Obj>
void ApplyFormatting(const Obj& obj, const QString& sFormat) {
    classSyntaxSetting format;
    format.SetAll(sFormat);
    if (!obj)
        throw platform::Error(platform::err::ObjectNotSet, QStringLiteral("GlobalRoutines.ApplyFormatting"),
                              QStringLiteral("Object variable or With block variable not set"));
    obj->setTextBold(format.Bold());
    obj->setTextColor(format.Color());
    obj->setTextItalic(format.Italic());
    obj->setTextUnderline(format.Underline());
}

template <typename Obj>
void StoreObjectFormatting(const Obj& obj, const QString& sKey) {
    SaveSyntaxSetting(sKey, GetObjectFormatting(obj));
}

}  // namespace GlobalRoutines
