/*
 * Turns a picture's RGBA rows into PNG, JPEG, BMP or TGA bytes and puts them on disk. Each writer
 * rejects an empty picture first, then repacks the pixels into the channel order and row layout
 * its format needs. PNG and JPEG stream those rows through libpng and libjpeg into a TempOutput,
 * while BMP and TGA build the whole file in memory and pass it to WriteBytes. In both cases the
 * target path changes only when Commit succeeds, so encoding has to finish before it.
 */
#include "tools/picgen/lib/PictureFiles.h"

#include <png.h>
#include <sys/stat.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace picgen {

namespace {

// Opens `path`.tmp; Commit renames it over `path`, the destructor removes a
// file that was never committed.
class TempOutput {
 public:
  explicit TempOutput(const std::string& path) : m_path(path), m_temp(path + ".tmp") {
    // The result is ignored; if a folder could not be made, fopen below fails and File() returns
    // null.
    MakeParentFolders(path);
    m_file = std::fopen(m_temp.c_str(), "wb");
  }
  ~TempOutput() {
    if (m_file) std::fclose(m_file);
    // Also covers a Commit that closed the file but failed afterwards, since m_done is set only by
    // a successful rename.
    if (!m_done) std::remove(m_temp.c_str());
  }
  FILE* File() const { return m_file; }
  bool Commit() {
    if (!m_file) return false;
    // Buffered data may reach the disk only here, so a full disk can first show up at this flush
    // or at the close.
    bool ok = std::fflush(m_file) == 0 && !std::ferror(m_file);
    // fclose stands first so that the file is closed even when the flush failed.
    ok = std::fclose(m_file) == 0 && ok;
    m_file = nullptr;
    if (!ok) return false;
    m_done = std::rename(m_temp.c_str(), m_path.c_str()) == 0;
    return m_done;
  }

 private:
  std::string m_path, m_temp;
  FILE* m_file = nullptr;
  bool m_done = false;
};

void Put16(std::vector<uint8_t>& out, unsigned v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// Low half first, so 0x12345678 is stored as 78 56 34 12, the little-endian order BMP needs.
void Put32(std::vector<uint8_t>& out, unsigned v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  TempOutput out(path);
  if (!out.File()) return false;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out.File()) != bytes.size()) return false;
  return out.Commit();
}

// mgr must stay the first member: libjpeg keeps only a pointer to it, and JpegFail casts that
// pointer back to the whole struct.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

// Replaces libjpeg's default handler, which would end the process. It must not return, because
// libjpeg does not expect to go on after a fatal error.
void JpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

}  // namespace

bool MakeParentFolders(const std::string& path) {
  // Starts at 1 so that a leading slash does not yield an empty folder name. For "a/b/c.png" it
  // makes "a", then "a/b"; the part after the last slash is left alone.
  for (size_t i = 1; i < path.size(); ++i)
    if (path[i] == '/') {
      std::string folder = path.substr(0, i);
      // A folder that already exists makes mkdir fail, which is harmless here, so the result is
      // not checked.
      mkdir(folder.c_str(), 0755);
    }
  return true;
}

namespace {

// The libpng part, apart so that nothing set before the jump can be clobbered.
bool EncodePng(FILE* file, const Picture& pic, int type, const std::vector<uint8_t>& rows, size_t pitch) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // With no handlers given above, a libpng error in any later call jumps back here and the
  // function returns false.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, pic.Width(), pic.Height(), 8, type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < pic.Height(); ++y) png_write_row(png, rows.data() + y * pitch);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const Picture& pic, const std::string& path, PngChannels channels) {
  if (pic.Width() <= 0 || pic.Height() <= 0) return false;
  // The copy below takes the first perPixel bytes of each RGBA pixel, so Rgb drops alpha and a
  // single channel is red.
  const int perPixel = channels == PngChannels::Rgba ? 4 : channels == PngChannels::Rgb ? 3 : 1;
  const int type = channels == PngChannels::Rgba  ? PNG_COLOR_TYPE_RGBA
                   : channels == PngChannels::Rgb ? PNG_COLOR_TYPE_RGB
                                                  : PNG_COLOR_TYPE_GRAY;
  size_t pitch = static_cast<size_t>(pic.Width()) * perPixel;
  std::vector<uint8_t> rows(pitch * pic.Height());
  for (int y = 0; y < pic.Height(); ++y) {
    const uint8_t* src = pic.Row(y);
    for (int x = 0; x < pic.Width(); ++x)
      for (int c = 0; c < perPixel; ++c) rows[y * pitch + x * perPixel + c] = src[x * 4 + c];
  }
  TempOutput out(path);
  if (!out.File() || !EncodePng(out.File(), pic, type, rows, pitch)) return false;
  return out.Commit();
}

