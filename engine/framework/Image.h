// A decoded picture: rows of RGB or RGBA bytes, top row first, packed with no
// gap between rows. Three readers stand behind it: the image library for the
// formats it knows, our own reader for uncompressed TGA files, and a combiner
// of a colour JPEG with an optional grey PNG mask.
#pragma once

#include <cstdint>

// The fields of a TGA file's 18-byte header.
struct TgaHeader {
  uint8_t idLength;
  uint8_t colorMapType;
  uint8_t imageType;
  uint8_t colorMapSpec[5];
  uint16_t xOrigin;
  uint16_t yOrigin;
  uint16_t width;
  uint16_t height;
  uint8_t bitsPerPixel;
  uint8_t descriptor;  // bit 5 set: rows stored top first
};

// Largest side a TGA file may have; larger sizes are refused as damage.
const int kMaxTgaSide = 8192;

class Image {
 public:
  Image();
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  // Reads a picture. A name ending in "tga" goes to LoadTGA, anything else to
  // the image library. 1 on success; 0 leaves no pixels and a 0 x 0 size.
  int Load(const char* path);
  // Builds a 32-bit picture from "folder\name.jpg" and the optional mask
  // "folder\_name.png" that stand in for `path`. A missing JPEG shows a message
  // and ends the program (exit code 1); a JPEG that cannot be decoded is
  // logged and gives 0 with no pixels. A mask of another size is ignored.
  int LoadSeparated(const char* path);
  // True when the colour JPEG that LoadSeparated would read for `path` exists.
  static bool SeparatedExists(const char* path);
  // For a picture file that is there but does not decode: logs it and tells
  // whether its separated form may stand in. Without one the picture is
  // missing and the program goes on.
  static bool FallBackAfterUndecoded(const char* path);

  // Copies the rectangle at (x, y) of w x h pixels into `dst` as packed rows
  // of w pixels each. Parts outside the picture are left untouched in `dst`.
  void CopyRect(int x, int y, int w, int h, unsigned char* dst) const;
  // Swaps the rows top to bottom in place.
  void FlipVertical();
  // Gives the pixels back; calling it again does nothing.
  void Free();

  int BytesPerPixel() const { return m_nBpp / 8; }

  unsigned char* m_pPixels;  // always ours (runtime heap), whichever reader made it
  int32_t m_nWidth;
  int32_t m_nHeight;
  int32_t m_nBpp;  // 24 or 32
  bool m_bFromDevIL;  // decoded by the image library
  uint32_t m_ilImage;  // 0: the library keeps no image of ours

 private:
  void Clear();
  int LoadWithLibrary(const char* path);
};

// Our own reader of uncompressed true-colour TGA files (24 or 32 bits, no
// colour map; an ID field is skipped). Returns the rows as stored in the file
// (bottom first unless the descriptor's bit 5 is set), each pixel R, G, B (, A),
// in a block to give back with free(), and fills `header`. Null on every
// failure, with a line on the standard output when the file cannot be opened.
unsigned char* LoadTGA(const char* path, TgaHeader* header);

// Starts the image library before the entry point runs.
void InitImageLibrary();
