/*
 * Exercises routines that work without an open project: the program log, text masking and control
 * locking, sound, error boxes, help pages and stored syntax formats. Tests that write the log or
 * settings first create a TempHome, which moves the user's folders to a temporary place for as
 * long as it lives. Message boxes go to a ScopedInteraction, where the expected texts are queued
 * before the calls that show them. The log and the help opener are state of the whole process, so
 * tests that use them close or reset them before they end.
 */
#include "platform/system/Paths.h"
#include "platform/system/Shell.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "store/GlobalRoutines.h"
#include "store/modShared.h"
#include "support/ScriptedInteraction.h"
#include "support/TempHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

// Returns "<no log>" when the file cannot be opened, so that a missing log and an empty one can be
// told apart.
QByteArray readLog() {
    QFile file(platform::Paths::UserStateFolder() + "/lumivarde.log");
    if (!file.open(QIODevice::ReadOnly)) return "<no log>";
    return file.readAll();
}

// A span of an editor control as the format routines see it.
struct FakeSpan {
    std::int32_t color = 0;
    bool bold = false, italic = false, underline = false;
    // Setters add their name here, while direct writes to the fields do not. A test can therefore
    // check the order of the calls, or that there were none.
    QStringList calls;
    std::int32_t TextColor() const { return color; }
    bool TextBold() const { return bold; }
    bool TextItalic() const { return italic; }
    bool TextUnderline() const { return underline; }
    void setTextColor(std::int32_t v) { color = v; calls << "TextColor"; }
    void setTextBold(bool v) { bold = v; calls << "TextBold"; }
    void setTextItalic(bool v) { italic = v; calls << "TextItalic"; }
    void setTextUnderline(bool v) { underline = v; calls << "TextUnderline"; }
};

}  // namespace

TEST(ProgramLog, EachRunStartsAnEmptyLogWithCrLfLines) {
    lvtest::TempHome home;
    // The first line opens the log by itself; no OpenLogFile call is needed before it.
    GlobalRoutines::WriteLogLine("Form_QueryUnload, start");
    GlobalRoutines::WriteLogLine("Form_QueryUnload, end");
    // The file is read while the log is still open, so each line must have reached it by the time
    // WriteLogLine returns.
    EXPECT_EQ(readLog(), "Form_QueryUnload, start\r\nForm_QueryUnload, end\r\n");
    GlobalRoutines::CloseLogFile();
    GlobalRoutines::CloseLogFile();  // closing twice is harmless
    // Writing after a close begins a new log, and the two earlier lines are gone. OpenLogFile
    // further down empties the file at once, before a line is written.
    GlobalRoutines::WriteLogLine("next run");
    EXPECT_EQ(readLog(), "next run\r\n");
    GlobalRoutines::OpenLogFile();
    EXPECT_EQ(readLog(), "");
    GlobalRoutines::CloseLogFile();
}

TEST(ProgramLog, AnUnwritableFolderWritesNothingAndShowsNothing) {
    lvtest::TempHome home;
    lvtest::ScopedInteraction seam;  // no message may appear
    // A plain file takes the name of the state folder, so the folder cannot be created. Unlike
    // permission bits, this also holds for a run as root.
    QFile blocker(home.path() + "/state");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_NO_THROW(GlobalRoutines::WriteLogLine("lost"));
    // The second call covers the state left by a failed opening. It has to stay as quiet as the
    // first.
    EXPECT_NO_THROW(GlobalRoutines::WriteLogLine("lost too"));
    EXPECT_EQ(readLog(), "<no log>");
    GlobalRoutines::CloseLogFile();
}

TEST(SharedRoutines, MaskTextAndStringArrays) {
    EXPECT_EQ(GlobalRoutines::MaskText("abcde"), "*****");
    EXPECT_EQ(GlobalRoutines::MaskText(""), "");
    const QStringList array = {"Alpha", "beta", "Gamma"};
    // The count limits the search to the first entries. Gamma is the third, so a count of 2 misses
    // it, while 99 goes past the end of the list and must stop at its last entry. The comparison
    // respects case.
    struct Case { const char* text; int count; bool found; };
    const Case cases[] = {
        {"beta", 3, true}, {"Beta", 3, false}, {"Gamma", 2, false}, {"Alpha", 0, false},
        {"Alpha", 1, true}, {"Gamma", 99, true}, {"", 3, false},
    };
    for (const auto& c : cases) EXPECT_EQ(modShared::IsInStringArray(c.text, array, c.count), c.found) << c.text;
}

