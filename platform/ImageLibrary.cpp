/*
 * Starts DevIL on first use, hands it picture bytes that ReadCheckedPicture has accepted, and
 * drains its errors. Pictures load into whichever library image is bound, so the caller binds one
 * first.
 */
#include "platform/ImageLibrary.h"

#include <IL/il.h>

#include <vector>

#include "platform/PictureHeader.h"

void EnsureImageLibrary() {
  static bool started = false;
  if (started) return;
  started = true;
  ilInit();
  ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
  ilEnable(IL_ORIGIN_SET);
}

unsigned TakeImageLibraryError() {
  unsigned first = IL_NO_ERROR;
  // The limit ends the loop even if the library keeps reporting errors.
  for (int i = 0; i < 64; ++i) {
    ILenum e = ilGetError();
    if (e == IL_NO_ERROR) break;
    if (first == IL_NO_ERROR) first = e;
  }
  return first;
}

bool LoadCheckedPicture(const std::string& resolvedPath, std::string* why) {
  EnsureImageLibrary();
  std::vector<uint8_t> bytes;
  PictureHeader header;
  if (!ReadCheckedPicture(resolvedPath, bytes, &header, why)) return false;
  ILenum type = IL_TYPE_UNKNOWN;
  // The kind comes from the check, so a PNG named "a.jpg" is still loaded as PNG.
  switch (header.kind) {
    case PICTURE_PNG:
      type = IL_PNG;
      break;
    case PICTURE_JPEG:
      type = IL_JPG;
      break;
    case PICTURE_BMP:
      type = IL_BMP;
      break;
    case PICTURE_TGA:
      type = IL_TGA;
      break;
    default:
      break;
  }
  if (!ilLoadL(type, bytes.data(), static_cast<ILuint>(bytes.size()))) {
    if (why) *why = "the image library could not decode it";
    return false;
  }
  return true;
}
