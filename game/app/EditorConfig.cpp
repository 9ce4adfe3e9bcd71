/*
 * Splits the session's level into four bytes and commits them only after a full write; if the file
 * cannot be opened, nothing happens.
 */
#include "game/app/EditorConfig.h"

#include <cstdint>
#include <cstdio>

#include "game/session/GameSession.h"
#include "platform/SafeFile.h"

// The level number current at shut-down, for the editor; nothing else.
void WriteEditorConfig() {
  SafeFileWriter writer;
  FILE* f = writer.Open("_save\\editor.cfg", "wb");
  if (!f) return;
  const uint32_t level = static_cast<uint32_t>(g_session.m_level);
  // Shifting fixes the byte order on every machine: level 258 gives 2, 1, 0, 0.
  const unsigned char bytes[4] = {static_cast<unsigned char>(level), static_cast<unsigned char>(level >> 8),
                                  static_cast<unsigned char>(level >> 16), static_cast<unsigned char>(level >> 24)};
  if (std::fwrite(bytes, 1, sizeof bytes, f) != sizeof bytes) {
    writer.Abort();
    return;
  }
  writer.Commit();
}
