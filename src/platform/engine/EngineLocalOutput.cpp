#include "platform/engine/EngineLocalOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

namespace lvengine {

EngineOutput::Result EngineLocalOutput::write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Written beside the target and renamed over it, so a failed write leaves the old file.
    const QString temporary = path + QStringLiteral(".lvtmp");
    QFile file(temporary);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
    const QString reason = file.errorString();
    file.close();
    std::error_code ec;
    if (written) std::filesystem::rename(temporary.toStdString(), path.toStdString(), ec);
    if (written && !ec) return {};
    QFile::remove(temporary);
    return {Outcome::Failed,
            QStringLiteral("The file %1 cannot be written: %2").arg(path, written ? QString::fromStdString(ec.message()) : reason)};
}

}  // namespace lvengine
