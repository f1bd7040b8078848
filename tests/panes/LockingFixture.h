/*
 * Gives each test a project, a pane host in memory and the lock and release logic joined to it.
 * SetUp installs the collecting message boxes and clears the lock flags, and TearDown undoes both
 * before the project goes. Tests set fields of host, call inUse or release, and then compare host,
 * ui and the stored row.
 */
#pragma once
// A real project with the panes' logic over an in-memory pane, message boxes collected.
#include "CollectingInteraction.h"
#include "MemoryPaneHost.h"
#include "mainwindow/ProjectClosing.h"
#include "panes/ObjectInUse.h"
#include "panes/ObjectRelease.h"
#include "store/ProjectFixture.h"

#include <QDir>

namespace lvtest {

class LockingFixture : public ProjectFixture {
protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        previous = platform::ui::installInteraction(ui);
        bObjectInUse = false;
        sObjectInUseKey.clear();
    }
    void TearDown() override {
        platform::ui::installInteraction(previous);
        bObjectInUse = false;
        sObjectInUseKey.clear();
        ProjectFixture::TearDown();
    }

    QString projectFile() const { return GlobalRoutines::objProject()->ProjectFile().FullPath(); }
    int addTemplate(const QString& name, const QString& code) {
        return add(table("Templates"), {{"Name", name}, {"Code", code}, {"Type", 0}});
    }
    // A field of a row, read afresh from the file.
    QString stored(const QString& tableName, int id, const QString& field) {
        // A new snapshot is opened on each call, so the value is what was really saved and not
        // what an open cursor still holds.
        auto rs = GlobalRoutines::objProject()->Database()->OpenRecordset(
            QStringLiteral("select %1 from %2 where Id=%3;").arg(field, tableName).arg(id), dao::dbOpenSnapshot);
        const auto& f = rs->Fields(0);
        return f.Type() == dao::dbMemo ? GlobalRoutines::ReadMemoField(f) : f.AsText();
    }
    QStringList backups() const { return QDir(dir.path()).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name); }
    QString backupText(const QString& name) const { return QString::fromUtf8(bytesOf(dir.filePath(name))); }

    std::shared_ptr<CollectingInteraction> ui = std::make_shared<CollectingInteraction>();
    std::shared_ptr<platform::ui::IInteraction> previous;
    MemoryPaneHost host;
    // host, inUse and release are declared in this order because each is built from the one
    // before.
    panes::ObjectInUse inUse{host};
    panes::ObjectRelease release{inUse};
};

}  // namespace lvtest
