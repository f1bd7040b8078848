#pragma once
// A run's files in a folder of this machine: each written beside its target and renamed
// over it.
#include "platform/engine/EngineOutput.h"

namespace lvengine {

class EngineLocalOutput : public EngineOutput {
public:
    Result write(const QString& path, const QByteArray& bytes) override;
};

}  // namespace lvengine
