// The program Lumivarde.
#include "platform/ui/Form.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::ui::FormMainWindow main;
    main.setWindowTitle(QStringLiteral("Lumivarde"));
    main.show();
    return app.exec();
}
