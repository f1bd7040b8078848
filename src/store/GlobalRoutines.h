#pragma once
// Shared routines of the main program: the program log, sounds, masking of hidden values,
// read-only text boxes, and the syntax settings section with text formats of editor objects.
#include "codeeditor/syntax/SyntaxSettings.h"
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
// LockTextControl or UnlockTextControl.
void SetTextControlLocked(QWidget* objControl, bool locked);

}  // namespace GlobalRoutines
