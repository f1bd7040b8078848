// A window with the editor control, for trying it by hand: the file named on the command
// line (else a sample page) coloured as HTML with script and template tags.
#include "HtmlDemo.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString text = lvtest::htmlDemoPage();
    if (argc > 1) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning("cannot read %s", argv[1]);
            return 1;
        }
        text = QString::fromUtf8(file.readAll());
    }
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quilltext"));
    window.setCentralWidget(lvtest::makeHtmlDemo(text).release());
    window.resize(800, 600);
    window.show();
    return app.exec();
}
