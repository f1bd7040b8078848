#pragma once
// Palette files: kind 0 a ".pal" file, either a RIFF palette ("RIFF" ... "PAL " with its
// "data" chunk) or a JASC palette (text lines "JASC-PAL", version, count, then "r g b");
// kind 1 an ".act" colour table (256 entries of three bytes, optionally followed by a big-
// endian count and a transparent index). The result always has 256 entries, those the file
// does not hold black; nothing when the bytes are not such a palette.
#include <QByteArray>
#include <QRgb>
#include <optional>
#include <vector>

namespace lvengine {

std::optional<std::vector<QRgb>> ReadPaletteFile(const QByteArray& bytes, int kind);

}  // namespace lvengine
