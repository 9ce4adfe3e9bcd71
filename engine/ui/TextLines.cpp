/*
 * Reads a text file character by character into a fixed buffer and adds each piece that is long
 * enough to the caller's list.
 */
#include "engine/ui/TextLines.h"

#include <cstdio>

#include "platform/FileSystem.h"

void LoadTextLines(Array<String>* lines, const char* path, int minLength) {
  if (!lines || !path) return;
  FILE* f = OpenFile(path, "r");
  if (!f) return;
  char line[1024];
  bool atEnd = false;
  while (!atEnd) {
    int len = 0;
    for (;;) {
      const int c = std::fgetc(f);
      if (c == EOF) {
        atEnd = true;
        break;
      }
      line[len++] = static_cast<char>(c);
      // Stopping one short leaves room for the terminator.
      if (c == '\n' || len == static_cast<int>(sizeof line) - 1) break;
    }
    if (len > 0 && line[len - 1] == '\n') --len;
    if (len > 0 && line[len - 1] == '\r') --len;
    line[len] = '\0';
    if (len >= minLength) lines->Add(String(line));
  }
  std::fclose(f);
}
