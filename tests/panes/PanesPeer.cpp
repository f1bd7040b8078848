// The other program run of the edit-lock tests: a second process on the same project file with
// its own session, taking objects into use, editing and saving them through the panes' logic
// without a window. Driven line by line from standard input; each command answers one line,
// "ok <value>" followed by the messages it showed, each after a tab:
//   open <key>          shows the object read-only (tId=, cId=, pId= and the id)
//   use <n>             takes the shown object into use for change n; value 1 or 0
//   type <text>         appends the text to the code in the pane
//   save | release | discard   keep open and save; save and release; release without saving
//   answer yes|no       the next question's answer
//   releaseall          File > Release All, answered Yes
//   settings            takes the project-settings lock; value 1 or 0
//   quit
#include "CollectingInteraction.h"
#include "MemoryPaneHost.h"
#include "mainwindow/ProjectSettingsLock.h"
#include "panes/ObjectInUse.h"
#include "panes/ObjectRelease.h"
#include "platform/dao/DBEngine.h"
#include "platform/engine/EngineProject.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"

#include <QApplication>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: lv_panes_peer <project> <session> <user>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto ui = std::make_shared<lvtest::CollectingInteraction>();
    platform::ui::installInteraction(ui);
    objApplicationSettings = std::make_shared<classApplicationSettings>();
    objApplicationSettings->sSessionId = QString::fromLocal8Bit(argv[2]);
    objApplicationSettings->sUsername = QString::fromLocal8Bit(argv[3]);
    GlobalRoutines::objProject() = std::make_shared<lvengine::EngineProject>();
    QString error;
    GlobalRoutines::objProject()->OpenProject(vellumkit::VellumFileName(QString::fromLocal8Bit(argv[1])), &error);
    if (!GlobalRoutines::objProject()->IsOpen()) {
        std::printf("error %s\n", error.toUtf8().constData());
        return 1;
    }
    lvtest::MemoryPaneHost host;
    panes::ObjectInUse inUse(host);
    panes::ObjectRelease release(inUse);
    std::printf("ready\n");
    std::fflush(stdout);
    std::string raw;
    while (std::getline(std::cin, raw)) {
        const QString line = QString::fromUtf8(raw.c_str());
        const QString command = line.section(QLatin1Char(' '), 0, 0);
        const QString rest = line.section(QLatin1Char(' '), 1);
        QString value = QStringLiteral("1");
        try {
            if (command == QLatin1String("quit")) break;
            if (command == QLatin1String("open")) {
                host.open(rest);
            } else if (command == QLatin1String("use")) {
                value = inUse.UseSelectedObject(rest.toInt()) ? QStringLiteral("1") : QStringLiteral("0");
            } else if (command == QLatin1String("type")) {
                host.code += rest;
            } else if (command == QLatin1String("save") || command == QLatin1String("release") ||
                       command == QLatin1String("discard")) {
                value = release.ReleaseCurrentObject(command == QLatin1String("save"), command != QLatin1String("discard"))
                            ? QStringLiteral("1")
                            : QStringLiteral("0");
            } else if (command == QLatin1String("answer")) {
                ui->answers.push_back(rest == QLatin1String("yes") ? platform::ui::Yes : platform::ui::No);
            } else if (command == QLatin1String("releaseall")) {
                ui->answers.push_front(platform::ui::Yes);
                release.FileReleaseAll();
            } else if (command == QLatin1String("settings")) {
                value = ProjectSettingsLock::UseSettings(*GlobalRoutines::objProject()) ? QStringLiteral("1")
                                                                                        : QStringLiteral("0");
            } else {
                value = QStringLiteral("unknown");
            }
        } catch (const std::exception& e) {
            value = QStringLiteral("exception ") + QString::fromUtf8(e.what());
        }
        const QString shown = ui->take();
        std::printf("ok %s%s%s\n", value.toUtf8().constData(), shown.isEmpty() ? "" : "\t", shown.toUtf8().constData());
        std::fflush(stdout);
    }
    GlobalRoutines::objProject()->CloseProject();
    return 0;
}
