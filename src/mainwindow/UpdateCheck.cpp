/*
 * Asks the update control for version and news information and shows what is new. InitCheckInfo
 * fills the control and arms a flag, and Form_Activate uses that flag up to start one quiet check;
 * HelpCheckForUpdate starts a check at once with a waiting window. The answer comes back through
 * the control's signals, which close the waiting window, and InfoReady leads on to
 * ProcessUpdateInfo. The flag bInfoRequested tells that method whether the user asked, and so
 * whether to repeat known information.
 */
#include "mainwindow/UpdateCheck.h"

#include "controls/ucUpdateInfo.h"
#include "mainwindow/frmInfo.h"
#include "platform/settings/SettingsText.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "store/classApplicationSettings.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

namespace {
// The number at the start of a version field, rounded; 0 when there is none or it is out of range.
int versionField(const QStringList& fields, int i) {
    if (i >= fields.size()) return 0;
    int value = 0;
    // If the conversion throws, tryStep ends the step and value keeps its 0, so a malformed field
    // cannot stop the comparison.
    platform::tryStep([&] { value = platform::settings::SettingsText::leadingLong(fields.at(i)); });
    return value;
}
}  // namespace

UpdateCheck::UpdateCheck(ucUpdateInfo* control, QObject* parent) : QObject(parent), ucUpdateInfo1(control) {
    connect(control, &ucUpdateInfo::InfoReady, this, &UpdateCheck::ucUpdateInfo1_InfoReady);
    connect(control, &ucUpdateInfo::Error, this, &UpdateCheck::ucUpdateInfo1_Error);
    connect(control, &ucUpdateInfo::NoInfo, this, &UpdateCheck::ucUpdateInfo1_NoInfo);
}

bool UpdateCheck::IsNewerVersion(const QString& fetched, int major, int minor, int revision) {
    const QStringList fields = fetched.split('.');
    const int a = versionField(fields, 0), b = versionField(fields, 1), c = versionField(fields, 2);
    // A later field counts only when the earlier ones are equal, and fields compare as numbers:
    // 4.1.12 is newer than 4.1.9, while 3.9.9 is not newer than 4.0.0.
    return a > major || (a == major && b > minor) || (a == major && b == minor && c > revision);
}

void UpdateCheck::InitCheckInfo() {
    const classApplicationSettings& s = *objApplicationSettings;
    bGetInfoOnActivate = false;
    if (!s.bCheckForUpdate) return;
    // The login is anonymous: nothing of the user's or the computer's name is sent.
    ucUpdateInfo1->UploadData1 = QStringLiteral("anonymous");
    ucUpdateInfo1->UploadData2 = QStringLiteral("%1.%2.%3-%4-")
                                     .arg(LV_VERSION_MAJOR)
                                     .arg(LV_VERSION_MINOR)
                                     .arg(LV_VERSION_REVISION)
                                     .arg(s.lStartupCount);
    ucUpdateInfo1->FTPFirewallHost = s.sFTPFirewallHost;
    ucUpdateInfo1->FTPFirewallPassword = s.sFTPFirewallPassword;
    ucUpdateInfo1->FTPFirewallPort = s.lFTPFirewallPort;
    ucUpdateInfo1->FTPFirewallType = s.lFTPFirewallType;
    ucUpdateInfo1->FTPFirewallUsername = s.sFTPFirewallUsername;
    ucUpdateInfo1->Port = 21;
    // Armed last, when the control holds its login and firewall values; the early return above
    // leaves the automatic check off.
    bGetInfoOnActivate = true;
}

void UpdateCheck::Form_Activate() {
    if (!bGetInfoOnActivate) return;
    // Cleared before the fetch, so an activation that arrives while it runs cannot start a second
    // one.
    bGetInfoOnActivate = false;
    platform::tryStep([&] { ucUpdateInfo1->GetInfo(false); });
}

void UpdateCheck::HelpCheckForUpdate() {
    using platform::tryStep;
    tryStep([&] { InitCheckInfo(); });
    // InitCheckInfo may just have armed the automatic check; without this line the next activation
    // would fetch again.
    bGetInfoOnActivate = false;
    // Set before GetInfo, so that an answer arriving during the call is already treated as
    // requested.
    bInfoRequested = true;
    tryStep([&] {
        if (showWaitingWindow) showWaitingWindow();
    });
    bool started = false;
    tryStep([&] { started = ucUpdateInfo1->GetInfo(true); });
    // A fetch that could not start raises no event: the waiting window goes here.
    if (!started) closeWaiting();
}

void UpdateCheck::closeWaiting() {
    platform::tryStep([&] {
        if (closeWaitingWindow) closeWaitingWindow();
    });
}

void UpdateCheck::ucUpdateInfo1_InfoReady() {
    closeWaiting();
    platform::tryStep([&] {
        if (ucUpdateInfo1->InfoAvailable) ProcessUpdateInfo();
    });
}

void UpdateCheck::ucUpdateInfo1_Error(const QString&) { closeWaiting(); }

void UpdateCheck::ucUpdateInfo1_NoInfo() { closeWaiting(); }

void UpdateCheck::ProcessUpdateInfo() {
    classApplicationSettings& s = *objApplicationSettings;
    if (ucUpdateInfo1->InfoAvailable) {
        if (IsNewerVersion(ucUpdateInfo1->InfoLastVersion, LV_VERSION_MAJOR, LV_VERSION_MINOR, LV_VERSION_REVISION)) {
            // A version that was announced before is shown again only on request; storing it below
            // keeps later automatic checks quiet about it.
            if (ucUpdateInfo1->InfoLastVersion != s.sLastVersionCheck || bInfoRequested) {
                frmInfo::SetInfo(1, ucUpdateInfo1);
                s.sLastVersionCheck = ucUpdateInfo1->InfoLastVersion;
            }
        } else if (bInfoRequested) {
            platform::ui::MsgBox(QStringLiteral("You are running the lastest version of Lumivarde already."),
                                 platform::ui::mb::Information, platform::ui::ProductTitle());
        }
    }
    if (ucUpdateInfo1->NewsAvailable) {
        const QDate& expires = ucUpdateInfo1->NewsExpirationDate;
        // An item with a new id is shown whatever its expiry date. A known one is repeated only on
        // request and up to its last day, that day included.
        if (ucUpdateInfo1->NewsId != s.sLastNewsId ||
            (bInfoRequested && expires.isValid() && expires >= QDate::currentDate())) {
            frmInfo::SetInfo(2, ucUpdateInfo1);
            s.sLastNewsId = ucUpdateInfo1->NewsId;
        }
    }
    s.WriteSettings();
    // The request covers one answer; the next automatic check goes back to announcing new things
    // only.
    bInfoRequested = false;
}
