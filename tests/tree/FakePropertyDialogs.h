/*
 * Stands in for the user at the property dialogs: a call is noted, the row is looked up by id,
 * what the caller left in it may be recorded, and the scripted answer is written and returned.
 * Template, component and resource calls work on the caller's recordset, whereas script and
 * database calls fetch theirs from the global project. Answers must be set before the tree opens a
 * dialog; left alone, they all mean Cancel and the row stays unchanged. Records pile up or are
 * overwritten from call to call, as nothing resets them.
 */
#pragma once
// The property dialogs in tree tests: each served dialog records its call and answers as
// scripted; the template and resource dialogs can change the row as their OK would.
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ProjectObject.h"
#include "platform/engine/EngineProject.h"
#include "tree/IPropertyDialogs.h"

#include <QSet>
#include <QStringList>
#include <functional>

namespace lvtest {

class FakePropertyDialogs : public tree::IPropertyDialogs {
public:
    // Serves looks here, but the dialog methods do not. A test for scripts, components, databases
    // or folders adds their entry first.
    QSet<Entry> served{Entry::Template, Entry::Resource};
    // In call order, for example "template 5" or "resource 7 new".
    QStringList calls;
    // The template dialog's answer ("" = Cancel); before answering, edit may change the row.
    QString templateAnswer;
    // The resource dialog: true = cancelled.
    bool resourceCancelled = true;
    // Runs between Edit and Update, after the name has been written where there is one, so it
    // should just set fields. It is skipped on Cancel.
    std::function<void(dao::Recordset&)> edit;
    // What the dialog found in the row's lock fields, and the open transaction levels.
    QString lockSeen;
    // -1 means that neither the template nor the resource dialog has been called.
    int depthSeen = -1;

    bool Serves(Entry entry) const override { return served.contains(entry); }
    QString SetTemplateProperties(std::int32_t id, dao::Recordset& rs, bool) override {
        calls << QStringLiteral("template %1").arg(id);
        // The lock is read after the seek and before any write, so lockSeen is what the caller
        // stored before opening the dialog. The id must exist, as a failed seek is not checked
        // here.
        seek(rs, id);
        lockSeen = rs.Fields(QStringLiteral("UserProcessId")).Value().toString();
        depthSeen = MiscInterfaceFunctions::TransactionDepth;
        if (!templateAnswer.isEmpty()) write(rs, templateAnswer);
        return templateAnswer;
    }
    // The other dialogs: the answer each gives ("" = Cancel) after writing the name into the row.
    QString scriptAnswer, componentAnswer, databaseAnswer, folderAnswer, saveAsName;
    bool folderForced = false;
    QString folderPath;
    std::int32_t saveAsFolder = 0;
    // From the latest script, component or resource call.
    bool readOnlySeen = false;
    QString SetScriptProperties(std::int32_t id, bool bReadOnly) override {
        calls << QStringLiteral("script %1").arg(id);
        readOnlySeen = bReadOnly;
        // Scripts are rows of the Templates table, so they are looked up there.
        return answer(GlobalRoutines::objProject()->Templates(), id, scriptAnswer);
    }
    QString SetComponentProperties(std::int32_t id, dao::Recordset& rs, bool bReadOnly) override {
        calls << QStringLiteral("component %1").arg(id);
        readOnlySeen = bReadOnly;
        seek(rs, id);
        // A read-only call leaves the row as it was but still returns the scripted name.
        if (!componentAnswer.isEmpty() && !bReadOnly) write(rs, componentAnswer);
        return componentAnswer;
    }
    // The result is the other way round from the name dialogs: true is Cancel. No name is written,
    // so the row changes through edit alone, and OK without an edit changes nothing.
    bool SetResourceProperties(std::int32_t id, dao::Recordset& rs, bool bReadOnly, bool bNew) override {
        calls << QStringLiteral("resource %1%2").arg(id).arg(bNew ? " new" : "");
        readOnlySeen = bReadOnly;
        seek(rs, id);
        lockSeen = rs.Fields(QStringLiteral("UserProcessId")).Value().toString();
        depthSeen = MiscInterfaceFunctions::TransactionDepth;
        if (!resourceCancelled && edit) {
            rs.Edit();
            edit(rs);
            rs.Update();
        }
        return resourceCancelled;
    }
    QString SetDatabaseProperties(std::int32_t id, bool) override {
        calls << QStringLiteral("database %1").arg(id);
        return answer(GlobalRoutines::objProject()->Databases(), id, databaseAnswer);
    }
    // Both outputs are filled even when the answer is Cancel; no row is touched.
    QString SetFolderProperties(std::int32_t id, bool& forced, QString& path) override {
        calls << QStringLiteral("folder %1").arg(id);
        forced = folderForced;
        path = folderPath;
        return folderAnswer;
    }
    QString GetComponentName(std::int32_t& folder) override {
        calls << "save as component";
        folder = saveAsFolder;
        return saveAsName;
    }
    void SetMultipleTemplateProperties() override { calls << "multiple templates"; }
    void SetMultipleComponentProperties() override { calls << "multiple components"; }
    void SetMultipleResourceProperties() override { calls << "multiple resources"; }

private:
    // An unknown id writes nothing but still gives the scripted name back.
    QString answer(const std::shared_ptr<dao::Recordset>& rs, std::int32_t id, const QString& name) {
        seek(*rs, id);
        if (!name.isEmpty() && !rs->NoMatch()) write(*rs, name);
        return name;
    }
    // Seek searches the current index, so the index is chosen first. This moves the recordset
    // passed in, and the caller finds it on this row afterwards.
    static void seek(dao::Recordset& rs, std::int32_t id) {
        rs.setIndex(QStringLiteral("IndexId"));
        rs.Seek(QStringLiteral("="), {id});
    }
    // Needs a current row, so seek comes first.
    void write(dao::Recordset& rs, const QString& name) {
        rs.Edit();
        rs.Fields(QStringLiteral("Name")).setValue(name);
        if (edit) edit(rs);
        rs.Update();
    }
};

}  // namespace lvtest
