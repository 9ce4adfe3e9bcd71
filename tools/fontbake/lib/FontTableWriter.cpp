/*
 * Encodes the glyph table in memory and puts pictures and byte buffers on disk. The encoder
 * touches no file; its caller hands the bytes to WriteFileAtomically. Both file writers take the
 * same path: make the folders, fill a .tmp file, close it, rename it. If a step fails once the
 * .tmp file is open, that file is removed and the target keeps its earlier content.
 */
#include "tools/fontbake/lib/FontTableWriter.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace fontbake {

namespace {

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

bool MakeFolders(const std::string& path) {
  // Starting at 1 skips the slash of an absolute path. For "a/b/c.png" this makes "a" and then
  // "a/b"; the part after the last slash is taken as the file name and not created.
  for (size_t i = 1; i < path.size(); ++i) {
    if (path[i] != '/') continue;
    std::string dir = path.substr(0, i);
    if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

bool EncodeFontTable(int first, const std::vector<GlyphCell>& cells, std::vector<uint8_t>* out, std::string* error) {
  if (first < 0 || first > 255) return Fail(error, "first character outside a byte");
  if (cells.size() > 255) return Fail(error, "more than 255 glyphs");
  // From here on a failing cell leaves out partly filled, so its bytes count only when the result
  // is true.
  out->clear();
  out->push_back(static_cast<uint8_t>(first));
  out->push_back(static_cast<uint8_t>(cells.size()));
  // Six bytes per cell, low byte first for x and y. The character is not stored: record i stands
  // for first + i, so cells must be in character order without gaps. A cell at x 300, y 2, 12 wide
  // and 20 high becomes 44, 1, 0, 0, 11, 23.
  for (const GlyphCell& c : cells) {
    if (c.x < 0 || c.x > 0xFFFF || c.y < 2 || c.y > 0xFFFF) return Fail(error, "cell position cannot be stored");
    if (c.w < 1 || c.w > 255) return Fail(error, "cell width cannot be stored");
    if (c.h < 0 || c.h + 3 > 255) return Fail(error, "cell height cannot be stored");
    int y = c.y - 2, w = c.w - 1, h = c.h + 3;
    out->push_back(static_cast<uint8_t>(c.x & 0xFF));
    out->push_back(static_cast<uint8_t>(c.x >> 8));
    out->push_back(static_cast<uint8_t>(y & 0xFF));
    out->push_back(static_cast<uint8_t>(y >> 8));
    out->push_back(static_cast<uint8_t>(w));
    out->push_back(static_cast<uint8_t>(h));
  }
  return true;
}

namespace {

// libpng reports errors by jumping back here; nothing in this frame changes
// after the jump point, so no local is left undefined.
bool EncodePng(FILE* f, int width, int height, const std::vector<uint8_t>& rgba) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // The null test comes first because the jump point is only worth setting once both structs
  // exist. Any libpng error in the calls below lands in this branch.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * width * 4]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePngRgba(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  // EncodePng takes row pointers straight from rgba without checking, so the buffer has to hold
  // exactly width * height * 4 bytes.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return false;
  if (!MakeFolders(path)) return false;
  std::string temp = path + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = EncodePng(f, width, height, rgba);
  // fclose stands before ok so that the file is closed even after a failed encode. Its result
  // counts too, since buffered data may only reach the disk here.
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

bool WriteFileAtomically(const std::string& path, const void* data, size_t size) {
  if (!MakeFolders(path)) return false;
  std::string temp = path + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data, 1, size, f) == size;
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

}  // namespace fontbake
