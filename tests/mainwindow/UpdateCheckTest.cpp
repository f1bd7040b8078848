/*
 * Takes an update check from the stored settings through the fetched answer to the information
 * window and back into the settings. The tests mostly fill the result fields of a ucUpdateInfo
 * control by hand and let an UpdateCheck process them, while one case fetches from a local FTP
 * server. What was last announced is kept in the shared objApplicationSettings, and that decides
 * whether an automatic check speaks up again. Windows and messages are answered by a
 * ScopedInteraction, so it has to exist, with its expectations set, before the call that opens
 * them.
 */
#include "support/WaitFor.h"
#include "mainwindow/UpdateCheck.h"

#include "controls/ucUpdateInfo.h"
#include "mainwindow/frmInfo.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/system/Shell.h"
#include "store/classApplicationSettings.h"
#include "support/LocalFtpServer.h"
#include "support/ScriptedInteraction.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using lvtest::ScopedInteraction;

namespace {

struct UpdateCheckFixture : ::testing::Test {
    std::unique_ptr<ucUpdateInfo> control;
    std::unique_ptr<UpdateCheck> check;
    void SetUp() override {
        objApplicationSettings = std::make_shared<classApplicationSettings>();
        objApplicationSettings->ReadSettings();
        // What earlier tests announced is stored in the shared settings: start afresh.
        objApplicationSettings->sLastVersionCheck = running();
        objApplicationSettings->sLastNewsId.clear();
        control = std::make_unique<ucUpdateInfo>();
        check = std::make_unique<UpdateCheck>(control.get());
    }
    void TearDown() override {
        // The check was given a raw pointer to the control, so it goes first; the shared settings
        // go last.
        check.reset();
        control.reset();
        objApplicationSettings.reset();
    }
    // Fills the control as a finished download would. An empty version or news id marks that part
    // as not available, and the default QDate is a null date, meaning news without an expiration
    // date.
    void fetched(const QString& version, const QString& newsId, QDate expires = QDate()) {
        control->InfoAvailable = !version.isEmpty();
        control->InfoLastVersion = version;
        control->NewsAvailable = !newsId.isEmpty();
        control->NewsId = newsId;
        control->NewsExpirationDate = expires;
    }
    static QString running() { return QStringLiteral("%1.%2.%3").arg(LV_VERSION_MAJOR).arg(LV_VERSION_MINOR).arg(LV_VERSION_REVISION); }
    // One revision above the running build, so it counts as newer whatever the build's own numbers
    // are.
    static QString newer() {
        return QStringLiteral("%1.%2.%3").arg(LV_VERSION_MAJOR).arg(LV_VERSION_MINOR).arg(LV_VERSION_REVISION + 1);
    }
};

using lvtest::waitFor;

}  // namespace

