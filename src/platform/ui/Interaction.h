#pragma once
// The one seam every message box, modal window, pop-up menu and common dialog passes through.
// The program installs the Qt implementation; tests install a scripted one.
#include <QColor>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QWidget;

namespace platform::ui {

class Form;

// Message-box style and answers, as the program's code writes them.
namespace mb {
inline constexpr int OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5;
inline constexpr int Critical = 16, Question = 32, Exclamation = 48, Information = 64;
inline constexpr int DefaultButton2 = 256, DefaultButton3 = 512;
}  // namespace mb
enum MsgResult : int { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageRequest {
    QWidget* owner = nullptr;
    QString text;
    QString title;
    int style = mb::OKOnly;
};

struct FileRequest {
    QWidget* owner = nullptr;
    bool save = false;
    bool multiple = false;
    // An open dialog that also takes the name of a file not there yet.
    bool mayBeNew = false;
    QString title;
    QString folder;
    QString fileName;
    QString filter;  // Qt form: "Desc (*.a *.b);;..."
};

class IInteraction {
public:
    virtual ~IInteraction() = default;
    virtual MsgResult message(const MessageRequest&) = 0;
    virtual int runModal(Form&) = 0;
    virtual QAction* popup(QMenu&, QPoint globalPx) = 0;
    virtual std::optional<QStringList> fileDialog(const FileRequest&) = 0;
    virtual std::optional<QColor> colorDialog(QWidget* owner, QColor initial, int flags) = 0;
};

// The interaction in force (the Qt one unless another was installed).
IInteraction& interaction();
// Installs an implementation and returns the one it replaces (tests restore it).
std::shared_ptr<IInteraction> installInteraction(std::shared_ptr<IInteraction> impl);

// The window that owns new dialogs: the active window, else the main window, else none.
QWidget* activeOwner();

// A message box with the program's style values; an empty title shows "Lumivarde".
MsgResult MsgBox(const QString& text, int style = mb::OKOnly, const QString& title = QString(),
                 QWidget* owner = nullptr);

}  // namespace platform::ui
