#pragma once
// Shared routines of the main program: the program log, sounds, masking of hidden values,
// read-only text boxes, and the syntax settings section with text formats of editor objects.
#include "codeeditor/syntax/classSyntaxSetting.h"
#include "platform/ui/Error.h"
#include "platform/vellumkit/VellumFileName.h"

#include <QString>
#include <memory>

class QWidget;

namespace GlobalRoutines {

// The program log "lumivarde.log" in the user's state folder. Opening empties it; a failing
// step is skipped and nothing is reported.
void OpenLogFile();
// Appends the text and CR LF, opening the log first when it is not open.
void WriteLogLine(const QString& sText);
void CloseLogFile();

// Plays the file and returns when it has finished; nothing happens without a file object or
// when the file does not exist. Errors are ignored.
void PlaySoundFile(const std::shared_ptr<vellumkit::VellumFileName>& objFile);

// One "*" for each character.
QString MaskText(const QString& sText);

// Read-only on the button-face colour / editable on the window-background colour. The
// control needs a Locked or readOnly property (438 otherwise).
void LockTextControl(QWidget* objControl);
void UnlockTextControl(QWidget* objControl);

// Section "Syntax" of the settings store: the stored text, or sDefault when the key is absent.
QString GetSyntaxSetting(const QString& sKey, const QString& sDefault);
void SaveSyntaxSetting(const QString& sKey, const QString& sValue);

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
