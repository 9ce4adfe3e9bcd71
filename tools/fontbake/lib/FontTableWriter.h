// Writes the ".font" glyph table. The game's reader adjusts every record it
// reads (y + 2, w + 1, h - 3), so the records are stored as y - 2, w - 1 and
// h + 3 of the cells in the picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/fontbake/lib/FontBaker.h"

namespace fontbake {

// False when a cell cannot be stored (y below 2, width outside 1..255, height
// above 252, x or y beyond 16 bits as read back, more than 255 glyphs).
bool EncodeFontTable(int first, const std::vector<GlyphCell>& cells, std::vector<uint8_t>* out, std::string* error);

bool WritePngRgba(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

// Writes through a temporary file beside `path`, renamed over it.
bool WriteFileAtomically(const std::string& path, const void* data, size_t size);

}  // namespace fontbake
