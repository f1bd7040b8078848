/*
 * Sorts the keys of tree nodes into eight id lists by their prefix and checks the folders above a
 * node. AddKey cuts the prefix off and hands the rest to append, which builds the joined lists
 * that IsEmpty looks at. CheckParentFolders uses the same section names as AddKey to know where
 * the folders end.
 */
#include "projectwizards/ImportSelection.h"

#include "platform/commoncontrols/TreeView.h"

#include <QStringList>

namespace projectwizards {

namespace {

bool isSectionOrRoot(const QString& key) {
    static const QStringList keys{QStringLiteral("templates"), QStringLiteral("components"), QStringLiteral("make"),
                                  QStringLiteral("resources"), QStringLiteral("databases"), QStringLiteral("project")};
    return keys.contains(key);
}

// The separator goes only between ids: "7" and then "12" give 7, the zero character, 12. An id
// filed twice stands in the list twice.
void append(QString& list, const QString& id) {
    if (!list.isEmpty()) list += QChar(0);
    list += id;
}

}  // namespace

void classImportSelection::AddKey(const QString& sKey) {
    if (isSectionOrRoot(sKey) || sKey.startsWith(QLatin1String("tbId="))) return;
    if (!sKey.startsWith(QLatin1String("map"))) {
        if (sKey.startsWith(QLatin1String("dbId=")))
            append(sDatabases, sKey.mid(5));
        else if (sKey.startsWith(QLatin1String("cId=")))
            append(sComponents, sKey.mid(4));
        else if (sKey.startsWith(QLatin1String("tId=")))
            append(sTemplates, sKey.mid(4));
        else if (sKey.startsWith(QLatin1String("pId=")))
            append(sResources, sKey.mid(4));
        return;
    }
    // The fourth letter chooses the folder list and the rest is the id: "mapt15" puts "15" in
    // sTemplateFolders. Another letter there adds nothing.
    const QString kind = sKey.left(4);
    const QString id = sKey.mid(4);
    if (kind == QLatin1String("mapt"))
        append(sTemplateFolders, id);
    else if (kind == QLatin1String("mapm"))
        append(sScriptFolders, id);
    else if (kind == QLatin1String("mapc"))
        append(sComponentFolders, id);
    else if (kind == QLatin1String("mapp"))
        append(sResourceFolders, id);
}

bool classImportSelection::IsEmpty() const {
    return sTemplates.isEmpty() && sComponents.isEmpty() && sResources.isEmpty() && sDatabases.isEmpty() &&
           sTemplateFolders.isEmpty() && sScriptFolders.isEmpty() && sComponentFolders.isEmpty() &&
           sResourceFolders.isEmpty();
}

// A null node or one without a parent ends the loop before anything is checked.
void CheckParentFolders(commoncontrols::Node* node) {
    for (commoncontrols::Node* parent = node ? node->Parent() : nullptr; parent; parent = parent->Parent()) {
        if (isSectionOrRoot(parent->Key())) return;
        parent->setChecked(true);
    }
}

}  // namespace projectwizards
