#include "mainwindow/MainImages.h"

#include "platform/commoncontrols/ImageList.h"
#include "platform/ui/Error.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

// The resource's initialiser must be named outside every namespace.
static void initIconResources() { Q_INIT_RESOURCE(icons); }

namespace mainwindow::MainImages {

const QStringList& Keys() {
    static const QStringList keys = {
        "componentexternal", "accessdatabase", "odbcdatabase", "table", "resource", "scriptbreakpoint", "script",
        "templatebreakpoint", "templateexternal", "template", "templateserverscriptexternal", "templateserverscript",
        "componentbreakpoint", "project", "executionpoint", "folder", "components", "templates", "databases",
        "resources", "scripts", "copy", "cut", "file", "globalidentifier", "links", "identifier", "paste",
        "properties", "breakpoint", "updateresource", "systemidentifier", "removeparameterbutton", "locked",
        "unlocked", "optionalparameter", "pause", "startwithoutdebug", "stop", "parameterbutton", "parameter",
        "remove", "forward", "back", "definition", "relationships", "debuginfo", "network", "searchinfo", "stepinto",
        "stepover", "files", "lumivardetag", "paramtoolbar", "launch", "zoom", "debugpane", "showinbrowser",
        "explore", "component", "query", "collapse", "wordwrap", "underline", "italic", "bold", "explode",
        "dbprevious", "dblast", "dbnew", "dbnext", "dbfirst", "outdent", "indent", "resourceexternal",
        "resourcelinked", "resourceexternallinked", "open", "syntax", "publishagain", "find", "findagain",
        "startshow", "refresh", "deletedtemplates", "deleteddatabases", "deletedresources", "deletedscripts",
        "deletedcomponents",
    };
    return keys;
}

void Fill(commoncontrols::ImageList& imlMain) {
    initIconResources();
    imlMain.setImageWidth(kSize);
    imlMain.setImageHeight(kSize);
    for (const QString& key : Keys()) {
        QSvgRenderer svg(QStringLiteral(":/icons/%1.svg").arg(key));
        if (!svg.isValid())
            throw platform::Error(platform::err::FileNotFound, QStringLiteral("MainImages.Fill"),
                                  QStringLiteral("The picture \"%1\" is missing.").arg(key));
        QPixmap picture(kSize, kSize);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        svg.render(&painter);
        painter.end();
        imlMain.Add(key, picture);
    }
}

}  // namespace mainwindow::MainImages
