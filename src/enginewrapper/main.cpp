// The engine wrapper's harness program: one window; the program ends when it closes.
#include "enginewrapper/frmTest.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    enginewrapper::frmTest window;
    window.ensureLoaded();
    window.show();
    return app.exec();
}
