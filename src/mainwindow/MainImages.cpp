/*
 * Loads the program's SVG icons from the Qt resource tree under ":/icons" and hands them out in
 * two forms. Image lists are filled by key in a fixed order, and two drag pictures are painted
 * into pixmaps that become properties of an object. Each filling function registers the resource
 * before it asks for a path. The image lists also get their picture size before the first picture
 * is added.
 */
#include "mainwindow/MainImages.h"

#include "platform/commoncontrols/ImageList.h"
#include "platform/ui/Error.h"

#include <QObject>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <QVariant>
#include <utility>

// The resource's initialiser must be named outside every namespace.
static void initIconResources() { Q_INIT_RESOURCE(icons); }

namespace mainwindow::MainImages {

const QStringList& Keys() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The order here is the order in which the pictures are added. MenuImages names
    // its pictures by these keys, so a renamed key must change there too.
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

namespace {

void fillWith(commoncontrols::ImageList& list, const QStringList& keys) {
    // The icons must be registered before a ":/icons" path is opened; otherwise the lookup may
    // find nothing when the resource is linked from a static library.
    initIconResources();
    list.setImageWidth(kSize);
    list.setImageHeight(kSize);
    // The key is also the file name: "table" loads ":/icons/table.svg". A new key therefore needs
    // an SVG of the same name.
    for (const QString& key : keys) list.AddFromFile(key, QStringLiteral(":/icons/%1.svg").arg(key));
}

}  // namespace

void Fill(commoncontrols::ImageList& imlMain) { fillWith(imlMain, Keys()); }

void FillGoto(commoncontrols::ImageList& imlGoto) {
    initIconResources();
    imlGoto.setImageWidth(kSize);
    imlGoto.setImageHeight(kSize);
    // Here key and file name can differ, so they come in pairs: "findintree" is drawn from
    // ":/icons/find.svg".
    const std::pair<const char*, const char*> pictures[] = {
        {"gototemplates", "templates"}, {"gotoscripts", "scripts"},   {"gotocomponents", "components"},
        {"gotoresources", "resources"}, {"gotodatabases", "databases"}, {"findintree", "find"},
        {"collapse", "collapse"},       {"comment", "comment"}};
    for (const auto& [key, name] : pictures)
        imlGoto.AddFromFile(QString::fromLatin1(key), QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(name)));
}

const QStringList& EditorKeys() {
    // Some keys, such as "script", occur in Keys() as well and then load the same SVG file.
    static const QStringList keys = {
        "lasso", "lumivarde", "html", "attribute", "attributeoptional", "xml", "accessdatabase",
        "component", "odbcdatabase", "parameteroptional", "parameter", "resource", "script", "template",
        "systemidentifier", "profileidentifier", "serverscript", "resourcelinked", "componentexternal", "lt",
    };
    return keys;
}

void FillEditor(commoncontrols::ImageList& imlRE) { fillWith(imlRE, EditorKeys()); }

void FillDragPictures(QObject& labDragDrop) {
    initIconResources();
    for (const auto& [property, file] : {std::pair{"MouseIcon", "dropallowed"}, std::pair{"DragIcon", "dropnotallowed"}}) {
        QSvgRenderer svg(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(file)));
        QPixmap picture(32, 32);
        // A new pixmap has undefined content, so it is cleared first. This also makes the result a
        // blank picture when the SVG cannot be read.
        picture.fill(Qt::transparent);
        if (svg.isValid()) {
            // The painter lives only in this block, so painting has ended before the pixmap is
            // passed on.
            QPainter painter(&picture);
            svg.render(&painter);
        }
        // Set even for an invalid SVG, so both properties exist after the call.
        labDragDrop.setProperty(property, picture);
    }
}

}  // namespace mainwindow::MainImages
