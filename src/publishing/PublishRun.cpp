/*
 * Works out from the project's tables which items a publication covers and whether their
 * parameters need values. Lists travel as one string with a null character between the entries,
 * both for item ids and for parameter definitions, and Items is the way back to single fields. The
 * table cursors come from the project and are moved by these calls, so no caller may rely on their
 * position.
 */
#include "publishing/PublishRun.h"

#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/ParameterDefinition.h"
#include "platform/ui/Interaction.h"
#include "tree/RowFields.h"
#include "publishing/Title.h"
#include "store/MemoFields.h"

#include <QSet>
#include <QStringList>
#include <functional>

namespace publishing {

namespace {

const QChar kSep(0);

// Skipping empty parts keeps the separators exact: an empty sub-folder between "7" and "12" gives
// two fields, not three.
void appendList(QString& list, const QString& more) {
    if (more.isEmpty()) return;
    if (!list.isEmpty()) list += kSep;
    list += more;
}

// Every row from the first; an empty table has none.
void walk(dao::Recordset& rs, const std::function<void(dao::Recordset&)>& row) {
    if (rs.RecordCount() == 0) return;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) row(rs);
}

// Folder 4 with items 7 and 9 and a sub-folder 6 holding 12 gives the fields 7, 9, 12. The visited
// set is shared by the whole descent.
QString folderList(lvengine::EngineProject& project, int folderId, bool scripts, QSet<int>& visited) {
    if (visited.contains(folderId)) return {};
    visited.insert(folderId);
    QString result;
    walk(*project.TemplatesScan(), [&](dao::Recordset& rows) {
        const bool script = rows.Fields("Type").Value().toInt() == 1;
        if (script == scripts && rows.Fields("FolderId").Value().toInt() == folderId)
            appendList(result, rows.Fields("Id").Value().toString());
    });
    // The sub-folders are read into a list before descending: the walks below use the
    // same cursors.
    QList<int> children;
    walk(*(scripts ? project.MakeFolders() : project.TemplateFolders()), [&](dao::Recordset& folders) {
        if (folders.Fields("FolderId").Value().toInt() == folderId) children << folders.Fields("Id").Value().toInt();
    });
    for (int child : children) appendList(result, folderList(project, child, scripts, visited));
    return result;
}

}  // namespace

QStringList PublishRun::Items(const QString& list) {
    // Splitting an empty string would give one empty field, which a caller would turn into item id
    // 0.
    return list.isEmpty() ? QStringList() : list.split(kSep);
}

QString PublishRun::GetPublishListFromFolder(lvengine::EngineProject& project, const QString& sFolder) {
    try {
        // The first four characters are the kind and the rest the id, so "mapm12" is script folder
        // 12. A prefix other than "mapm" is read as a template folder.
        const int folderId = sFolder.mid(4).toInt();
        const bool scripts = sFolder.startsWith(QStringLiteral("mapm"));
        QSet<int> visited;
        return folderList(project, folderId, scripts, visited);
    } catch (...) {
        return {};
    }
}

bool PublishRun::AllParamsAreOptional(const QString& sList, std::shared_ptr<lvengine::ParameterDictionary>& dicParams) {
    dicParams = std::make_shared<lvengine::ParameterDictionary>();
    for (const QString& entry : sList.split(kSep)) {
        lvengine::ParameterDefinition def;
        def.SetDump(entry);
        if (def.Optional() != 1) {
            dicParams.reset();
            return false;
        }
        const QString key = def.Name().toLower();
        // Names differing only in case share a key, so of "Id" and "ID" the first definition's
        // default stays.
        if (!dicParams->Exists(key))
            dicParams->Add(key, std::make_shared<lvengine::EngineParameter>(def.Name(), def.DefaultValue()));
    }
    return true;
}

bool PublishRun::RequiresParameters(lvengine::EngineProject& project, int lId, bool bPrompt, QString& sParamList,
                                    bool bCheckForAll, std::shared_ptr<lvengine::ParameterDictionary>& dicParams) {
    const auto rs = project.TemplatesLookup();
    tree::SeekId(*rs, lId);
    if (rs->NoMatch()) {
        sParamList.clear();
        return false;
    }
    const QString text = GlobalRoutines::ReadMemoField(rs->Fields("Parameters"));
    // sParamList is not touched on this way out, so callers pass in an empty string to tell "no
    // parameters" from a filled list.
    if (text.isEmpty()) return false;
    sParamList = text;
    // Here the answer is False although sParamList is filled; runItems reads that pair as the sign
    // to hand dicParams to the engine.
    if (bCheckForAll && AllParamsAreOptional(sParamList, dicParams)) return false;
    if (!bPrompt) return true;
    const bool script = rs->Fields("Type").Value().toInt() == 1;
    platform::ui::MsgBox((script ? QStringLiteral("The publication script ") : QStringLiteral("The template ")) +
                             rs->Fields("Name").Value().toString() +
                             QStringLiteral(" requires parameters. Use another publication script to publish this "
                                            "publication script and provide the values for the parameters."),
                         platform::ui::mb::Information, kTitle);
    return true;
}

}  // namespace publishing
