/*
 * Reads a picture file into memory, picks its kind and walks its structure to confirm acceptable
 * sides and data that lies within the file. ReadCheckedPicture loads the bytes and passes them to
 * CheckPictureBytes, which hands them to the checker for one format. The checkers compare lengths
 * with the bytes that remain before stepping over them, and report a failure through Refuse. No
 * pixels are decoded, so passing says nothing about whether compressed data will decode.
 */
#include "platform/PictureHeader.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// Each byte is widened before shifting; as a plain int, a top byte of 0x80 or more shifted by 24
// would reach the sign bit.
uint32_t Be32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}
uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

// Returns false so that a checker can record its reason and fail in one statement.
bool Refuse(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

// The 64-bit parameters take a full unsigned 32-bit PNG side or a negated BMP height without
// wrapping.
bool SidesOk(int64_t w, int64_t h) { return w >= 1 && h >= 1 && w <= kMaxPictureSide && h <= kMaxPictureSide; }

// Chunks from the signature to IEND, each within the file, the header first.
bool CheckPng(const uint8_t* d, size_t size, PictureHeader* out, std::string* why) {
  size_t at = 8;
  bool sawHeader = false, sawData = false;
  // Besides its body a chunk takes 12 bytes: length, type and checksum, four each. The checksum is
  // not compared.
  while (at + 12 <= size) {
    const uint32_t length = Be32(d + at);
    const uint8_t* type = d + at + 4;
    // The loop condition keeps this subtraction from wrapping. With 100 bytes and a chunk at 33,
    // the body may take at most 55.
    if (length > size - at - 12) return Refuse(why, "PNG chunk runs past the end");
    const uint8_t* body = d + at + 8;
    if (!sawHeader) {
      // Demanding exactly 13 bytes also guarantees that both sides can be read from the body.
      if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return Refuse(why, "PNG does not start with its header");
      // Clamped only to fit an int; the range test below uses the unclamped values.
      out->width = static_cast<int>(Be32(body) > 0x7FFFFFFF ? 0x7FFFFFFF : Be32(body));
      out->height = static_cast<int>(Be32(body + 4) > 0x7FFFFFFF ? 0x7FFFFFFF : Be32(body + 4));
      if (!SidesOk(Be32(body), Be32(body + 4))) return Refuse(why, "PNG sides out of range");
      sawHeader = true;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      sawData = true;
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      if (!sawData) return Refuse(why, "PNG without picture data");
      return true;
    }
    // The first step goes from 8 past 12 + 13 bytes to 33, where the second chunk starts.
    at += 12 + static_cast<size_t>(length);
  }
  return Refuse(why, "PNG stream is incomplete");
}

bool IsFrameMarker(uint8_t m) {
  // C4, C8 and CC lie in the frame range but are not frame headers: Huffman tables, a reserved
  // code and arithmetic-coding settings.
  return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Markers from SOI to EOI: every segment within the file, a frame header
// with its sides before the first scan, entropy-coded data after each scan.
bool CheckJpeg(const uint8_t* d, size_t size, PictureHeader* out, std::string* why) {
  size_t at = 2;
  bool sawFrame = false, sawScan = false;
  for (;;) {
    if (at >= size || d[at] != 0xFF) return Refuse(why, "JPEG stream is incomplete or damaged");
    while (at < size && d[at] == 0xFF) ++at;  // fill bytes
    if (at >= size) return Refuse(why, "JPEG stream is incomplete");
    const uint8_t marker = d[at++];
    if (marker == 0xD9) {
      if (!sawFrame || !sawScan) return Refuse(why, "JPEG ends before its picture");
      return true;
    }
    if (marker == 0xD8 || marker == 0x00) return Refuse(why, "JPEG marker out of place");
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (at + 2 > size) return Refuse(why, "JPEG stream is incomplete");
    const size_t length = Be16(d + at);
    // The length counts its own two bytes, so anything below 2 is damage.
    if (length < 2 || length > size - at) return Refuse(why, "JPEG segment runs past the end");
    const uint8_t* seg = d + at + 2;
    if (IsFrameMarker(marker)) {
      // Length (2), precision (1), height (2), width (2) and component count (1) make 8 bytes,
      // enough for the read of seg[5].
      if (length < 8) return Refuse(why, "JPEG frame header too short");
      if (sawFrame) return Refuse(why, "JPEG with two frames");
      const int h = Be16(seg + 1), w = Be16(seg + 3);
      const int components = seg[5];
      if (!SidesOk(w, h)) return Refuse(why, "JPEG sides out of range");
      // Each component adds three bytes, so a three-component frame needs at least 17.
      if (components < 1 || components > 4 || length < 8u + 3u * components)
        return Refuse(why, "JPEG frame header damaged");
      out->width = w;
      out->height = h;
      sawFrame = true;
    }
    // The position is already past the marker code, so this lands on the next marker or, after a
    // scan header, on the coded data.
    at += length;
    if (marker == 0xDA) {
      if (!sawFrame) return Refuse(why, "JPEG scan before its frame");
      sawScan = true;
      // Entropy-coded data up to the next marker that is not a stuffed byte
      // or a restart.
      while (at + 1 < size) {
        if (d[at] == 0xFF && d[at + 1] != 0x00 && !(d[at + 1] >= 0xD0 && d[at + 1] <= 0xD7)) break;
        ++at;
      }
      if (at + 1 >= size) return Refuse(why, "JPEG stream is incomplete");
      while (at + 1 < size && d[at + 1] == 0xFF) ++at;  // fill before the marker
    }
  }
}

bool CheckBmp(const uint8_t* d, size_t size, PictureHeader* out, std::string* why) {
  // The 14-byte file header plus the smallest info header, 12 bytes.
  if (size < 26) return Refuse(why, "BMP header incomplete");
  const uint32_t offset = Le32(d + 10);
  const uint32_t infoSize = Le32(d + 14);
  int64_t w = 0, h = 0;
  int bpp = 0;
  uint32_t compression = 0;
  // This short header has unsigned 16-bit sides and no compression field, so compression stays 0.
  if (infoSize == 12) {
    w = Le16(d + 18);
    h = Le16(d + 20);
    bpp = Le16(d + 24);
  } else if (infoSize >= 40 && infoSize <= 124) {
    if (size < 14u + 50u) return Refuse(why, "BMP header incomplete");
    w = static_cast<int32_t>(Le32(d + 18));
    h = static_cast<int32_t>(Le32(d + 22));
    // A negative height means that the rows are stored top first; only its size matters here. In
    // 64 bits even the lowest 32-bit value can be negated.
    if (h < 0) h = -h;
    bpp = Le16(d + 28);
    compression = Le32(d + 30);
    // The palette must lie between the header and the pixels; the library
    // sizes it from this count before it reads anything (fuzzing found a
    // count of 2^32 - 1 taking 4 GB).
    const uint32_t colours = Le32(d + 46);
    // The 4ull makes the sum 64-bit, so a huge count cannot wrap. A 40-byte header with 256
    // colours needs pixels at 14 + 40 + 1024 = 1078 or later.
    if (colours > 256 || 14u + infoSize + 4ull * colours > offset) return Refuse(why, "BMP palette damaged");
  } else {
    return Refuse(why, "BMP header of an unknown size");
  }
  if (!SidesOk(w, h)) return Refuse(why, "BMP sides out of range");
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
    return Refuse(why, "BMP bit depth unknown");
  if (offset < 14u + infoSize || offset >= size) return Refuse(why, "BMP pixels outside the file");
  // Only for these two kinds does the byte count follow from the sides; 1 and 2 are run-length
  // coded and vary in size.
  if (compression == 0 || compression == 3) {
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, which round up to 4 words,
    // or 16 bytes.
    const uint64_t row = ((static_cast<uint64_t>(w) * bpp + 31) / 32) * 4;
    if (offset + row * static_cast<uint64_t>(h) > size) return Refuse(why, "BMP pixels incomplete");
  } else if (compression != 1 && compression != 2) {
    return Refuse(why, "BMP compression unknown");
  }
  out->width = static_cast<int>(w);
  out->height = static_cast<int>(h);
  return true;
}

bool CheckTga(const uint8_t* d, size_t size, PictureHeader* out, std::string* why) {
  if (size < 18) return Refuse(why, "TGA header incomplete");
  const int idLength = d[0], mapType = d[1], type = d[2];
  const int mapLength = Le16(d + 5), mapBits = d[7];
  const int w = Le16(d + 12), h = Le16(d + 14), bpp = d[16];
  if (mapType > 1) return Refuse(why, "TGA colour map type unknown");
  // Bit 3 marks run-length coding: types 2 and 10 both have base 2, and only 10 is packed.
  const int base = type & ~8;
  if ((type != base && type != base + 8) || base < 1 || base > 3) return Refuse(why, "TGA picture type unknown");
  if (!SidesOk(w, h)) return Refuse(why, "TGA sides out of range");
  if (bpp != 8 && bpp != 15 && bpp != 16 && bpp != 24 && bpp != 32) return Refuse(why, "TGA bit depth unknown");
  if (base == 1 && mapType != 1) return Refuse(why, "TGA palette picture without a palette");
  // Entries are rounded up to whole bytes, so 256 entries of 15 bits take 512 bytes.
  const size_t mapBytes = mapType ? static_cast<size_t>(mapLength) * ((mapBits + 7) / 8) : 0;
  size_t at = 18 + static_cast<size_t>(idLength) + mapBytes;
  if (at > size) return Refuse(why, "TGA header incomplete");
  const size_t pixel = static_cast<size_t>((bpp + 7) / 8);
  const size_t pixels = static_cast<size_t>(w) * h;
  if (type == base) {
    if (pixels * pixel > size - at) return Refuse(why, "TGA pixels incomplete");
  } else {
    // Run-length packets, counted through to the last pixel.
    size_t done = 0;
    while (done < pixels) {
      if (at >= size) return Refuse(why, "TGA pixels incomplete");
      const uint8_t head = d[at++];
      // The low seven bits hold the count less one, the top bit a repeat. At 24 bits, 0x83 means
      // four pixels from 3 stored bytes, while 0x03 means four pixels from 12.
      const size_t count = (head & 0x7F) + 1u;
      const size_t bytes = (head & 0x80) ? pixel : pixel * count;
      if (bytes > size - at) return Refuse(why, "TGA pixels incomplete");
      at += bytes;
      done += count;
    }
  }
  out->width = w;
  out->height = h;
  return true;
}

}  // namespace

// Leading bytes win over the name, so a PNG called "a.tga" is checked as PNG. TGA has no signature
// at its start, so it is tried last and only on the name's word.
bool CheckPictureBytes(const uint8_t* data, size_t size, bool tgaByName, PictureHeader* header, std::string* why) {
  PictureHeader h;
  bool ok = false;
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (size >= 8 && std::memcmp(data, kPng, 8) == 0) {
    h.kind = PICTURE_PNG;
    ok = CheckPng(data, size, &h, why);
  } else if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
    h.kind = PICTURE_JPEG;
    ok = CheckJpeg(data, size, &h, why);
  } else if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
    h.kind = PICTURE_BMP;
    ok = CheckBmp(data, size, &h, why);
  } else if (tgaByName) {
    h.kind = PICTURE_TGA;
    ok = CheckTga(data, size, &h, why);
  } else {
    ok = Refuse(why, "not a picture of a kind we read");
  }
  // A checker may have set the kind and sides before failing; the caller gets an empty header
  // instead.
  if (!ok) h = PictureHeader();
  if (header) *header = h;
  return ok;
}

// After a failure `bytes` may still hold what was read, so callers must go by the result, not by
// whether the buffer is empty.
bool ReadCheckedPicture(const std::string& resolvedPath, std::vector<uint8_t>& bytes, PictureHeader* header,
                        std::string* why) {
  bytes.clear();
  FILE* f = std::fopen(resolvedPath.c_str(), "rb");
  if (!f) return Refuse(why, "file could not be opened");
  uint8_t chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    // Tested before the block is added, so the buffer does not grow past the limit.
    if (bytes.size() + got > kMaxPictureFileBytes) {
      std::fclose(f);
      bytes.clear();
      return Refuse(why, "file too large for a picture");
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  const bool readError = std::ferror(f) != 0;
  std::fclose(f);
  if (readError) return Refuse(why, "file could not be read");
  const size_t n = resolvedPath.size();
  // The length test keeps the pointer from starting before a name shorter than the extension.
  const bool tga = n >= 4 && strcasecmp(resolvedPath.c_str() + n - 4, ".tga") == 0;
  return CheckPictureBytes(bytes.data(), bytes.size(), tga, header, why);
}
