#pragma once
#include <QString>

namespace platform {

class Sound {
public:
    // Plays a WAV file and returns when it has finished, running no events of the caller's
    // thread meanwhile. A missing file, a bad format or no audio device returns at once;
    // nothing is reported.
    static void PlaySoundFile(const QString& path);
};

}  // namespace platform
