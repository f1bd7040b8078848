#pragma once
// Writes pictures as GIF files: one frame or an endless animation of frames of one size.
#include <QByteArray>
#include <QImage>
#include <QList>

namespace platform::pictures {

// The bytes of a GIF of the frames, each shown delayMs (in steps of 10 ms), looping for ever.
// The frames share one palette of at most 256 colours: when they hold more, every channel is
// rounded more coarsely until they fit. Transparency is dropped. Empty or unequal frames give
// an empty result.
QByteArray WriteAnimatedGif(const QList<QImage>& frames, int delayMs);

}  // namespace platform::pictures
