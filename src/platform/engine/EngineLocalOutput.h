#pragma once
// A run's files in a folder of this machine. Each file's folder must lie inside the server
// location once links are resolved (a link inside the site that points out of it is
// refused); the file is written to a temporary file created exclusively in that folder,
// never through a link, and renamed over its target.
#include "platform/engine/EngineOutput.h"

namespace lvengine {

class EngineLocalOutput : public EngineOutput {
public:
    // root: the server location, absolute and cleaned, ending with "/".
    explicit EngineLocalOutput(QString root);

    Result write(const QString& path, const QByteArray& bytes) override;
    Result remove(const QString& path) override;

private:
    // The folder opened (a descriptor, -1 on failure with the reason) once its real path was
    // found inside the real path of the server location; folders are made when make is set.
    int openFolder(const QString& folder, bool make, QString& reason);

    QString m_root;
};

}  // namespace lvengine
