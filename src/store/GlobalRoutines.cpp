/*
 * Keeps one program-wide log file, plays sounds, masks text and switches text boxes between locked
 * and editable. The log state is a flag plus one static QFile: writing opens the log on first use,
 * and closing clears the flag, so the next write starts an empty log again. Locking and unlocking
 * share one helper that sets both the background colour and the read-only property.
 */
#include "store/GlobalRoutines.h"

#include "platform/system/Paths.h"
#include "platform/system/Sound.h"
#include "platform/ui/Colors.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QWidget>

namespace GlobalRoutines {

namespace {


bool g_logOpen = false;

QFile& logFile() {
    static QFile file;
    return file;
}

void setTextControlState(QWidget* control, std::uint32_t backColor, bool locked) {
    if (!control)
        throw platform::Error(platform::err::ObjectNotSet, QStringLiteral("GlobalRoutines.LockTextControl"),
                              QStringLiteral("Object variable or With block variable not set"));
    // "Locked" wins when a control has both properties; isValid() tests whether the property
    // exists, not whether it is true.
    const char* property = control->property("Locked").isValid() ? "Locked"
                           : control->property("readOnly").isValid() ? "readOnly"
                                                                      : nullptr;
    if (!property)
        throw platform::Error(platform::err::NotSupported, QStringLiteral("GlobalRoutines.LockTextControl"),
                              QStringLiteral("Object doesn't support this property or method"));
    // System colours come from the widget class's own palette: the control's palette may still
    // hold the colour an earlier lock gave it.
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, platform::ui::oleToQColor(backColor, QApplication::palette(control)));
    control->setPalette(palette);
    control->setProperty(property, locked);
}

}  // namespace

void OpenLogFile() {
    // Set before the file is opened, so that after a failed open WriteLogLine drops its lines
    // instead of trying to open again for each one.
    g_logOpen = true;
    QFile& file = logFile();
    // QFile does not take a new name while it is open.
    if (file.isOpen()) file.close();
    const QString folder = platform::Paths::UserStateFolder();
    QDir().mkpath(folder);
    file.setFileName(folder + QStringLiteral("/lumivarde.log"));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

void WriteLogLine(const QString& sText) {
    if (!g_logOpen) OpenLogFile();
    QFile& file = logFile();
    if (!file.isOpen()) return;
    file.write((sText + QStringLiteral("\r\n")).toUtf8());
    // Flushed for each line, so the lines written so far do not wait in QFile's buffer.
    file.flush();
}

void CloseLogFile() {
    if (g_logOpen) logFile().close();
    g_logOpen = false;
}

void PlaySoundFile(const std::shared_ptr<vellumkit::VellumFileName>& objFile) {
    if (!objFile || !objFile->Exists()) return;
    platform::tryStep([&] { platform::Sound::PlaySoundFile(objFile->FullPath()); });
}

QString MaskText(const QString& sText) { return QString(sText.size(), QLatin1Char('*')); }

void LockTextControl(QWidget* objControl) { setTextControlState(objControl, 0x8000000Fu, true); }

void UnlockTextControl(QWidget* objControl) { setTextControlState(objControl, 0x80000005u, false); }

void SetTextControlLocked(QWidget* objControl, bool locked) {
    if (locked)
        LockTextControl(objControl);
    else
        UnlockTextControl(objControl);
}

}  // namespace GlobalRoutines
