// Decodes a picture file with the image library into rows of bytes, top row
// first, packed with no gap between rows. The one place above the renderer's
// utility layer that calls the library for pictures.
#pragma once

#include <string>

// What the rows are made of: the picture's own depth (RGBA for 32-bit
// pictures, RGB for anything else), RGB, or one luminance byte a pixel.
enum ImageDecodeFormat { IMAGE_DECODE_NATIVE, IMAGE_DECODE_RGB, IMAGE_DECODE_LUMINANCE };

struct DecodedImage {
  unsigned char* pixels = nullptr;  // give back with free()
  int width = 0;
  int height = 0;
  int channels = 0;  // 1, 3 or 4
};

// Decodes `path` (a name as the game spells it; resolved here). True with
// `out` filled; false leaves `out` empty. `libraryError`, when given, gets the
// library's first error code of the attempt (0 for none). The file reaches
// the library only once our own header check has passed it (platform/
// PictureHeader.h); `refused`, when given, gets why the check refused a file
// that is there (empty otherwise).
bool DecodeImageFile(const char* path, ImageDecodeFormat format, DecodedImage* out, unsigned* libraryError = nullptr,
                     std::string* refused = nullptr);
