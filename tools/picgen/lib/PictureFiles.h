// Writing generated pictures. Each writer makes the file under a temporary
// name beside it and renames it into place, so a failed run never leaves half
// a picture behind. All return false on failure.
#pragma once

#include <string>

#include "tools/picgen/lib/Picture.h"

namespace picgen {

enum class PngChannels { Rgb, Rgba, Grey };

// Grey takes each pixel's red channel.
bool WritePng(const Picture& pic, const std::string& path, PngChannels channels = PngChannels::Rgba);
// Colour only; quality 1..100.
bool WriteJpeg(const Picture& pic, const std::string& path, int quality = 92);
// 24-bit, bottom row first (the usual BMP layout).
bool WriteBmp(const Picture& pic, const std::string& path);
// Uncompressed true colour, 24 or 32 bits; rows bottom first unless topFirst
// (which sets the origin bit of the descriptor).
bool WriteTga(const Picture& pic, const std::string& path, int bits = 32, bool topFirst = false);

// Makes every missing folder of `path`'s folder part.
bool MakeParentFolders(const std::string& path);

}  // namespace picgen