TEST(SharedRoutines, LockingTextControls) {
    QLineEdit line;
    QPlainTextEdit text;
    // The two editors share no base class with a read-only switch, so the test goes through the Qt
    // property that both have under the same name.
    for (QWidget* w : {static_cast<QWidget*>(&line), static_cast<QWidget*>(&text)}) {
        GlobalRoutines::LockTextControl(w);
        EXPECT_TRUE(w->property("readOnly").toBool());
        // A locked control shows its state by taking the button colour as its background.
        EXPECT_EQ(w->palette().color(QPalette::Base), w->palette().color(QPalette::Button));
        GlobalRoutines::UnlockTextControl(w);
        EXPECT_FALSE(w->property("readOnly").toBool());
        // Unlocking gives back the window background, not the colour the lock left in the palette.
        EXPECT_EQ(w->palette().color(QPalette::Base), QApplication::palette(w).color(QPalette::Base));
        // If the palette had the same colour for both roles, the check above would prove nothing.
        // This one makes sure that they differ.
        EXPECT_NE(w->palette().color(QPalette::Base), w->palette().color(QPalette::Button));
    }
    QPushButton button;
    try {
        // A button cannot be made read-only, and the routine has to say so with an error instead
        // of silently doing nothing. The failure line after the call is reached only if no error
        // came.
        GlobalRoutines::LockTextControl(&button);
        ADD_FAILURE() << "a button has no Locked property";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), platform::err::NotSupported);
    }
}

TEST(SharedRoutines, SoundWithoutAFileReturnsAtOnce) {
    lvtest::TempHome home;
    QFile notWave(home.path() + "/noise.wav");
    ASSERT_TRUE(notWave.open(QIODevice::WriteOnly));
    // The file exists but has no wave header, so it gets past a test for existence and has to be
    // turned down on its content.
    notWave.write("not a wave file at all");
    notWave.close();
    QElapsedTimer clock;
    clock.start();
    GlobalRoutines::PlaySoundFile(nullptr);
    GlobalRoutines::PlaySoundFile(std::make_shared<vellumkit::VellumFileName>(home.path() + "/missing.wav"));
    GlobalRoutines::PlaySoundFile(std::make_shared<vellumkit::VellumFileName>(notWave.fileName()));
    // The limit covers all three calls together: no file name, a missing file and unusable
    // content. None may throw or wait for a sound to end.
    EXPECT_LT(clock.elapsed(), 1000);
}

TEST(ErrorBox, TextsAndTitles) {
    lvtest::ScopedInteraction seam;
    // The expected text is a part of the message; the full text with its opening sentence is
    // checked at the end of the test.
    seam->expectMessage("This is the message:\r\nDisk full");
    seam->expectMessage("This is the message:\r\nFile not found");
    seam->expectMessage("This is the message:\r\n");
    seam->expectMessage("An error occurred while attempting to open the project.\r\nNo such file");
    modShared::ShowErrorBox("Disk full");
    try {
        // The error is thrown here so that the next call runs inside a handler. Given empty text,
        // ShowErrorBox takes the description of the error being handled, "File not found".
        throw platform::Error(53, "GlobalRoutines.Open", "File not found");
    } catch (const platform::Error&) {
        modShared::ShowErrorBox("");  // the error being handled
    }
    // The same call outside a handler finds no error to describe, so the message stops after its
    // fixed part.
    modShared::ShowErrorBox("");
    modShared::ShowOperationError("An error occurred while attempting to open the project.", "No such file");
    const auto& shown = seam->messages();
    // Stops the test on a wrong count, because the lines below index the list directly.
    ASSERT_EQ(shown.size(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shown[i].title, "Lumivarde Error");
        EXPECT_EQ(shown[i].style, mb::Exclamation);
        EXPECT_TRUE(shown[i].text.startsWith(
            "An error occurred. Please contact your vendor and report this message.\r\nThis is the message:\r\n"));
    }
    EXPECT_TRUE(shown[2].text.endsWith("This is the message:\r\n"));
    EXPECT_EQ(shown[3].title, "Lumivarde 4.0");
    EXPECT_EQ(shown[3].style, mb::Exclamation);
}

