// Renders every registered window to <folder>/<name>.png on the current platform; a window
// that cannot be rendered or saved fails the run.
#include "screenshots/Screenshots.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <string>

namespace lvtest {

namespace {
std::map<std::string, ScreenshotFactory>& registry() {
    static std::map<std::string, ScreenshotFactory> r;
    return r;
}
}  // namespace

ScreenshotRegistration::ScreenshotRegistration(const char* name, ScreenshotFactory factory) {
    registry()[name] = std::move(factory);
}

}  // namespace lvtest

int main(int argc, char** argv) {
    // The output folder is made absolute before any window runs: a window's load may change
    // the current folder.
    const QString folder =
        QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots")).absolutePath();
    QTemporaryDir home;
    const QByteArray root = home.path().toUtf8();
    setenv("LUMIVARDE_HOME", root.constData(), 1);
    QApplication app(argc, argv);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", folder.toLocal8Bit().constData());
        return 1;
    }
    int failures = 0;
    for (auto& [name, factory] : lvtest::registry()) {
        std::unique_ptr<QWidget> w = factory();
        if (!w) {
            std::fprintf(stderr, "%s: no window\n", name.c_str());
            ++failures;
            continue;
        }
        w->show();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        const QString file = QDir(folder).filePath(QString::fromStdString(name) + QStringLiteral(".png"));
        if (w->grab().save(file)) {
            std::printf("%s\n", file.toLocal8Bit().constData());
        } else {
            std::fprintf(stderr, "%s: not saved\n", file.toLocal8Bit().constData());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
