// The external object notice, the update problem list and the ODBC connect dialog.
#include "platform/odbc/OdbcConnectDialog.h"
#include "projectwizards/frmMsgBoxExternal.h"
#include "relations/frmUpdateInfo.h"
#include "screenshots/Screenshots.h"

#include <QLabel>

namespace {

// Registers three dialogs for screenshots under their names. A factory builds the dialog, and this
// helper loads it and hands it over as a plain QWidget that the caller owns.
template <typename W>
std::unique_ptr<QWidget> loaded(std::unique_ptr<W> w) {
    w->ensureLoaded();
    return std::unique_ptr<QWidget>(std::move(w));
}

const lvtest::ScreenshotRegistration notice("frmMsgBoxExternal", [] {
    auto w = std::make_unique<frmMsgBoxExternal>(nullptr);
    w->labNotFound->setVisible(true);
    return loaded(std::move(w));
});

const lvtest::ScreenshotRegistration updateInfo("frmUpdateInfo", [] {
    auto w = std::make_unique<frmUpdateInfo>(nullptr);
    // The unique_ptr owns the window; deletion on close would free it a second time.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    return loaded(std::move(w));
});

const lvtest::ScreenshotRegistration connectDialog("OdbcConnectDialog", [] {
    return loaded(std::make_unique<odbc::OdbcConnectDialog>(nullptr));
});

}  // namespace
