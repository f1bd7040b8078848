// From a keystroke to the completion list in the main window's code editor with the shipped
// syntax: the tag start and a letter typed into txtCode through the whole path (the window's
// key preview, the code editor's key handlers, the control, its Change handler) until the list
// shows the narrowed tags. A 20,000-line template in a project of 10,000 templates and 2,000
// components, whose names all are keywords of the template language, against a 20-line
// template in HelloWorld. The ratio is printed at the end.
#include "codeeditor/SyntaxModule.h"
#include "editorcontrol/CCompletionList.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/IObjectPanes.h"
#include "mainwindow/StartupScreens.h"
#include "mainwindow/frmMain.h"
#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/system/Paths.h"
#include "store/ProjectObject.h"
#include "support/RatioReporter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kTemplates = 10000;
constexpr int kComponents = 2000;

QTemporaryDir& home() {
    static QTemporaryDir dir;
    return dir;
}

// The object shown is in use: the code editor takes typing.
struct InUsePanes : mainwindow::IObjectPanes {
    QStringList ServedKeys() const override { return {}; }
    bool ReleaseCurrentObject(bool, bool) override { return true; }
    void LockInput() override {}
    bool UseSelectedObject(int) override { return true; }
    bool ObjectInUse() const override { return true; }
    int ParameterCount() const override { return 0; }
    void EditCutParameter() override {}
    void CopyParameter() override {}
    void EditPasteParameter() override {}
    void EditDeleteParameter(const std::shared_ptr<dao::Recordset>&) override {}
    void EditParameterProperties(const std::shared_ptr<dao::Recordset>&) override {}
};

QString helloWorld() {
    const QString path = home().filePath(QStringLiteral("HelloWorld.lmd"));
    if (!QFile::exists(path)) {
        QFile::copy(QStringLiteral(LV_PROGRAM_DIR "/Samples/HelloWorld.lmd"), path);
        QFile(path).setPermissions(QFile(path).permissions() | QFileDevice::WriteOwner);
    }
    return path;
}

QString bigProject() {
    const QString path = home().filePath(QStringLiteral("Big.lmd"));
    if (QFile::exists(path)) return path;
    lvengine::EngineProject project;
    project.CreateProject(vellumkit::VellumFileName(path));
    auto& db = *project.Database();
    dao::Engine().BeginTrans();
    for (int i = 0; i < kTemplates; ++i)
        db.Execute("INSERT INTO Templates (Name, FolderId, Code, Type) VALUES (?, 0, '<p>page</p>', ?)",
                   dao::dbSQLPassThrough, {QStringLiteral("Page%1").arg(i, 5, 10, QLatin1Char('0')), i % 3 == 1 ? 1 : 0});
    for (int i = 0; i < kComponents; ++i)
        db.Execute("INSERT INTO Components (Name, FolderId, Code) VALUES (?, 0, '<b>part</b>')", dao::dbSQLPassThrough,
                   {QStringLiteral("Part%1").arg(i, 4, 10, QLatin1Char('0'))});
    dao::Engine().CommitTrans();
    project.CloseProject();
    return path;
}

// A template of so many lines of HTML and template code.
QString templateOf(int lines) {
    const QStringList block = {
        "<html><head><title>{{Print Value=\"%(Title)\"}}</title></head>",
        "<body bgcolor=\"#ffffff\"><table border=\"0\" width=\"100%\">",
        "{{ForEachRecord Database=\"Shop\" Table=\"Products\"}}",
        "  <tr><td align=\"left\">{{GetField Database=\"Shop\" Table=\"Products\" Field=\"Title\"}}</td></tr>",
        "{{EndForEach}}",
        "</table><p>Plain words of the page that are no keywords at all.</p></body></html>",
        "",
    };
    QStringList out;
    while (out.size() < lines) out << block;
    while (out.size() > lines) out.removeLast();
    return out.join(QStringLiteral("\r\n"));
}

