/*
 * Plays a WAV file to its end while the calling thread blocks. The header is read first to learn
 * the playing time, which sets how long the caller waits. A worker thread runs the effect with an
 * event loop of its own, since the effect reports its progress by signals. When the time runs out,
 * the caller raises a shared flag that the worker polls, then waits for it to end.
 */
#include "platform/system/Sound.h"

#include <QDataStream>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <atomic>
#include <optional>

namespace platform {

namespace {

// The playing time of a RIFF/WAVE file in milliseconds, or nothing when it is not one.
std::optional<qint64> waveDurationMs(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray header = file.read(12);
    if (header.size() < 12 || !header.startsWith("RIFF") || header.mid(8, 4) != "WAVE") return std::nullopt;
    quint32 byteRate = 0;
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8) break;
        QDataStream in(chunk.mid(4));
        in.setByteOrder(QDataStream::LittleEndian);
        quint32 size = 0;
        in >> size;
        if (chunk.startsWith("fmt ")) {
            const QByteArray fmt = file.read(size);
            if (fmt.size() < 12) return std::nullopt;
            QDataStream f(fmt.mid(8, 4));
            f.setByteOrder(QDataStream::LittleEndian);
            f >> byteRate;
            // Chunks are padded to an even length; the pad byte is not part of the size.
            if (size % 2) file.read(1);
        } else if (chunk.startsWith("data")) {
            // The format chunk has to come before the data; this also keeps the division below
            // from dividing by zero.
            if (byteRate == 0) return std::nullopt;
            // 176400 bytes at 88200 bytes a second give 2000 ms. The cast comes first because the
            // product can exceed 32 bits.
            return static_cast<qint64>(size) * 1000 / byteRate;
        } else if (!file.seek(file.pos() + size + (size % 2))) {
            break;
        }
    }
    return std::nullopt;
}

}  // namespace

void Sound::PlaySoundFile(const QString& path) {
    if (!QFileInfo(path).isFile()) return;
    const std::optional<qint64> duration = waveDurationMs(path);
    if (!duration || QMediaDevices::audioOutputs().isEmpty()) return;
    // The wait starts with the thread, so the extra two seconds also have to cover loading the
    // file and starting the output.
    const qint64 limitMs = *duration + 2000;
    std::atomic<bool> giveUp{false};

    // The effect and its event loop live in a worker; this thread only waits, as a
    // synchronous play call would.
    QThread* worker = QThread::create([path, &giveUp] {
        QEventLoop loop;
        QSoundEffect effect;
        bool started = false;
        QObject::connect(&effect, &QSoundEffect::statusChanged, &loop, [&] {
            if (effect.status() == QSoundEffect::Error) loop.quit();
            else if (effect.status() == QSoundEffect::Ready && !started) {
                // Ready may be reported more than once; the flag lets the effect start only the
                // first time.
                started = true;
                effect.play();
            }
        });
        QObject::connect(&effect, &QSoundEffect::playingChanged, &loop, [&] {
            if (started && !effect.isPlaying()) loop.quit();
        });
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (giveUp) loop.quit();
        });
        // The loop is local to the worker, so the caller cannot quit it directly; the timer looks
        // at the flag every 50 ms.
        poll.start(50);
        effect.setSource(QUrl::fromLocalFile(path));
        loop.exec();
        effect.stop();
    });
    worker->start();
    if (!worker->wait(QDeadlineTimer(limitMs))) {
        giveUp = true;
        // The worker holds a reference to giveUp on this stack, and a running QThread must not be
        // deleted, so this second wait has no limit.
        worker->wait();
    }
    delete worker;
}

}  // namespace platform
