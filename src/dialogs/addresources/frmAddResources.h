#pragma once
// The add-resources browser: a folder tree beside the chosen folder's files, a preview of the
// focused file, and the chosen file or files handed back as one text (full paths joined by
// NUL; "" when nothing was chosen).
#include "platform/ui/Error.h"
#include "platform/ui/Form.h"

#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace commoncontrols {
class Button;
class ImageList;
class ToolBar;
}  // namespace commoncontrols
namespace platform::pictures {
class AnimatedPicture;
}
namespace platform::shell {
class ShellList;
class ShellTree;
}  // namespace platform::shell

class frmAddResources : public platform::ui::Form {
    Q_OBJECT
public:
    // How a caller uses the window. The property dialogs take the defaults with their last
    // file-dialog folder; the picture field control opens files by another caption, previews
    // them all as still pictures and handles failures itself.
    struct Options {
        bool multiSelect = false;
        // "Update Resource" with the button "&Update" instead of "Add Resources" and "&Add".
        bool update = false;
        // Replaces the accepting button's caption when not empty.
        QString acceptCaption;
        // The folder the list starts in.
        QString startFolder;
        // GIF files play in the preview; otherwise every file shows as a still picture.
        bool animateGif = true;
        // The busy cursor is shown while the selection is collected.
        bool busyCursor = true;
        // Shows a failure while collecting the selection; the window stays open. Unset, the
        // window closes and GetFileList raises the failure to its caller.
        std::function<void(const platform::Error&)> showError;
        // Told the folder the list shows whenever the window unloads.
        std::function<void(const QString&)> rememberFolder;
    };

    explicit frmAddResources(QWidget* parent = nullptr);
    ~frmAddResources() override;

    static QString GetFileList(const Options& options);

    platform::shell::ShellTree* ptTree;
    commoncontrols::ImageList* ImageList1;
    commoncontrols::ToolBar* Toolbar1;
    platform::shell::ShellList* ptList;
    QPushButton* butOpen;
    QPushButton* butCancel;
    QLabel* picJpg;
    platform::pictures::AnimatedPicture* picGif;
    QTimer Timer1;

protected:
    void Form_Load() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Toolbar1_ButtonClick(commoncontrols::Button& button);
    void ptList_ItemFocused(int index);
    void Timer1_Timer();
    void butOpen_Click();
    void butCancel_Click();
    void finish();
    void unloading();
    void layoutControls();

    Options m_options;
    QString m_result;
    QString m_focusedPath;
    bool m_hasFocusedItem = false;
    bool m_unloading = false;
    std::optional<platform::Error> m_failure;
};
