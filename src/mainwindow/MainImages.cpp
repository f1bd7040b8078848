#include "mainwindow/MainImages.h"

#include "platform/commoncontrols/ImageList.h"
#include "platform/ui/Error.h"

#include <utility>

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
    for (const QString& key : Keys()) imlMain.AddFromFile(key, QStringLiteral(":/icons/%1.svg").arg(key));
}

void FillGoto(commoncontrols::ImageList& imlGoto) {
    initIconResources();
    imlGoto.setImageWidth(kSize);
    imlGoto.setImageHeight(kSize);
    const std::pair<const char*, const char*> pictures[] = {
        {"gototemplates", "templates"}, {"gotoscripts", "scripts"},   {"gotocomponents", "components"},
        {"gotoresources", "resources"}, {"gotodatabases", "databases"}, {"findintree", "find"},
        {"collapse", "collapse"}};
    for (const auto& [key, name] : pictures)
        imlGoto.AddFromFile(QString::fromLatin1(key), QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(name)));
}

}  // namespace mainwindow::MainImages
