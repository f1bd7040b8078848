#include "platform/engine/EngineLocalOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

namespace lvengine {

EngineOutput::Result EngineLocalOutput::write(const QString& path, const QByteArray& bytes) {
    // Written beside the target and renamed over it, so a failed write leaves the old file.
    // The folders are made when the file cannot be made without them.
    const QString temporary = path + QStringLiteral(".lvtmp");
    QFile file(temporary);
    const bool opened = file.open(QIODevice::WriteOnly) ||
                        (QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly));
    const bool written = opened && file.write(bytes) == bytes.size() && file.flush();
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