// The main window on the project, its keyword sets holding the project's objects as the
// tree's build gives them, and txtCode holding the template with the focus.
struct Window {
    Window(const QString& project, int lines) {
        bStartupScreenShown = false;
        frmMain::setSubsystemInstaller([this](frmMain& main) {
            module = new codeeditor::SyntaxModule(&main, nullptr, &main.codeEditorHost());
            main.setSyntaxModule(module);
        });
        frmMain::setCommandLineForTests(project);
        window = new frmMain();
        window->show();
        QApplication::processEvents();
        if (!window || !window->isVisible()) return;
        window->setObjectPanes(&panes);
        module->ResetLumivardeKeysets();
        const auto templates = GlobalRoutines::objProject()->Templates();
        for (templates->MoveFirst(); !templates->Eof(); templates->MoveNext()) {
            const int type = templates->Fields("Type").Value().toInt();
            module->AddTemplateScript(templates->Fields("Name").Value().toString(), QString(), type != 1, type == 2,
                                      templates->Fields("Id").Value().toInt());
        }
        const auto components = GlobalRoutines::objProject()->Components();
        for (components->MoveFirst(); !components->Eof(); components->MoveNext())
            module->AddComponent(components->Fields("Name").Value().toString(), false, QString(), QString(),
                                 components->Fields("Id").Value().toInt());
        txtCode = window->txtCode;
        txtCode->setLocked(false);
        txtCode->setText(templateOf(lines));
        // At the start of the empty line in the middle.
        line = ((lines / 2) / 7) * 7 + 7;
        caret = txtCode->GetLinePosition(line);
        window->activateWindow();
        txtCode->setFocus();
        QApplication::processEvents();
    }
    ~Window() {
        if (window) {
            window->setObjectPanes(nullptr);
            window->close();
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmMain::setSubsystemInstaller(nullptr);
        GlobalRoutines::objProject().reset();
    }
    bool ready() const { return window && txtCode && QApplication::focusWidget() == txtCode; }

    QPointer<frmMain> window;
    codeeditor::SyntaxModule* module = nullptr;
    InUsePanes panes;
    quilltext::CQuilltextCtrl* txtCode = nullptr;
    int line = 0;
    int caret = 0;
};

void run(benchmark::State& state, const QString& project, int lines) {
    Window w(project, lines);
    if (!w.ready()) {
        state.SkipWithError("the window did not open on the project");
        return;
    }
    for (auto _ : state) {
        w.txtCode->setSelStart(w.caret);
        const auto start = std::chrono::steady_clock::now();
        QTest::keyClicks(w.txtCode, QStringLiteral("{{G"));
        const bool shown = w.txtCode->completionList().listVisible();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (!shown) {
            state.SkipWithError("the completion list did not open");
            break;
        }
        // Back to the template as it was: what was typed ends at the caret (the whole text is
        // not read back, since 20,000 lines of it would push the timed work out of the caches).
        const int typed = w.txtCode->SelStart() - w.caret;
        w.txtCode->setSelStart(w.caret);
        w.txtCode->setSelLength(typed);
        w.txtCode->setSelText(QString());
        if (w.txtCode->GetLinePosition(w.line + 1) - w.txtCode->GetLinePosition(w.line) != 2) {
            state.SkipWithError("the template did not go back to what it was");
            break;
        }
    }
}

void KeystrokeToCompletion_HelloWorld(benchmark::State& state) { run(state, helloWorld(), 20); }
void KeystrokeToCompletion_BigProject(benchmark::State& state) { run(state, bigProject(), 20000); }

BENCHMARK(KeystrokeToCompletion_HelloWorld)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(KeystrokeToCompletion_BigProject)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void summary(const lvbench::RunTimes& times) {
    const double small = times("KeystrokeToCompletion_HelloWorld/min_time:1.000/manual_time");
    const double big = times("KeystrokeToCompletion_BigProject/min_time:1.000/manual_time");
    if (small > 0 && big > 0)
        std::printf("keystroke to completion, 20,000 lines in 12,000 objects / 20 lines in HelloWorld = %.2f "
                    "(goal at most 1.5)\n",
                    big / small);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    platform::Paths::SetHomeForTests(home().path());
    platform::Paths::SetProgramFolderForTests(QStringLiteral(LV_PROGRAM_DIR));
    // No update check leaves the machine.
    QDir().mkpath(home().path() + QStringLiteral("/system"));
    QFile machine(platform::Paths::MachineConfigFile());
    if (machine.open(QIODevice::WriteOnly))
        machine.write("[SOFTWARE]\nLumivarde\\Lumivarde\\4.0\\UpdateServer=127.0.0.1\n");
    machine.close();
    benchmark::Initialize(&argc, argv);
    lvbench::RatioReporter reporter(summary);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
