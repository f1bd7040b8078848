/*
 * Translates between the project's stored key texts and grid rows. Filling reads each stored text,
 * looks its object up through ShownText and keeps the pair only when a name was found. Storing
 * writes all ten texts back, so a row that was dropped on filling clears its key in the project.
 */
#include "publishing/HotKeyTable.h"

#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "store/EditLocks.h"

namespace publishing::HotKeyTable {

// The tenth row is the 0 key: 10 % 10 is 0, while rows 1 to 9 keep their number.
QString KeyCaption(int row, bool macros) {
    return (macros ? QStringLiteral("Shift-Ctrl-") : QStringLiteral("Ctrl-")) + QString::number(row % 10);
}

// A stored text is a four-character prefix and a number: "mapt12" splits into "mapt" and 12. The
// prefix picks the recordset to search; macro keys accept components only.
QString ShownText(lvengine::EngineProject& project, const QString& stored, bool macros) {
    const QString prefix = stored.left(4);
    bool ok = false;
    const int id = stored.mid(4).toInt(&ok);
    if (!ok) return {};  // no number after the prefix: this row only stays empty
    std::shared_ptr<dao::Recordset> cursor;
    QString shownPrefix;
    if (macros) {
        if (prefix != QLatin1String("cId=")) return {};
        cursor = project.ComponentsScan();
    } else if (prefix == QLatin1String("mapt")) {
        cursor = project.TemplateFoldersLookup();
        shownPrefix = QStringLiteral("Template folder: ");
    } else if (prefix == QLatin1String("mapm")) {
        cursor = project.MakeFoldersLookup();
        shownPrefix = QStringLiteral("Publication script folder: ");
    } else if (prefix == QLatin1String("tId=")) {
        cursor = project.TemplatesScan();
    } else {
        return {};
    }
    const QString name = MiscInterfaceFunctions::GetObjectName(id, *cursor);
    return name.isEmpty() ? QString() : shownPrefix + name;
}

namespace {

Rows fill(lvengine::EngineProject& project, bool macros) {
    Rows rows;
    // Keys count from 1 in the project and from 0 in the array, so key 1 lands in rows[0].
    for (int i = 1; i <= 10; ++i) {
        const QString stored = macros ? project.Macro(i) : project.HotKey(i);
        const QString shown = stored.isEmpty() ? QString() : ShownText(project, stored, macros);
        if (!shown.isEmpty()) rows[i - 1] = {shown, stored};
    }
    return rows;
}

}  // namespace

Rows FillHotKeys(lvengine::EngineProject& project) { return fill(project, false); }
Rows FillMacroHotKeys(lvengine::EngineProject& project) { return fill(project, true); }

void StoreHotKeys(lvengine::EngineProject& project, const Rows& rows) {
    for (int i = 1; i <= 10; ++i) project.setHotKey(i, rows[i - 1].stored);
}

void StoreMacros(lvengine::EngineProject& project, const Rows& rows) {
    for (int i = 1; i <= 10; ++i) project.setMacro(i, rows[i - 1].stored);
}

}  // namespace publishing::HotKeyTable
