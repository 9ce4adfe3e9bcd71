/*
 * Saves the edited level after backing up its existing files, then records the level number and
 * clears the edited flag, both of which the leaving check tests.
 */
#include <string>

#include "game/app/GameApp.h"
#include "game/editor/Editor.h"
#include "game/session/GameSession.h"
#include "game/world/LevelFiles.h"
#include "platform/FileSystem.h"

bool SaveEditedLevel(GameApp& app) {
  const int level = g_session.m_level;
  // The copies must come before SaveLevel, which writes these same files; an older .bak is
  // overwritten.
  for (const char* ext : {"path", "curve", "map", "cfg"}) {
    const std::string name = LevelFileName(level, ext);
    if (PathIsFile(name.c_str())) CopyFile(name.c_str(), (name + ".bak").c_str(), false);
  }
  const bool ok = app.SaveLevel();
  // The files now hold the world in memory.
  g_levelFromFiles = level;
  g_levelEdited = 0;
  return ok;
}

void SaveLevelBeforeLeaving(GameApp& app) {
  if (g_levelFromFiles != g_session.m_level || !g_levelEdited) return;
  SaveEditedLevel(app);
}
