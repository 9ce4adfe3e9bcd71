// The session's player operations: the current player's name in game.cfg,
// adding, deleting and renaming players with their profile and saved game.
// A name is checked before it reaches any path, and two names that share
// their files are one player, so no player's files are ever taken by another.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/framework/FileUtil.h"
#include "engine/framework/Log.h"
#include "engine/framework/PlayerName.h"
#include "frontend/PlayerList.h"
#include "frontend/ProfileFile.h"
#include "frontend/Records.h"
#include "game/session/GameSession.h"
#include "game/session/SavedGame.h"
#include "platform/FileSystem.h"
#include "platform/SafeFile.h"

namespace {

const char kCurrentPlayerFile[] = "_save//game.cfg";

void DeleteIfThere(const String& path) {
  if (!path.IsEmpty() && PathIsFile(path.c_str())) DeleteFile(path.c_str());
}

bool SameBytes(const char* a, const char* b) {
  FILE* fa = OpenFile(a, "rb");
  FILE* fb = OpenFile(b, "rb");
  bool same = fa && fb;
  while (same) {
    const int ca = std::fgetc(fa), cb = std::fgetc(fb);
    if (ca != cb) same = false;
    if (ca == EOF || cb == EOF) break;
  }
  if (fa) std::fclose(fa);
  if (fb) std::fclose(fb);
  return same;
}

}  // namespace

int GameSession::LoadCurrentPlayer() {
  FILE* f = OpenFile(kCurrentPlayerFile, "rt");
  if (!f) return 0;
  String name;
  name.ReadLine(f);
  std::fclose(f);
  if (!name.IsEmpty() && name.c_str()[name.GetLength() - 1] == '\r') name.DropLast(1);
  // A name that is no player name is as good as none.
  if (!IsValidPlayerName(name)) {
    g_log.Printf("game.cfg holds no valid player name - ignored\n");
    return 0;
  }
  m_playerName = name;
  LoadProfile();
  return 1;
}

void GameSession::SaveCurrentPlayer() {
  if (IsValidPlayerName(m_playerName)) {
    EnsureFolder("_save");
    SafeFileWriter writer;
    if (FILE* f = writer.Open(kCurrentPlayerFile, "wt")) {
      if (std::fputs(m_playerName.c_str(), f) < 0 || std::fputc('\n', f) == EOF)
        writer.Abort();
      else
        writer.Commit();
    }
  }
  SaveProfile();
}

bool GameSession::AddPlayer(const char* name) {
  if (!IsValidPlayerName(name)) return false;
  // A listed player, or a line whose files these would be, is never wiped.
  if (PlayerExists(name)) return false;
  std::vector<std::string> names = ReadPlayerList();
  names.push_back(name);
  if (!WritePlayerList(names)) return false;
  m_playerName = name;
  DeleteIfThere(GetSaveGamePath(name));
  ResetProfile();
  SaveCurrentPlayer();
  return true;
}

bool GameSession::DeletePlayer(const char* name) {
  if (!IsValidPlayerName(name)) return false;
  std::vector<std::string> names = ReadPlayerList();
  const int at = FindPlayer(names, name);
  if (at < 0) return false;
  names.erase(names.begin() + at);
  if (!WritePlayerList(names)) return false;
  DeleteIfThere(GetProfilePath(name));
  DeleteIfThere(GetSaveGamePath(name));
  if (names.empty()) {
    m_playerName = "empty";
  } else if (SamePlayer(m_playerName, name)) {
    m_playerName = names[0].c_str();
    LoadProfile();
  }
  return true;
}

bool GameSession::RenamePlayer(const char* oldName, const char* newName) {
  if (!IsValidPlayerName(oldName) || !IsValidPlayerName(newName)) return false;
  std::vector<std::string> names = ReadPlayerList();
  const int at = FindPlayer(names, oldName);
  if (at < 0) return false;
  // The new name must not take the files of anyone else, listed or not.
  for (const std::string& line : ReadPlayerLines())
    if (SamePlayer(line.c_str(), newName) && !SamePlayer(line.c_str(), oldName)) return false;

  if (SamePlayer(oldName, newName)) {
    // The same files under another spelling: only the list changes.
    names[at] = newName;
    if (!WritePlayerList(names)) return false;
    g_records.RenameInGameRows(oldName, newName);
    g_records.Save(0);
    m_playerName = newName;
    LoadProfile();
    return true;
  }

  // The new files first, each checked; the old ones go only when the new
  // ones and the list are in place.
  m_playerName = oldName;
  LoadProfile();
  const String oldSave = GetSaveGamePath(oldName), newSave = GetSaveGamePath(newName);
  const String oldProfile = GetProfilePath(oldName), newProfile = GetProfilePath(newName);
  auto undo = [&]() {
    DeleteIfThere(newProfile);
    DeleteIfThere(newSave);
    m_playerName = oldName;
    return false;
  };
  m_playerName = newName;
  if (!SaveProfile()) return undo();
  if (PathIsFile(oldSave.c_str()) &&
      (!CopyFile(oldSave.c_str(), newSave.c_str(), false) || !SameBytes(oldSave.c_str(), newSave.c_str()))) {
    g_log.Printf("RENAME: the saved game could not be copied to '%s' - nothing renamed\n", newSave.c_str());
    return undo();
  }
  names[at] = newName;
  if (!WritePlayerList(names)) return undo();
  DeleteIfThere(oldSave);
  DeleteIfThere(oldProfile);
  g_records.RenameInGameRows(oldName, newName);
  g_records.Save(0);
  return true;
}
