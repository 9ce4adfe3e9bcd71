// Composes the game's music module and writes it where the game opens it.
//   make_music <output file>
// The file is an XM module; the game's audio layer knows it by its content,
// whatever the file's extension.
#include <cstdio>

#include "platform/SafeFile.h"
#include "tools/music/Composer.h"
#include "tools/music/XmWriter.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: make_music <output file>\n");
    return 2;
  }
  std::vector<uint8_t> bytes = xm::Write(music::Compose());
  if (bytes.empty()) {
    fprintf(stderr, "make_music: the module breaks a format limit\n");
    return 1;
  }
  SafeFileWriter writer;
  FILE* f = writer.Open(argv[1], "wb");
  if (!f || fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || !writer.Commit()) {
    fprintf(stderr, "make_music: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
