#pragma once
// The pictures drawn from data/pictures at build time and compiled into the program.
#include <QByteArray>

namespace shippedpictures {

// The GIF that the status bar plays while a publication runs.
QByteArray PublishingAnimation();

}  // namespace shippedpictures
