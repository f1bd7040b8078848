#pragma once
// The rows a run writes into the project's publication log: one UserLog row per run and one
// PublishLog row per document or script run.
#include <QString>

namespace lvengine {

class EngineProject;

class EnginePublishLog {
public:
    struct Document {
        int templateType = 0;
        QString name;
        QString paramExtension;
        int objectId = 0;
        QString fileName;
        QString url;
        QString report;
        QString parameters;
        QString links;
        QString resources;
        QString files;
    };

    explicit EnginePublishLog(EngineProject& project) : m_project(project) {}

    // A new run of the user, stamped now, or one second after the user's latest run when
    // that one has the same stamp; returns its ID.
    int createUserLog(const QString& user);
    // Returns the new row's ID.
    int addDocument(int userLogId, const Document& d);
    // LastGenerated := now and HadErrors of the template row.
    void markTemplate(int id, bool hadErrors);

private:
    EngineProject& m_project;
};

}  // namespace lvengine
