/*
 * Gives each test a project of its own to change and publish, and a way to look at the result. A
 * test builds an EngineSample, usually attaches an EngineRecorder to its engine, adds or alters
 * templates and components, publishes, and then compares the recorded events and the files under
 * the site. The recorder must be attached before the call it is to observe, and its connections
 * refer back to it, so it has to stay in place while the engine may raise events. The helpers
 * write straight to the project's tables, so their changes have to come before the publication.
 */
#pragma once
// A copy of a shipped sample project bound to an engine, publishing into a temporary
// folder, and a listener that records every event of the engine in order.
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineTemplates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace lvtest {

// Every file below the folder, relative, sorted.
inline QStringList filesBelow(const QString& folder) {
    QStringList out;
    // A std::function is used because the walk calls itself by name. A folder's files appear at
    // the place of the folder's name among its neighbours, and a folder that does not exist gives
    // an empty list.
    std::function<void(const QString&)> walk = [&](const QString& rel) {
        QDir d(folder + "/" + rel);
        // Hidden entries are included so that a stray hidden file in the output is noticed as
        // well.
        for (const QFileInfo& fi : d.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
            const QString r = rel.isEmpty() ? fi.fileName() : rel + "/" + fi.fileName();
            if (fi.isDir()) walk(r);
            else out << r;
        }
    };
    walk(QString());
    return out;
}

// Turns each signal into one line of text, so a test can compare a whole run with a list of
// strings. The filter in only() reads its prefix as a regular expression, so special characters in
// it would need escaping.
class EngineRecorder {
public:
    explicit EngineRecorder(lvengine::EngineTemplates& engine) : m_engine(engine) {
        using E = lvengine::EngineTemplates;
        QObject::connect(&engine, &E::UserLogCreated, [this] { add("UserLogCreated"); });
        // The second argument is not touched, so the recorder has no influence on how the engine
        // goes on after a message.
        QObject::connect(&engine, &E::MessageEx, [this](std::shared_ptr<lvengine::EngineMessage> m, QString*) {
            messages.push_back(m);
            add("MessageEx " + QString::number(m->Status()) + " " + m->Message());
        });
        QObject::connect(&engine, &E::Message, [this](std::shared_ptr<lvengine::EngineMessage> m) {
            messages.push_back(m);
            add("Message " + QString::number(m->Status()) + " " + m->Message());
        });
        // The position is read and recorded before the hook runs, because the hook may let the
        // engine move on.
        QObject::connect(&engine, &E::Break, [this] {
            const auto info = m_engine.BreakInfo();
            add(QStringLiteral("Break %1 %2 %3").arg(info->ObjectKind()).arg(info->ObjectId()).arg(info->Position()));
            if (onBreak) onBreak();
        });
        QObject::connect(&engine, &E::CodeCompleted, [this](int kind, int id) { add(QStringLiteral("CodeCompleted %1 %2").arg(kind).arg(id)); });
        QObject::connect(&engine, &E::LogAdded, [this](std::shared_ptr<lvengine::EngineLogEntry> e) {
            entries.push_back(e);
            add(QStringLiteral("LogAdded %1").arg(e->Name()));
        });
        // The event is recorded first, so a hook that stops the publication leaves its own events
        // after this one.
        QObject::connect(&engine, &E::TemplatePublished, [this](const QString& n) {
            add("TemplatePublished " + n);
            if (onPublished) onPublished(n);
        });
        QObject::connect(&engine, &E::CheckHyperlinks, [this] { add("CheckHyperlinks"); });
    }
    // The events whose text starts with the prefix.
    QStringList only(const QString& prefix) const { return events.filter(QRegularExpression("^" + prefix)); }

    QStringList events;
    std::vector<std::shared_ptr<lvengine::EngineMessage>> messages;
    std::vector<std::shared_ptr<lvengine::EngineLogEntry>> entries;
    // Both hooks are optional and run inside the signal, while the engine is still in the middle
    // of its run.
    std::function<void()> onBreak;
    std::function<void(const QString&)> onPublished;

private:
    void add(const QString& e) { events << e; }
    lvengine::EngineTemplates& m_engine;
};

// The order of the members matters: they are destroyed in reverse, so the engine goes before the
// temporary folder that holds its project file is deleted.
struct EngineSample {
    QTemporaryDir dir;
    QString site;
    lvengine::EngineTemplates engine;

    // Copies the sample (and its content databases) and binds the engine with the profile.
    EngineSample(const QString& relative, const QString& profile) {
        const QString shipped = QStringLiteral(LV_PROGRAM_DIR "/") + relative;
        const QString copy = dir.filePath(QFileInfo(shipped).fileName());
        // EXPECT is used because the ASSERT macros of GoogleTest cannot be used in a constructor.
        // A failed copy is reported, and the constructor continues.
        EXPECT_TRUE(QFile::copy(shipped, copy)) << shipped.toStdString();
        for (const QString& db : QDir(QFileInfo(shipped).absolutePath()).entryList({"*.db"}))
            QFile::copy(QFileInfo(shipped).absolutePath() + "/" + db, dir.filePath(db));
        // This has to come before RunProfile() is used below, since it binds the engine to the
        // copy and to the named profile.
        engine.PrepareProject(vellumkit::VellumFileName(copy), nullptr, false, true, profile, 0, QString());
        site = dir.filePath("site");
        // Replaces the server location of the sample's profile, so that the output goes into the
        // temporary folder.
        engine.RunProfile()->setServerLocation(site);
    }
    int id(const QString& name) {
        // Seek works on the current index, so the index is set first. An unknown name fails the
        // test but does not end it.
        const auto rs = engine.Project()->TemplatesScan();
        rs->setIndex("IndexName");
        rs->Seek("=", {name});
        EXPECT_FALSE(rs->NoMatch()) << name.toStdString();
        return rs->Fields("Id").Value().toInt();
    }
    // Components have a table of their own, so an id says which object is meant only together with
    // its kind.
    int componentId(const QString& name) {
        const auto rs = engine.Project()->ComponentsScan();
        rs->setIndex("IndexName");
        rs->Seek("=", {name});
        EXPECT_FALSE(rs->NoMatch()) << name.toStdString();
        return rs->Fields("Id").Value().toInt();
    }
    // Every file below the site, relative, sorted.
    QStringList files() const { return filesBelow(site); }
    // The file is opened without text mode, so line ends arrive exactly as written. A missing file
    // and an empty one look the same here.
    QByteArray read(const QString& rel) const {
        QFile f(site + "/" + rel);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

}  // namespace lvtest

namespace lvtest {

// Adds a template (type 0) or script (type 1) with the code; returns its id.
inline int addTemplate(lvengine::EngineTemplates& engine, const QString& name, const QString& code, int type = 0,
                       const QString& path = QString(), const QString& filename = QString()) {
    const auto rs = engine.Project()->Templates();
    rs->AddNew();
    rs->Fields("Name").setValue(name);
    rs->Fields("Code").setValue(code);
    rs->Fields("Type").setValue(type);
    rs->Fields("Path").setValue(path);
    rs->Fields("Filename").setValue(filename);
    // The id is read while the new row is still being edited. In DAO, Update does not make the
    // added row the current one, so reading it afterwards could give another row's id.
    const int id = rs->Fields("Id").Value().toInt();
    rs->Update();
    return id;
}

// Tags call a component by its name, so callers often ignore the returned id. As with templates,
// it is taken before Update.
inline int addComponent(lvengine::EngineTemplates& engine, const QString& name, const QString& code) {
    const auto rs = engine.Project()->Components();
    rs->AddNew();
    rs->Fields("Name").setValue(name);
    rs->Fields("Code").setValue(code);
    const int id = rs->Fields("Id").Value().toInt();
    rs->Update();
    return id;
}

}  // namespace lvtest
