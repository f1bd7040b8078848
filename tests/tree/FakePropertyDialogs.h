#pragma once
// The property dialogs in tree tests: each served dialog records its call and answers as
// scripted; the template and resource dialogs can change the row as their OK would.
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "store/MiscInterfaceFunctions.h"
#include "tree/IPropertyDialogs.h"

#include <QSet>
#include <QStringList>
#include <functional>

namespace lvtest {

class FakePropertyDialogs : public tree::IPropertyDialogs {
public:
    QSet<Entry> served{Entry::Template, Entry::Resource};
    QStringList calls;
    // The template dialog's answer ("" = Cancel); before answering, edit may change the row.
    QString templateAnswer;
    // The resource dialog: true = cancelled.
    bool resourceCancelled = true;
    std::function<void(dao::Recordset&)> edit;
    // What the dialog found in the row's lock fields, and the open transaction levels.
    QString lockSeen;
    int depthSeen = -1;

    bool Serves(Entry entry) const override { return served.contains(entry); }
    QString SetTemplateProperties(std::int32_t id, dao::Recordset& rs, bool) override {
        calls << QStringLiteral("template %1").arg(id);
        seek(rs, id);
        lockSeen = rs.Fields(QStringLiteral("UserProcessId")).Value().toString();
        depthSeen = MiscInterfaceFunctions::TransactionDepth;
        if (!templateAnswer.isEmpty()) write(rs, templateAnswer);
        return templateAnswer;
    }
    QString SetScriptProperties(std::int32_t, bool) override { return {}; }
    QString SetComponentProperties(std::int32_t, dao::Recordset&, bool) override { return {}; }
    bool SetResourceProperties(std::int32_t id, dao::Recordset& rs, bool, bool bNew) override {
        calls << QStringLiteral("resource %1%2").arg(id).arg(bNew ? " new" : "");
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
    QString SetDatabaseProperties(std::int32_t, bool) override { return {}; }
    QString SetFolderProperties(std::int32_t, bool&, QString&) override { return {}; }
    QString GetComponentName(std::int32_t&) override { return {}; }
    void SetMultipleTemplateProperties() override {}
    void SetMultipleComponentProperties() override {}
    void SetMultipleResourceProperties() override {}

private:
    static void seek(dao::Recordset& rs, std::int32_t id) {
        rs.setIndex(QStringLiteral("IndexId"));
        rs.Seek(QStringLiteral("="), {id});
    }
    void write(dao::Recordset& rs, const QString& name) {
        rs.Edit();
        rs.Fields(QStringLiteral("Name")).setValue(name);
        if (edit) edit(rs);
        rs.Update();
    }
};

}  // namespace lvtest