TEST(Help, OpensThePageOfTheContextIdTheIndexForAnyOtherAndSaysWhenTheHelpIsMissing) {
    lvtest::TempHome home;
    const QString program = home.useProgramFolder();
    QList<QUrl> opened;
    // Takes the place of the system's opener and records the addresses; returning true reports
    // success. It refers to the local list, so it has to be removed before the test ends.
    platform::Shell::SetOpenerForTests([&](const QUrl& u) {
        opened << u;
        return true;
    });
    {
        // The block ends the scripted messages before the help set is made. Until then a call
        // shows the expected folder and opens nothing.
        lvtest::ScopedInteraction ui;
        ui->expectMessage("The help files cannot be found. They belong in the folder " + program + "/help/lumivarde.");
        modShared::ShowHelp(1010, nullptr);  // no help set at all
    }
    EXPECT_TRUE(opened.isEmpty());

    const QString set = program + "/help/lumivarde";
    QDir().mkpath(set + "/dialogs");
    for (const char* page : {"/index.html", "/dialogs/settings.html"}) {
        QFile f(set + page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QFile map(set + "/contexts.tsv");
    ASSERT_TRUE(map.open(QIODevice::WriteOnly));
    // Each line holds a context id, a tab and a page within the set, with an optional anchor. The
    // pages of 1020 and 1030 lie outside the set, one through its parent folders and one on the
    // web, so both lead to the index.
    map.write("1010\tdialogs/settings.html#general\n1020\t../../outside.html\n1030\thttp://example.org/x\n");
    map.close();

    modShared::ShowHelp(1010, nullptr);
    modShared::ShowHelp(0, nullptr);
    modShared::ShowHelp(1020, nullptr);  // leaves its set: the index instead
    modShared::ShowHelp(1030, nullptr);
    modShared::ShowHelp(4040, nullptr);  // no page of its own: the index
    platform::Shell::SetOpenerForTests(nullptr);
    ASSERT_EQ(opened.size(), 5);
    // The anchor must arrive as the fragment of the address. Put into fromLocalFile together with
    // the path, the # would be encoded as part of the file name.
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(set + "/dialogs/settings.html").resolved(QUrl("#general")));
    for (int i = 1; i < 5; ++i) EXPECT_EQ(opened[i], QUrl::fromLocalFile(set + "/index.html")) << i;
}

TEST(Help, TheShippedSetHasAPageForEveryContextItMaps) {
    // The map names only pages that are there, and the program's own contexts are in it.
    const QString set = QStringLiteral(LV_PROGRAM_DIR "/help/lumivarde");
    ASSERT_TRUE(QFileInfo(set + "/index.html").isFile());
    QFile map(set + "/contexts.tsv");
    ASSERT_TRUE(map.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList ids;
    for (const QString& line : QString::fromUtf8(map.readAll()).split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith('#')) continue;
        const QStringList parts = line.split('\t');
        // Must stop the test on a malformed line, since the page is read from parts[1] below.
        ASSERT_EQ(parts.size(), 2) << line.toStdString();
        ids << parts[0];
        // The page text is used whole as a file name, so a mapped page with an anchor would fail
        // here even if its file existed.
        EXPECT_TRUE(QFileInfo(set + "/" + parts[1]).isFile()) << line.toStdString();
    }
    for (const char* id : {"63", "66", "167", "175", "190"}) EXPECT_TRUE(ids.contains(id)) << id;
    EXPECT_TRUE(QFileInfo(QStringLiteral(LV_PROGRAM_DIR "/help/htmlhelp2/index.html")).isFile());
}

TEST(SyntaxSection, StoredTextsAndDefaults) {
    lvtest::TempHome home;
    EXPECT_EQ(GlobalRoutines::GetSyntaxSetting("FontSize", "11"), "11");
    // A default comes back as it was given; its form is not checked on reading.
    EXPECT_EQ(GlobalRoutines::GetSyntaxSetting("Never", "not;a;format"), "not;a;format");
    GlobalRoutines::SaveSyntaxSetting("FontSize", "14");
    // A stored empty text counts as a value, so reading it gives "" and not the default "x".
    GlobalRoutines::SaveSyntaxSetting("Empty", "");
    // The key contains a slash and a backslash and must be found again under the same name, in
    // other letter case too. The space inside the value has to survive as well.
    GlobalRoutines::SaveSyntaxSetting("HTML/Tags\\Span", "0;-1;0; 255");
    EXPECT_EQ(GlobalRoutines::GetSyntaxSetting("fontsize", "11"), "14");
    EXPECT_EQ(GlobalRoutines::GetSyntaxSetting("Empty", "x"), "");
    EXPECT_EQ(GlobalRoutines::GetSyntaxSetting("html/tags\\span", ""), "0;-1;0; 255");
}

TEST(SyntaxSection, FormatsOfEditorObjects) {
    lvtest::TempHome home;
    auto span = std::make_shared<FakeSpan>();
    span->color = 255;
    span->bold = true;
    // The second field is bold, with -1 for true, and the last is the colour, where 255 is written
    // with a leading space. Italic and underline take the first and third fields.
    EXPECT_EQ(GlobalRoutines::GetObjectFormatting(span), "0;-1;0; 255");
    GlobalRoutines::StoreObjectFormatting(span, "TagSpan");
    EXPECT_EQ(GlobalRoutines::GetSyntaxSetting("TagSpan", ""), "0;-1;0; 255");

    // Both -1 and 1 are read as true. The setters must run in the order listed below, and the
    // colour -1 is passed on unchanged.
    GlobalRoutines::ApplyFormatting(span, "-1;0;1;-1");
    EXPECT_EQ(span->calls, QStringList({"TextBold", "TextColor", "TextItalic", "TextUnderline"}));
    EXPECT_TRUE(span->italic && span->underline && !span->bold);
    EXPECT_EQ(span->color, -1);

    // A bad format leaves the object as it was; no object fails with 91.
    span->calls.clear();
    try {
        GlobalRoutines::ApplyFormatting(span, "0;0;0");
        ADD_FAILURE() << "three fields";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 64006);
    }
    // No setter may have run, so the whole text has to be checked before the first value is
    // applied.
    EXPECT_TRUE(span->calls.isEmpty());
    std::shared_ptr<FakeSpan> none;
    try {
        GlobalRoutines::GetObjectFormatting(none);
        ADD_FAILURE() << "no object";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), platform::err::ObjectNotSet);
    }
}