namespace {

bool EncodeJpeg(FILE* file, int width, int height, int quality, const std::vector<uint8_t>& rgb) {
  jpeg_compress_struct info;
  JpegError err;
  info.err = jpeg_std_error(&err.mgr);
  // Has to follow jpeg_std_error, which fills in the default handlers.
  err.mgr.error_exit = JpegFail;
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = width;
  info.image_height = height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Derives its settings from in_color_space, so that is set before it, and the quality after it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // libjpeg wants a non-const row but only reads it. jpeg_write_scanlines advances
    // next_scanline, which moves the loop on.
    JSAMPROW row = const_cast<uint8_t*>(rgb.data()) + static_cast<size_t>(info.next_scanline) * width * 3;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

bool WriteJpeg(const Picture& pic, const std::string& path, int quality) {
  if (pic.Width() <= 0 || pic.Height() <= 0) return false;
  std::vector<uint8_t> rgb(static_cast<size_t>(pic.Width()) * pic.Height() * 3);
  for (int y = 0; y < pic.Height(); ++y) {
    const uint8_t* src = pic.Row(y);
    for (int x = 0; x < pic.Width(); ++x)
      for (int c = 0; c < 3; ++c) rgb[(static_cast<size_t>(y) * pic.Width() + x) * 3 + c] = src[x * 4 + c];
  }
  TempOutput out(path);
  // Quality is clamped rather than refused: 0 becomes 1 and 150 becomes 100.
  if (!out.File() || !EncodeJpeg(out.File(), pic.Width(), pic.Height(), quality < 1 ? 1 : quality > 100 ? 100 : quality, rgb))
    return false;
  return out.Commit();
}

bool WriteBmp(const Picture& pic, const std::string& path) {
  if (pic.Width() <= 0 || pic.Height() <= 0) return false;
  // BMP rows are padded to a multiple of 4 bytes: a width of 5 gives 15 colour bytes, rounded up
  // to 16.
  unsigned rowBytes = (static_cast<unsigned>(pic.Width()) * 3 + 3) & ~3u;
  unsigned dataBytes = rowBytes * pic.Height();
  std::vector<uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, 54 + dataBytes);
  Put32(out, 0);
  // Pixel data starts after the 14-byte file header and the 40-byte info header.
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, pic.Width());
  // A positive height tells readers that the bottom row comes first, matching the loop below.
  Put32(out, pic.Height());
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);
  Put32(out, dataBytes);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  for (int y = pic.Height() - 1; y >= 0; --y) {
    const uint8_t* src = pic.Row(y);
    for (int x = 0; x < pic.Width(); ++x) {
      // Stored as blue, green, red.
      out.push_back(src[x * 4 + 2]);
      out.push_back(src[x * 4 + 1]);
      out.push_back(src[x * 4]);
    }
    for (unsigned pad = pic.Width() * 3; pad < rowBytes; ++pad) out.push_back(0);
  }
  return WriteBytes(path, out);
}

bool WriteTga(const Picture& pic, const std::string& path, int bits, bool topFirst) {
  // The header holds each dimension in 16 bits, so larger sizes are refused rather than cut short
  // by Put16.
  if (pic.Width() <= 0 || pic.Height() <= 0 || pic.Width() > 0xFFFF || pic.Height() > 0xFFFF) return false;
  if (bits != 24 && bits != 32) return false;
  std::vector<uint8_t> out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Put16(out, pic.Width());
  Put16(out, pic.Height());
  out.push_back(static_cast<uint8_t>(bits));
  // The low bits give the alpha depth and 0x20 marks a top-left origin, so 32 bits with topFirst
  // gives 0x28.
  out.push_back(static_cast<uint8_t>((bits == 32 ? 8 : 0) | (topFirst ? 0x20 : 0)));
  for (int i = 0; i < pic.Height(); ++i) {
    // Must agree with the origin bit above, or the picture shows upside down.
    const uint8_t* src = pic.Row(topFirst ? i : pic.Height() - 1 - i);
    for (int x = 0; x < pic.Width(); ++x) {
      out.push_back(src[x * 4 + 2]);
      out.push_back(src[x * 4 + 1]);
      out.push_back(src[x * 4]);
      if (bits == 32) out.push_back(src[x * 4 + 3]);
    }
  }
  return WriteBytes(path, out);
}

}  // namespace picgen
