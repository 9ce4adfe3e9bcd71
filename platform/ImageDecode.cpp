/*
 * Decodes a picture by way of a temporary library image: load, convert to bytes, copy into a
 * malloc block, delete the image. The result is emptied first and filled only after every step has
 * succeeded, when the caller takes over the pixels. Library errors are drained before the attempt,
 * so the code reported afterwards belongs to it.
 */
#include "platform/ImageDecode.h"

#include <IL/il.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/ImageLibrary.h"
#include "platform/Paths.h"

namespace {
// The image library refuses nothing on size; pictures this large are damage.
const int kMaxLibrarySide = 16384;
}  // namespace

bool DecodeImageFile(const char* path, ImageDecodeFormat format, DecodedImage* out, unsigned* libraryError,
                     std::string* refused) {
  if (libraryError) *libraryError = 0;
  if (refused) refused->clear();
  if (!out) return false;
  *out = DecodedImage();
  if (!path) return false;
  EnsureImageLibrary();
  TakeImageLibraryError();
  ILuint name = 0;
  ilGenImages(1, &name);
  ilBindImage(name);
  std::string resolved = ResolvePath(path);
  std::string why;
  bool ok = LoadCheckedPicture(resolved, &why);
  // A missing file leaves the reason empty, which lets the caller tell it from a file that was
  // refused.
  if (!ok && refused && access(resolved.c_str(), F_OK) == 0) *refused = why;
  int w = ok ? ilGetInteger(IL_IMAGE_WIDTH) : 0, h = ok ? ilGetInteger(IL_IMAGE_HEIGHT) : 0;
  ok = ok && w > 0 && h > 0 && w <= kMaxLibrarySide && h <= kMaxLibrarySide;
  int channels = 0;
  ILenum layout = IL_RGB;
  if (ok) {
    switch (format) {
      case IMAGE_DECODE_NATIVE:
        // An 8-bit picture, for instance, comes out as three channels.
        channels = ilGetInteger(IL_IMAGE_BITS_PER_PIXEL) == 32 ? 4 : 3;
        layout = channels == 4 ? IL_RGBA : IL_RGB;
        break;
      case IMAGE_DECODE_RGB: channels = 3; layout = IL_RGB; break;
      case IMAGE_DECODE_LUMINANCE: channels = 1; layout = IL_LUMINANCE; break;
    }
    ok = ilConvertImage(layout, IL_UNSIGNED_BYTE) != IL_FALSE && ilGetData();
  }
  unsigned char* pixels = nullptr;
  if (ok) {
    size_t size = static_cast<size_t>(w) * h * channels;
    pixels = static_cast<unsigned char*>(std::malloc(size));
    if (pixels) std::memcpy(pixels, ilGetData(), size);
    ok = pixels != nullptr;
  }
  // Taken before the image is deleted, so that an error from deleting is not reported as one from
  // decoding.
  unsigned error = TakeImageLibraryError();
  if (libraryError) *libraryError = error;
  ilDeleteImages(1, &name);
  if (!ok) return false;
  out->pixels = pixels;
  out->width = w;
  out->height = h;
  out->channels = channels;
  return true;
}
