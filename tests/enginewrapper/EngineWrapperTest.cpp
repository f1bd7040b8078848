// The engine wrapper as a class and as a control, and its harness window: failures, the
// event order of normal, cancelled and failed runs, parameters and the text log.
#include "enginewrapper/classEngineWrapper.h"
#include "enginewrapper/frmTest.h"
#include "enginewrapper/ucEngineWrapper.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/system/Paths.h"
#include "platform/ui/Error.h"
#include "support/ScriptedInteraction.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace enginewrapper;

namespace {

// LV_PROGRAM_DIR has to be a string literal, because it is joined to the file name at compile
// time.
const QString kShipped = QStringLiteral(LV_PROGRAM_DIR "/WrapperTest.lmd");

// Keeps the wrapper's signals as text in order of arrival, so that a test can compare a whole run
// with one list. The lambdas capture this and are connected without a context object, so a
// Recorded must stay in place as long as the wrapper can emit.
struct Recorded {
    QStringList events;
    void listen(classEngineWrapper& w) {
        QObject::connect(&w, &classEngineWrapper::ProjectInitialized, [this] { events << "ProjectInitialized"; });
        QObject::connect(&w, &classEngineWrapper::PublicationStarted, [this] { events << "PublicationStarted"; });
        QObject::connect(&w, &classEngineWrapper::PublicationFinished, [this] { events << "PublicationFinished"; });
        QObject::connect(&w, &classEngineWrapper::PublicationCancelled, [this] { events << "PublicationCancelled"; });
        // The signal hands over a pointer; its text is copied into the list at once, so the record
        // does not depend on how long that string lives.
        QObject::connect(&w, &classEngineWrapper::TemplatePublished, [this](QString* n) { events << "TemplatePublished " + *n; });
        QObject::connect(&w, &classEngineWrapper::FilePublished, [this](QString* f) { events << "FilePublished " + *f; });
        QObject::connect(&w, &classEngineWrapper::URLPublished, [this](QString* u) { events << "URLPublished " + *u; });
        QObject::connect(&w, &classEngineWrapper::Message, [this](std::shared_ptr<classMessage> m) { events << "Message " + m->Message(); });
    }
};

struct WrapperFixture : ::testing::Test {
    // Must stay the first member: project and log are initialised from it, and members are built
    // in the order of declaration.
    QTemporaryDir dir;
    QString project = dir.filePath("WrapperTest.lmd");
    QString log = dir.filePath("publish.log");
    void SetUp() override { ASSERT_TRUE(QFile::copy(kShipped, project)); }
    // A log that cannot be opened gives an empty list, the same as an empty log. Empty lines are
    // dropped, so the line break at the end adds no entry.
    QStringList logLines() const {
        QFile f(log);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromLocal8Bit(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    }
};

// Answers the number of the platform error that the call throws, or -1 when it throws nothing, so
// a call that wrongly succeeds cannot match an expected number. Other exceptions pass through and
// fail the test.
int errorOf(const std::function<void()>& call, QString* text = nullptr) {
    try {
        call();
    } catch (const platform::Error& e) {
        if (text) *text = e.description();
        return e.number();
    }
    return -1;
}

}  // namespace

TEST_F(WrapperFixture, FailuresCarryTheirNumbersAndNeverZero) {
    classEngineWrapper w;
    EXPECT_FALSE(w.EngineIsRunning());
    QString text;
    EXPECT_EQ(errorOf([&] { w.StartPublication("NoParams"); }, &text), ewErrEngineNotInitialized);
    EXPECT_EQ(text, "Engine is not initialized");
    EXPECT_EQ(errorOf([&] { w.StopPublication(); }), ewErrEngineNotInitialized);
    EXPECT_EQ(errorOf([&] { w.Init(dir.filePath("missing.lmd")); }, &text), FileDoesNotExistNumber);
    EXPECT_EQ(text, "File does not exist");
    EXPECT_FALSE(w.Initialized());
    Recorded r;
    // Listening starts after the failed Init, so the list checked below holds only what came from
    // the successful one.
    r.listen(w);
    w.Init(project);
    EXPECT_TRUE(w.Initialized());
    // With a project loaded but nothing running, a stop neither throws nor raises an event.
    w.StopPublication();
    EXPECT_EQ(errorOf([&] { w.StartPublication("Nothing", "JustAProfile"); }, &text), ewErrTemplateNotFound);
    EXPECT_EQ(text, "Template cannot be found, or the name is invalid");
    // The unknown template was refused before the run began: there is no PublicationStarted in the
    // list.
    EXPECT_EQ(r.events, QStringList{"ProjectInitialized"});
    w.AddParam("Param1", "a");
    // Parameter names differ in letter case only, and AddParam accepts the second one. The clash
    // comes out as error 457 when StartPublication runs, by which time PublicationStarted has
    // already been sent.
    w.AddParam("PARAM1", "b");
    EXPECT_EQ(errorOf([&] { w.StartPublication("Params", "JustAProfile"); }), 457);
    EXPECT_EQ(r.events.last(), "PublicationStarted");
    EXPECT_EQ(errorOf([&] { w.StartPublication("NoParams", "NoSuchProfile"); }), 63016);
}

TEST_F(WrapperFixture, ARunRelaysTheEngineAndLogsWhatItRelays) {
    {
        // Leaves a line from an earlier session in the log. The full comparison at the end of the
        // test has no place for it, so it shows that the wrapper starts the log afresh.
        QFile old(log);
        old.open(QIODevice::WriteOnly);
        old.write("old line\r\n");
    }
    classEngineWrapper w;
    Recorded r;
    r.listen(w);
    // The log is set up before Init, or its first line, "Project initialized", would be missing.
    w.setLogFile(log);
    w.setLoggingActive(true);
    w.Init(project);
    w.ResetParams();
    w.AddParam("Param1", "Hi");
    w.AddParam("Param2", "There");
    w.StartPublication("Params", "JustAProfile");
    // The values of both parameters are part of the file name: Hi and There give
    // Params_Hi_There.htm.
    const QString file = "/tmp/lvwrappertest/Params_Hi_There.htm";
    // The order counts: a page is reported first as a file, then as a URL, and its template is
    // reported after both.
    EXPECT_EQ(r.events, (QStringList{"ProjectInitialized", "PublicationStarted", "FilePublished " + file,
                                     "URLPublished http://localhost/wrappertest/Params_Hi_There.htm", "TemplatePublished Params",
                                     "PublicationFinished"}));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_TRUE(out.readAll().contains("Param1 is Hi, Param2 is There."));
    // The file and URL events are relayed but leave no line in the log.
    EXPECT_EQ(logLines(), (QStringList{"Project initialized", "Publication Started", "Template published: Params", "Publication finished"}));
}

TEST_F(WrapperFixture, AStopFromAHandlerCancelsAndTheNextRunFinishes) {
    classEngineWrapper w;
    Recorded r;
    r.listen(w);
    w.setLogFile(log);
    w.setLoggingActive(true);
    w.Init(project);
    bool stop = true;
    // Runs inside StartPublication, while the engine is busy, so both Init and a second start must
    // be refused here, each with its own number.
    QObject::connect(&w, &classEngineWrapper::TemplatePublished, [&](QString*) {
        EXPECT_TRUE(w.EngineIsRunning());
        EXPECT_EQ(errorOf([&] { w.Init(project); }), ewErrEngineIsRunning);
        EXPECT_EQ(errorOf([&] { w.StartPublication("NoParams", "JustAProfile"); }), ewErrEngineIsAlreadyRunning);
        // The exchange lets only the first call stop the run. The handler stays connected, so
        // without it the second run would be cancelled too.
        if (std::exchange(stop, false)) w.StopPublication();
    });
    w.StartPublication("NoParams", "JustAProfile");
    EXPECT_EQ(r.events.last(), "PublicationCancelled");
    EXPECT_FALSE(r.events.contains("PublicationFinished"));
    EXPECT_TRUE(logLines().contains("Publication cancelled"));
    // Emptied so that the last event checked below can only come from the second run.
    r.events.clear();
    w.StartPublication("NoParams", "JustAProfile");
    EXPECT_EQ(r.events.last(), "PublicationFinished");
}

TEST_F(WrapperFixture, TheControlIsCalledByMemberName) {
    ucEngineWrapper control;
    QStringList events;
    QObject::connect(&control, &ucEngineWrapper::TemplatePublished, [&](const QString& n) { events << n; });
    QObject::connect(&control, &ucEngineWrapper::PublicationFinished, [&] { events << "finished"; });
    // The arguments travel in a vector that is refilled for each call; for a Put it holds the new
    // value.
    std::vector<automation::Variant> args{log};
    control.invoke(ucEngineWrapper::DispIdOfName("logfile"), automation::Invoke::Put, args);
    args = {project};
    control.invoke(ucEngineWrapper::DispIdOfName("Init"), automation::Invoke::Method, args);
    args = {QString("NoParams"), QString("JustAProfile")};
    control.invoke(ucEngineWrapper::DispIdOfName("StartPublication"), automation::Invoke::Method, args);
    // Both events have arrived by the time invoke returns, so the test needs no event loop of its
    // own.
    EXPECT_EQ(events, (QStringList{"NoParams", "finished"}));
    args = {};
    EXPECT_FALSE(automation::toBool(control.invoke(ucEngineWrapper::DispIdOfName("EngineIsRunning"), automation::Invoke::Get, args)));
    // A name the control does not offer gives id 0 and no exception.
    EXPECT_EQ(ucEngineWrapper::DispIdOfName("GetCollection"), 0);
}

TEST_F(WrapperFixture, TheHarnessPublishesThroughEitherBuild) {
    // An installed program folder cannot be written: the harness writes nothing into it.
    lvtest::TempHome home;
    const QString program = home.useProgramFolder();
    ASSERT_TRUE(QFile::copy(kShipped, program + "/WrapperTest.lmd"));
    // The write permission goes only after the project has been copied in. From here on, creating
    // a file in the folder fails for an ordinary user.
    QFile(program).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    frmTest form;
    form.ensureLoaded();
    form.show();
    {
        // The message has to be announced before the click that raises it. The block ends this
        // interaction before the clicks that should raise no box.
        lvtest::ScopedInteraction ui;
        ui->expectMessage("2 Engine is not initialized");
        form.butStart.click();
    }
    // The first round runs with the choices the form starts with and publishes NoParams. The
    // second picks the other template and the other build and publishes Params, hence the count of
    // two finished runs below.
    form.butInit.click();
    form.butStart.click();
    form.optTemplate[1]->setChecked(true);
    form.optocx.setChecked(true);
    form.butInit.click();
    form.butStart.click();
    form.butStop.click();
    const QString text = form.rtxtMessages->Text();
    for (const char* line : {"Project initialized", "Publication started", "This file was published: /tmp/lvwrappertest/NoParams.htm",
                             "This URL was published: http://localhost/wrappertest/NoParams.htm", "Template published: NoParams",
                             "Template published: Params", "Publication finished"})
        EXPECT_TRUE(text.contains(line)) << line << "\n" << text.toStdString();
    EXPECT_EQ(text.count("Publication finished"), 2);
    EXPECT_TRUE(QFile::exists(platform::Paths::UserStateFolder() + "/publish.log"));
    EXPECT_TRUE(QFile::exists(platform::Paths::UserDataFolder() + "/WrapperTest.lmd"));
    // The project put there by the test is still the only file; the log and the working copy of
    // the project were found in the user's own folders above.
    EXPECT_EQ(QDir(program).entryList(QDir::Files | QDir::Hidden), QStringList{"WrapperTest.lmd"});
    // Gives the write permission back so that the temporary folder can be deleted.
    QFile(program).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}
