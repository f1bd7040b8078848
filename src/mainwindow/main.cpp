// The program Lumivarde: the start-up window opens first and brings up the main window.
#include "mainwindow/frmStartUp.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumivarde"));
    if (!frmStartUp::Start()) return 1;
    return app.exec();
}
