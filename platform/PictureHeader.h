// Our own check of a picture file before the image library decodes it: the
// library hangs on some tiny damaged files and allocates gigabytes on others
// before it looks at the size. A picture passes only when its kind is one we
// read (by content; TGA, which has no signature, by its name), its sides are
// 1 to 8192 and its stream is complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum PictureKind {
  PICTURE_NONE = 0,
  PICTURE_PNG,
  PICTURE_JPEG,
  PICTURE_BMP,
  PICTURE_TGA,
};

const int kMaxPictureSide = 8192;
// Picture files larger than this are refused unread.
const size_t kMaxPictureFileBytes = 64u << 20;

struct PictureHeader {
  PictureKind kind = PICTURE_NONE;
  int width = 0;
  int height = 0;
};

// Checks a whole picture file image. `tgaByName`: the file's name ends in
// ".tga" (any case), so bytes without another signature are taken as TGA.
// False with the reason in `why` for anything the check refuses.
bool CheckPictureBytes(const uint8_t* data, size_t size, bool tgaByName, PictureHeader* header, std::string* why);

// Reads the file at a resolved path whole (up to kMaxPictureFileBytes) and
// checks it. False with the reason when it cannot be read or is refused.
bool ReadCheckedPicture(const std::string& resolvedPath, std::vector<uint8_t>& bytes, PictureHeader* header,
                        std::string* why);
