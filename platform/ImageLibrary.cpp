#include "platform/ImageLibrary.h"

#include <IL/il.h>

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
  for (int i = 0; i < 64; ++i) {
    ILenum e = ilGetError();
    if (e == IL_NO_ERROR) break;
    if (first == IL_NO_ERROR) first = e;
  }
  return first;
}
