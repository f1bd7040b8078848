/*
 * Gives each test a new project database in its own temporary folder and makes it the global open
 * project, where the store's routines look for it. SetUp fills the globals; a test then gets a
 * recordset from table and appends rows with add. The field lists hold the same values as the
 * committed fixture files, so a file written from such a row can be compared with its fixture byte
 * for byte. TearDown clears shared state before the folder is deleted.
 */
#pragma once
// A fresh project database as the open project, with helpers to add rows and to compare
// files with the committed object-file fixtures.
#include "platform/dao/Constants.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "store/MemoFields.h"
#include "store/ProjectObject.h"
#include "store/classApplicationSettings.h"
#include "support/AddRow.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace lvtest {

class ProjectFixture : public ::testing::Test {
protected:
    using Fields = RowFields;

    void SetUp() override {
        dao::Engine().SetLockDelay(0);
        GlobalRoutines::objProject() = std::make_shared<lvengine::EngineProject>();
        GlobalRoutines::objProject()->CreateProject(vellumkit::VellumFileName(dir.filePath("Project.lmd")));
        objApplicationSettings = std::make_shared<classApplicationSettings>();
        objApplicationSettings->sSessionId = QStringLiteral("this-run");
        objApplicationSettings->sUsername = QStringLiteral("Tester");
    }
    void TearDown() override {
        // The probe is shared by the whole process; one set by a test would otherwise act on the
        // tests after it.
        vellumkit::VellumFileName::SetAccessProbeForTests({});
        // Lets go of the project while its folder still exists: dir is destroyed, and the folder
        // removed, after TearDown.
        GlobalRoutines::objProject().reset();
    }

    // A name other than Components or Resources gives the Templates table.
    static std::shared_ptr<dao::Recordset> table(const QString& name) {
        auto& project = *GlobalRoutines::objProject();
        if (name == QLatin1String("Components")) return project.Components();
        if (name == QLatin1String("Resources")) return project.Resources();
        return project.Templates();
    }

    // Adds a row and leaves it current; memo fields go through the memo routine.
    static int add(const std::shared_ptr<dao::Recordset>& rs, const Fields& fields) {
        const int id = AddRow(rs, fields);
        // Seek searches the current index, so the index is chosen first. The recordset stays on
        // IndexId afterwards.
        rs->setIndex(QStringLiteral("IndexId"));
        rs->Seek(QStringLiteral("="), {id});
        return id;
    }

    // The rows whose files are the committed fixtures.
    static Fields templateFields(const QString& file) {
        // IsExternal and ExternalFilename belong to the row alone; the fixture file has no fields
        // for them.
        return {{"Name", "Home"}, {"Code", QStringLiteral("<html>{{Title}}</html>\r\nCaf\u00e9 \u20ac")},
                {"Comment", "Main page"}, {"CommentRTF", "{\\rtf1 Main}"}, {"Type", 2},
                {"Parameters", QStringLiteral("a") + QChar(0) + QStringLiteral("b")}, {"RemoveTabCrLf", true},
                {"Description", "Start page"}, {"Resources", "logo.gif"}, {"CustomProperties", "prop=1"},
                {"DefaultSyntax", 3}, {"IsSecure", true}, {"IsExternal", true}, {"ExternalFilename", file}};
    }
    static Fields componentFields(const QString& file) {
        Fields fields = templateFields(file);
        // The component fixture holds neither of these two values; the rest equals the template's.
        std::erase_if(fields, [](const auto& f) { return f.first == "CustomProperties" || f.first == "IsSecure"; });
        return fields;
    }
    static QByteArray allBytes() {
        QByteArray bytes;
        for (int b = 0; b < 256; ++b) bytes.append(static_cast<char>(b));
        return bytes;
    }
    static Fields resourceFields(const QString& file) {
        return {{"Name", "Logo"}, {"Comment", "Company logo"}, {"CommentRTF", "{\\rtf1 Logo}"}, {"Width", 40},
                {"Height", 30}, {"Tooltip", "The logo"}, {"Location", "pictures/logo.gif"}, {"Type", "gif"},
                {"ImageIsExternal", true}, {"Blob", allBytes()}, {"IsExternal", true}, {"ExternalFilename", file}};
    }

    static QString fixture(const QString& name) { return QStringLiteral(LV_SOURCE_DIR "/tests/store/fixtures/") + name; }
    static QByteArray bytesOf(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void writeBytes(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        // A failed open ends this helper, not the test that called it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir;
};

}  // namespace lvtest