TEST(UpdateCheckVersions, FetchedVersionsAgainstTheRunningOne) {
    struct Case {
        QString fetched;
        int major, minor, revision;
        bool newer;
    };
    // Fields compare as numbers from the major one down: 4.0.12 beats 4.0.9 although "12" sorts
    // before "9" as text, and 4.1.0 beats 4.0.99. A field left out counts as 0, so "4.0" equals
    // 4.0.0 while "5" still beats 4.9.9. The letter in "4.0.1b" does not hide its 1, and text
    // without digits is not newer even than 0.0.0.
    const Case cases[] = {
        {"4.0.12", 4, 0, 9, true},  {"4.1.0", 4, 0, 99, true}, {"3.9.99", 4, 0, 0, false},
        {"4.0", 4, 0, 0, false},    {"4.0.0", 4, 0, 0, false}, {"5", 4, 9, 9, true},
        {"x.y.z", 0, 0, 0, false},  {"4.0.1b", 4, 0, 0, true}, {"", 0, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpdateCheck::IsNewerVersion(c.fetched, c.major, c.minor, c.revision), c.newer)
            << c.fetched.toStdString();
}

TEST_F(UpdateCheckFixture, InitCheckInfoPreparesTheControlAnonymouslyOnlyWhenAllowed) {
    auto& s = *objApplicationSettings;
    s.bCheckForUpdate = false;
    check->InitCheckInfo();
    EXPECT_FALSE(check->bGetInfoOnActivate);
    EXPECT_EQ(control->UploadData1, "Username");

    s.bCheckForUpdate = true;
    // This name must not turn up in what is sent: UploadData1 becomes "anonymous" and the FTP
    // password is searched for a part of the name.
    s.sUsername = "J. Doe@home";
    s.lStartupCount = 37;
    s.sFTPFirewallHost = "fw";
    s.lFTPFirewallPort = 1080;
    s.lFTPFirewallType = 2;
    s.sFTPFirewallUsername = "u";
    s.sFTPFirewallPassword = "p";
    check->InitCheckInfo();
    EXPECT_TRUE(check->bGetInfoOnActivate);
    EXPECT_EQ(control->UploadData1, "anonymous");
    // The running version, the start-up count and a closing dash; a build 4.0.9 would send
    // "4.0.9-37-".
    EXPECT_EQ(control->UploadData2, running() + "-37-");
    EXPECT_FALSE(control->FTPPassword().contains("Doe"));
    EXPECT_EQ(control->Port, 21);
    EXPECT_EQ(control->FTPFirewallHost, "fw");
    EXPECT_EQ(control->FTPFirewallPort, 1080);
    EXPECT_EQ(control->FTPFirewallType, 2);
    EXPECT_EQ(control->FTPFirewallUsername, "u");
    EXPECT_EQ(control->FTPFirewallPassword, "p");
}

TEST_F(UpdateCheckFixture, ANewerVersionIsAnnouncedOnceAutomaticallyAndAlwaysFromTheMenu) {
    fetched(newer(), "");
    {
        ScopedInteraction ui;
        ui->expectModal("frmInfo");
        check->ProcessUpdateInfo();
    }
    EXPECT_EQ(objApplicationSettings->sLastVersionCheck, newer());
    {
        ScopedInteraction ui;  // the same version on the next start-up: nothing
        check->ProcessUpdateInfo();
    }
    {
        ScopedInteraction ui;
        ui->expectModal("frmInfo");
        // Marks the check as asked for from the menu, which overrides the remembered version.
        // ProcessUpdateInfo clears the flag again, otherwise the next automatic check would repeat
        // the announcement.
        check->bInfoRequested = true;
        check->ProcessUpdateInfo();
        EXPECT_FALSE(check->bInfoRequested);
    }
    // A second settings object reads the store afresh, which shows that the version was written
    // and not just changed in memory.
    classApplicationSettings back;
    back.ReadSettings();
    EXPECT_EQ(back.sLastVersionCheck, newer());
}

TEST_F(UpdateCheckFixture, TheNewestVersionFromTheMenuSaysSo) {
    fetched(running(), "");
    {
        ScopedInteraction ui;
        check->ProcessUpdateInfo();  // automatically: nothing
    }
    ScopedInteraction ui;
    ui->expectMessage("You are running the lastest version of Lumivarde already.");
    // With nothing newer to offer, the same data that was passed over silently above now has to
    // give the user an answer.
    check->bInfoRequested = true;
    check->ProcessUpdateInfo();
}

TEST_F(UpdateCheckFixture, NewsIsShownWhenNewOrAskedForBeforeItExpires) {
    struct Case {
        const char* name;
        QString lastId;
        QDate expires;
        bool requested;
        bool shown;
    };
    const QDate today = QDate::currentDate();
    // An id that differs from the stored one is shown even after its date. The date matters for a
    // seen item asked for from the menu: its last day still counts, the day after does not, and a
    // null date is treated like an expired one.
    const Case cases[] = {
        {"new item, expired", "old", today.addDays(-3), false, true},
        {"seen item, automatic", "n1", today.addDays(3), false, false},
        {"seen item, menu, expires today", "n1", today, true, true},
        {"seen item, menu, expired", "n1", today.addDays(-1), true, false},
        {"seen item, menu, no expiration", "n1", QDate(), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        objApplicationSettings->sLastNewsId = c.lastId;
        fetched(running(), "n1", c.expires);
        // The call above set this, because the running version is not empty. Left on, the
        // requested cases would also raise the message that the newest version is running already.
        control->InfoAvailable = false;
        check->bInfoRequested = c.requested;
        ScopedInteraction ui;
        if (c.shown) ui->expectModal("frmInfo");
        check->ProcessUpdateInfo();
        // The stored id moves on only when the window was shown.
        EXPECT_EQ(objApplicationSettings->sLastNewsId, c.shown ? "n1" : c.lastId);
    }
}

TEST_F(UpdateCheckFixture, InformationWindowShowsDownloadedTextPlainAndOpensOnlyWebAddresses) {
    control->InfoReleaseNotes = "{\\rtf1 \\b bold\\b0}";
    control->InfoSize = "3 MB";
    control->InfoURL = "file:///etc/passwd";
    control->NewsTitle = "<b>Title</b>";
    control->NewsBody = "<i>body</i>";
    control->NewsURL = "https://example.org/news";
    std::vector<QUrl> opened;
    // Records the addresses instead of opening them; returning true reports success to the caller.
    platform::Shell::SetOpenerForTests([&](const QUrl& u) {
        opened.push_back(u);
        return true;
    });
    ScopedInteraction ui;
    // The two expectations are used up in order: this one by SetInfo(1), the update information,
    // and the next by SetInfo(2), the news. Each handler also checks that the other part's frame
    // is hidden.
    ui->expectModal("frmInfo", [](platform::ui::Form& f) {
        auto& w = static_cast<frmInfo&>(f);
        EXPECT_EQ(w.labTitle->text(), "Lumivarde Update Information");
        EXPECT_EQ(w.txtReleaseNotes->Text(), "{\\rtf1 \\b bold\\b0}");
        EXPECT_EQ(w.butDownload->text(), "Download (3 MB)");
        EXPECT_FALSE(w.frNews->isVisibleTo(&w));
        // InfoURL is a file address, so this click must add nothing to the opened list.
        w.butDownload->click();
        w.butOK->click();
    });
    ui->expectModal("frmInfo", [](platform::ui::Form& f) {
        auto& w = static_cast<frmInfo&>(f);
        EXPECT_EQ(w.labTitle->text(), "Lumivarde News");
        EXPECT_EQ(w.labArticleTitle->textFormat(), Qt::PlainText);
        EXPECT_EQ(w.txtArticleBody->Text(), "<i>body</i>");
        EXPECT_EQ(w.labNewsURL->text(), "For more information click here.");
        EXPECT_FALSE(w.frInfo->isVisibleTo(&w));
        // A label has no click() of its own, so the left-button release that opens the news
        // address is sent to it directly.
        QMouseEvent press(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(w.labNewsURL, &press);
    });
    frmInfo::SetInfo(1, control.get());
    frmInfo::SetInfo(2, control.get());
    // The opener is static and refers to the local list, so it must be reset before that list goes
    // out of scope.
    platform::Shell::SetOpenerForTests(nullptr);
    ASSERT_EQ(opened.size(), 1u) << "the file address was not opened";
    EXPECT_EQ(opened[0], QUrl("https://example.org/news"));

    for (const auto& [address, web] : std::vector<std::pair<QString, bool>>{{"http://a.example/x", true},
                                                                             {" https://a.example ", true},
                                                                             {"ftp://a.example/", false},
                                                                             {"javascript:alert(1)", false},
                                                                             {"C:\\setup.exe", false},
                                                                             {"https://", false}})
        EXPECT_EQ(frmInfo::IsWebAddress(address), web) << address.toStdString();
}

TEST_F(UpdateCheckFixture, MenuAndAutomaticChecksAgainstTheLocalServer) {
    lvtest::LocalFtpServer server;
    server.put("updateinfo/lumivarde4VersionInfo.txt", (newer() + "\r\nTrue\r\nhttps://example.org/get\r\n2 MB\r\nNotes").toUtf8());
    server.put("updateinfo/lumivarde4News.txt", "n9\r\nhttps://example.org/n\r\nTitle\r\n1/2/2003\r\n\r\nBody");
    // Without the user's consent to automatic checks the control keeps its own settings,
    // which point it at the local server here.
    objApplicationSettings->bCheckForUpdate = false;
    control->Server = "127.0.0.1";
    control->Port = server.port();
    // The control's prefix is written with backslashes, yet it has to find the files put above
    // under "updateinfo/lumivarde4", completed by "VersionInfo.txt" and "News.txt".
    control->FilePrefix = "\\updateinfo\\lumivarde4";
    QStringList waiting;
    check->showWaitingWindow = [&] { waiting << "show"; };
    check->closeWaitingWindow = [&] { waiting << "close"; };
    {
        ScopedInteraction ui;
        // One window for the version and one for the news, both from a single menu check.
        // HelpCheckForUpdate comes back only when both are done, so the results can be read
        // straight after it.
        ui->expectModal("frmInfo");
        ui->expectModal("frmInfo");
        check->HelpCheckForUpdate();
    }
    EXPECT_EQ(waiting, QStringList({"show", "close"}));
    EXPECT_EQ(objApplicationSettings->sLastVersionCheck, newer());
    EXPECT_EQ(objApplicationSettings->sLastNewsId, "n9");

    // The automatic check runs at the first activation only, and announces nothing already seen.
    check->bGetInfoOnActivate = true;
    bool answered = false;
    QString error;
    QObject::connect(control.get(), &ucUpdateInfo::InfoReady, [&] { answered = true; });
    QObject::connect(control.get(), &ucUpdateInfo::Error, [&](const QString& e) { error = e; });
    // Nothing is expected here: the version and the news id were both stored by the menu check
    // above.
    ScopedInteraction ui;
    check->Form_Activate();
    EXPECT_FALSE(check->bGetInfoOnActivate);
    check->Form_Activate();
    // The automatic check answers later through a signal, so the event loop has to run; an error
    // ends the wait early and is printed below.
    EXPECT_TRUE(waitFor([&] { return answered || !error.isEmpty(); }));
    EXPECT_TRUE(answered) << error.toStdString();
}

TEST_F(UpdateCheckFixture, AMenuCheckThatCannotStartClosesItsWaitingWindow) {
    // Without a server the check cannot begin, so no answer will arrive to close the waiting
    // window; the failing start has to close it.
    control->Server.clear();
    QStringList waiting;
    check->showWaitingWindow = [&] { waiting << "show"; };
    check->closeWaitingWindow = [&] { waiting << "close"; };
    check->HelpCheckForUpdate();
    EXPECT_EQ(waiting, QStringList({"show", "close"}));
}
