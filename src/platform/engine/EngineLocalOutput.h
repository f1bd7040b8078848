#pragma once
// A run's files in a folder of this machine. Each file's folder must lie inside the server
// location once links are resolved (a link inside the site that points out of it is
// refused); the folder is then kept open for the run, so the files go into the folder that
// was checked whatever links change later. A new file is created exclusively under its own
// name; an existing one is replaced by a temporary file created exclusively beside it, never
// through a link, and renamed over it.
#include "platform/engine/EngineOutput.h"

#include <QHash>

namespace lvengine {

class EngineLocalOutput : public EngineOutput {
public:
    // root: the server location, absolute and cleaned, ending with "/".
    explicit EngineLocalOutput(QString root);
    ~EngineLocalOutput() override;

    Result write(const QString& path, const QByteArray& bytes) override;
    Result remove(const QString& path) override;

private:
    // The folder opened (a descriptor, -1 on failure with the reason) once its real path was
    // found inside the real path of the server location; folders are made when make is set.
    int openFolder(const QString& folder, bool make, QString& reason);
    // The folder's descriptor, kept open for the run once checked.
    int folder(const QString& folder, bool make, QString& reason);
    void forget(const QString& folder);

    QString m_root;
    QString m_realRoot;
    QHash<QString, int> m_folders;
};

}  // namespace lvengine
