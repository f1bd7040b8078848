#pragma once
// Stand-ins for the subsystems the main window hosts: each records the calls it gets, in
// one shared log, and answers as the test sets it up.
#include "mainwindow/IObjectPanes.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/IPublishing.h"
#include "mainwindow/IReferenceUpdates.h"
#include "mainwindow/ISearchReplace.h"
#include "mainwindow/ISyntaxModule.h"
#include "mainwindow/ITableView.h"
#include "platform/dao/Recordset.h"
#include "tree/classLumivardeClipboard.h"

#include <QStringList>
#include <functional>

namespace lvtest {

// The table a parameter call was given: "Templates", "Components" or "".
inline QString tableName(const std::shared_ptr<dao::Recordset>& t) { return t ? t->Name() : QString(); }

struct FakeTree : mainwindow::IProjectTree {
    QStringList& log;
    QString selected = QStringLiteral("templates");
    int subSpace = -3;
    QStringList nodes;
    QList<int> fillIds{7};  // what FillClipboard puts in
    bool deleted = true;
    explicit FakeTree(QStringList& l) : log(l) {}

    bool InitTreeProject(bool gauge, std::int32_t&, bool syntax) override {
        log << QStringLiteral("InitTreeProject %1 %2").arg(gauge).arg(syntax);
        return true;
    }
    void SaveTreeState() override { log << "SaveTreeState"; }
    bool NodeExists(const QString& key) const override { return nodes.contains(key); }
    void ClickSelectedNode(const QString& key, bool focus, bool sel) override {
        log << QStringLiteral("ClickSelectedNode '%1' %2 %3").arg(key).arg(focus).arg(sel);
    }
    QString SelectedKey() const override { return selected; }
    void EnsureSelectedVisible() override {}
    int SubSpace() const override { return subSpace; }
    void FillClipboard(bool fromList, tree::classLumivardeClipboard& clip) override {
        log << QStringLiteral("FillClipboard %1").arg(fromList ? "list" : "tree");
        clip.Reset();
        for (int id : fillIds) clip.AddItem(id);
    }
    void ProcessPasteTemplate(const tree::classLumivardeClipboard& clip, std::int32_t folder, bool copy,
                              bool scripts) override {
        log << QStringLiteral("ProcessPasteTemplate %1 folder %2 copy %3 scripts %4")
                   .arg(clip.dicItems.Count()).arg(folder).arg(copy).arg(scripts);
    }
    void ProcessPasteComponent(const tree::classLumivardeClipboard& clip, std::int32_t folder, bool copy) override {
        log << QStringLiteral("ProcessPasteComponent %1 folder %2 copy %3").arg(clip.dicItems.Count()).arg(folder).arg(copy);
    }
    bool EditDeleteObject(const tree::classLumivardeClipboard* items) override {
        log << QStringLiteral("EditDeleteObject %1").arg(items ? QString::number(items->dicItems.Count()) : "selection");
        return deleted;
    }
    void EditProperties() override { log << "EditProperties"; }
    void Back() override { log << "Back"; }
    void Forward() override { log << "Forward"; }
};

struct FakePanes : mainwindow::IObjectPanes {
    QStringList& log;
    bool allowUse = true;
    int parameters = 1;
    explicit FakePanes(QStringList& l) : log(l) {}

    bool ReleaseCurrentObject(bool keepOpen, bool save) override {
        log << QStringLiteral("ReleaseCurrentObject %1 %2").arg(keepOpen).arg(save);
        return true;
    }
    void LockInput() override {}
    bool UseSelectedObject(int reason) override {
        log << QStringLiteral("UseSelectedObject %1").arg(reason);
        return allowUse;
    }
    int ParameterCount() const override { return parameters; }
    void EditCutParameter() override { log << "EditCutParameter"; }
    void CopyParameter() override { log << "CopyParameter"; }
    void EditPasteParameter() override { log << "EditPasteParameter"; }
    void EditDeleteParameter(const std::shared_ptr<dao::Recordset>& t) override {
        log << "EditDeleteParameter " + tableName(t);
    }
    void EditParameterProperties(const std::shared_ptr<dao::Recordset>& t) override {
        log << "EditParameterProperties " + tableName(t);
    }
};

struct FakePublishing : mainwindow::IPublishing {
    QStringList& log;
    // Each dialog shown: what it answers (the changed flag) and the exit mode it leaves.
    struct Answer {
        bool changed;
        int exitMode;
    };
    QList<Answer> answers;
    std::function<void()> onDialog;  // runs inside each dialog
    explicit FakePublishing(QStringList& l) : log(l) {}

    void ProcessStartEngine(int mode, bool force, const QString& key, bool browser) override {
        log << QStringLiteral("ProcessStartEngine %1 %2 %3 %4").arg(mode).arg(force).arg(key).arg(browser);
    }
    void FillProfiles() override { log << "FillProfiles"; }
    void FTPDisconnect() override { log << "FTPDisconnect"; }
    bool StartProjectSettings(int& exitMode) override {
        log << "frmSettings";
        return answer(exitMode);
    }
    bool StartProjectProfiles(int& exitMode, QString& identifier) override {
        log << "frmProjectProfiles '" + identifier + "'";
        identifier.clear();
        return answer(exitMode);
    }

private:
    bool answer(int& exitMode) {
        if (onDialog) onDialog();
        const Answer a = answers.isEmpty() ? Answer{false, 0} : answers.takeFirst();
        exitMode = a.exitMode;
        return a.changed;
    }
};

struct FakeReferences : mainwindow::IReferenceUpdates {
    QStringList& log;
    bool yes = true;
    explicit FakeReferences(QStringList& l) : log(l) {}
    bool AskUpdateReferences(const QString& q) override {
        log << "AskUpdateReferences " + q;
        return yes;
    }
    bool UpdateReferencesInProject(const QString& o, const QString& n, int kind, const QString& x) override {
        log << QStringLiteral("UpdateReferencesInProject '%1' '%2' %3 '%4'").arg(o, n).arg(kind).arg(x);
        return true;
    }
};

struct FakeSyntax : mainwindow::ISyntaxModule {
    QStringList& log;
    explicit FakeSyntax(QStringList& l) : log(l) {}
    void InitLumivardeKeysets() override {}
    void SetLumivardeTagDelimiters(const QString& s, const QString& e) override {
        log << "SetLumivardeTagDelimiters " + s + " " + e;
    }
    void SyncDestinations() override { log << "SyncDestinations"; }
    void SyncProfileIdentifiers() override { log << "SyncProfileIdentifiers"; }
    void ReleaseZoomDocuments() override {}
};

struct FakeSearch : mainwindow::ISearchReplace {
    QStringList& log;
    explicit FakeSearch(QStringList& l) : log(l) {}
    void InitDatabases(lvengine::EngineProject&) override { log << "InitDatabases"; }
};

struct FakeTable : mainwindow::ITableView {
    QStringList& log;
    int selectedRows = 2;
    bool updatable = true;
    int editMode = 0;
    explicit FakeTable(QStringList& l) : log(l) {}
    bool HasSelectedRows() const override { return selectedRows > 0; }
    bool Updatable() const override { return updatable; }
    void DeleteFirstSelectedRow() override {
        log << "DeleteFirstSelectedRow";
        --selectedRows;
    }
    int EditMode() const override { return editMode; }
    void CancelUpdate() override { log << "CancelUpdate"; }
};

}  // namespace lvtest
