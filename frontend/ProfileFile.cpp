// The session's profile operations: saving, loading, resetting and deleting
// the current player's profile file, and buying from the shop.
#include "frontend/ProfileFile.h"

#include <cstdio>

#include "engine/framework/FileUtil.h"
#include "engine/framework/PlayerName.h"
#include "frontend/DamagedFile.h"
#include "frontend/Profile.h"
#include "game/session/GameSession.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"

String GetProfilePath(const char* name) {
  String path("_save\\");
  path += name ? name : g_session.m_playerName.c_str();
  path += ".pla";
  path.ReplaceAll(" ", "_");
  return path;
}

namespace {

// Only a player's name gives a profile path, so nothing else reaches a file
// name and nothing lands outside _save.
bool UsablePath(const String& path) {
  return IsPlayerFileName(g_session.m_playerName) && IsSafeDataPath(path.c_str());
}

}  // namespace

bool GameSession::SaveProfile() {
  String path = GetProfilePath(nullptr);
  if (!UsablePath(path)) return false;
  EnsureFolder("_save");
  SafeFileWriter writer;
  FILE* f = writer.Open(path.c_str(), "wb");
  if (!f) return false;
  if (!m_profile.Write(f)) {
    writer.Abort();
    return false;
  }
  return writer.Commit();
}

void GameSession::LoadProfile() {
  String path = GetProfilePath(nullptr);
  FILE* f = UsablePath(path) ? OpenFile(path.c_str(), "rb") : nullptr;
  if (!f) {
    // A profile that is there but cannot be read is kept aside, so the next
    // save does not write over it.
    if (UsablePath(path) && PathIsFile(path.c_str())) KeepDamagedFile(path.c_str(), "cannot be opened");
    ResetProfile();
    return;
  }
  // The body is the whole file: nothing may follow it.
  bool ok = m_profile.Read(f) && std::fgetc(f) == EOF;
  std::fclose(f);
  if (ok) return;
  KeepDamagedFile(path.c_str(), "profile body does not check out");
  ResetProfile();
}

void GameSession::DeleteProfile() {
  String path = GetProfilePath(nullptr);
  if (UsablePath(path)) DeleteFile(path.c_str());
}

void GameSession::ResetProfile() { m_profile.SetDefaults(); }

int Profile::BuyItem(int shopIndex) {
  if (shopIndex < 0 || shopIndex >= m_shopItems.GetSize()) return -1;
  bool life = m_shopItems[shopIndex].m_type == IT_LIFE;
  int opened = ApplyPurchase(shopIndex);
  if (life) g_session.m_lives += 1;
  g_session.SaveProfile();
  return opened;
}
