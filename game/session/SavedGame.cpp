// Writing and reading the saved game. The reader takes nothing until the
// whole file has checked out: a damaged file leaves the running game as it
// was, is moved aside and is reported.
#include "game/session/SavedGame.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/framework/FileUtil.h"
#include "engine/framework/Log.h"
#include "engine/framework/Messages.h"
#include "engine/framework/PlayerName.h"
#include "frontend/BinaryFields.h"
#include "frontend/DamagedFile.h"
#include "game/app/GameState.h"
#include "game/chain/ChainController.h"
#include "game/chain/Gem.h"
#include "game/chain/GemResources.h"
#include "game/flow/FrontEndLink.h"
#include "game/flow/LevelFlow.h"
#include "game/flow/LevelFlowLink.h"
#include "game/session/GameSession.h"
#include "game/shooter/Shooter.h"
#include "game/shooter/SkinPowers.h"
#include "platform/FileSystem.h"
#include "platform/SafeFile.h"

namespace {

// Walks the session's field list and looks at every float.
class FiniteCheck {
 public:
  // Whole numbers cannot be infinite or NaN; this overload is there so that GameSession::Fields
  // can pass them through the same visitor.
  void Field(const int32_t&) {}
  void Field(const float& v) { m_ok = m_ok && std::isfinite(v); }
  // Arrays are taken apart element by element, and an array of arrays comes back here until single
  // numbers are left.
  template <class T, size_t N>
  void Field(const T (&a)[N]) {
    for (const T& e : a) Field(e);
  }
  bool Ok() const { return m_ok; }

 private:
  bool m_ok = true;
};

bool In(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Stage levels run from 1 to kStageLevelCount; besides them just the four tower levels from
// kFirstTowerLevel on can be saved.
bool SavedLevel(int level) {
  return In(level, 1, kStageLevelCount) || In(level, kFirstTowerLevel, kFirstTowerLevel + 3);
}

const int kShooterBytes = 4 * kShooterRecordWords;

// Everything a saved game holds, read and checked, not yet taken.
struct SavedImage {
  int level = 0;
  unsigned char session[GameSession::kSavedBlockSize];
  Profile profile;
  unsigned char shooter[kShooterBytes];
  std::vector<unsigned char> gems;  // Gem::kFileSize bytes a gem
  unsigned char controller[ChainController::kRecordSize];
};

bool ReadExactly(FILE* f, unsigned char* out, size_t n) { return std::fread(out, 1, n, f) == n; }

// Leaves the position at the start of the file, so the caller can go on reading from the first
// byte. Gives -1 when the size cannot be found.
long FileSize(FILE* f) {
  if (std::fseek(f, 0, SEEK_END) != 0) return -1;
  const long size = std::ftell(f);
  if (std::fseek(f, 0, SEEK_SET) != 0) return -1;
  return size;
}

// The session block and the profile body that follows it; why not, or null.
const char* ReadSessionPart(FILE* f, int levelAtStart, unsigned char* block, Profile& profile) {
  if (!ReadExactly(f, block, GameSession::kSavedBlockSize)) return "session block cut short";
  // The block is unpacked into a spare session, so refused values never reach g_session. The
  // caller gets the raw block and the profile and applies them itself once everything has passed.
  std::unique_ptr<GameSession> spare(new GameSession);
  ::ReadFields(*spare, block);
  if (!SavedSessionChecksOut(*spare, levelAtStart)) return "session values out of range";
  if (!profile.Read(f)) return "profile body does not check out";
  return nullptr;
}

// The creature, the gems and the controller, each checked on a spare.
const char* ReadWorldPart(FILE* f, long fileSize, SavedImage& image) {
  if (!ReadExactly(f, image.shooter, kShooterBytes)) return "creature block cut short";
  {
    int32_t words[kShooterRecordWords];
    for (int k = 0; k < kShooterRecordWords; ++k) words[k] = GetInt32(image.shooter + 4 * k);
    std::unique_ptr<Shooter> spare(new Shooter);
    if (!spare->FromWords(words)) return "creature values out of range";
  }
  unsigned char countBytes[4];
  if (!ReadExactly(f, countBytes, 4)) return "gem count missing";
  const int32_t count = GetInt32(countBytes);
  const long at = std::ftell(f);
  if (at < 0) return "file position unknown";
  // The count must fit the bytes that are really there, controller included.
  const int64_t left = static_cast<int64_t>(fileSize) - at;
  // Checked before the resize below, so a damaged count cannot ask for a huge buffer. The match is
  // exact: with 2 gems, the bytes left must be 2 * Gem::kFileSize + ChainController::kRecordSize,
  // and a single byte more or less refuses the file. The 64-bit product cannot overflow.
  if (count < 0 || count > kMaxSavedGems ||
      static_cast<int64_t>(count) * Gem::kFileSize + ChainController::kRecordSize != left)
    return "gem count does not match the file";
  image.gems.resize(static_cast<size_t>(count) * Gem::kFileSize);
  if (count > 0 && !ReadExactly(f, image.gems.data(), image.gems.size())) return "gems cut short";
  // Each record is unpacked into a throwaway gem just to have its values checked; LoadGame unpacks
  // the same bytes again for the real chain.
  for (int32_t i = 0; i < count; ++i) {
    Gem g;
    if (!g.FromBytes(image.gems.data() + static_cast<size_t>(i) * Gem::kFileSize)) return "gem out of range";
  }
  if (!ReadExactly(f, image.controller, ChainController::kRecordSize)) return "chain controller cut short";
  // The controller's list also carries the pop-up anchor: keep it as it is.
  const float color[3] = {g_popupColor[0], g_popupColor[1], g_popupColor[2]};
  const float x = g_popupX, y = g_popupY;
  std::unique_ptr<ChainController> spare(new ChainController);
  const bool ok = spare->FromBytes(image.controller);
  // Put back before ok is looked at, so the globals are unchanged whether the record passes or is
  // refused.
  for (int i = 0; i < 3; ++i) g_popupColor[i] = color[i];
  g_popupX = x, g_popupY = y;
  if (!ok) return "chain controller values out of range";
  return nullptr;
}

// Reads the parts in the order SaveGame writes them and stops at the first that fails. The result
// is null when the file is good, otherwise the reason that LoadGame hands to KeepDamagedFile.
const char* ReadImage(FILE* f, SavedImage& image) {
  const long size = FileSize(f);
  if (size < 0) return "size unknown";
  unsigned char levelBytes[4];
  if (!ReadExactly(f, levelBytes, 4)) return "level number missing";
  image.level = GetInt32(levelBytes);
  if (!SavedLevel(image.level)) return "level number out of range";
  if (const char* why = ReadSessionPart(f, image.level, image.session, image.profile)) return why;
  return ReadWorldPart(f, size, image);
}

}  // namespace

void (*g_pfnReloadSavedLevel)() = ReloadLoadedLevel;

// For an accepted name such as "Ann Lee" the result is "_save\Ann_Lee.sav". Callers must test for
// the empty string before they open anything.
String GetSaveGamePath(const char* name) {
  const char* text = name ? name : g_session.m_playerName.c_str();
  if (!IsPlayerFileName(text)) return String();
  String path("_save\\");
  path += text;
  path += ".sav";
  path.ReplaceAll(" ", "_");
  return path;
}

void InstallSavedGameLinks() {
  g_pfnGetSaveGamePath = []() { return GetSaveGamePath(nullptr); };
  g_pfnSaveGame = []() { return g_session.SaveGame(); };
}

// Checks run from the general to the particular: finite floats first, then the level, which must
// equal the number at the head of the file, then the range of each value. The first failure ends
// it, and the session passed in is not changed.
bool SavedSessionChecksOut(const GameSession& s, int levelAtStart) {
  FiniteCheck floats;
  GameSession::Fields(floats, s);
  if (!floats.Ok()) return false;
  if (s.m_level != levelAtStart || !SavedLevel(s.m_level)) return false;
  if (!In(s.m_editorOn, 0, 1) || !In(s.m_editorMode, 0, 3)) return false;
  if (!In(s.m_gameState, GS_LEVEL, GS_CHALLENGE_RESULTS)) return false;
  if (!In(s.m_stage, 1, kStageCount) || !In(s.m_levelInStage, 1, kStageLevelCount)) return false;
  if (!In(s.m_colorCount, 1, 10)) return false;
  if (!In(s.m_challengeTower, 0, kTowerCount - 1) || !In(s.m_challengeMode, 0, 1)) return false;
  if (!In(s.m_challengeWave, 0, 1000000)) return false;
  // Counts and scores the play goes on adding to: far beyond any game, so
  // that what a level adds never runs past the int range.
  if (!In(s.m_chainCount, 0, kMaxSavedCount) || !In(s.m_comboCount, 0, kMaxSavedCount)) return false;
  if (!In(s.m_lives, 0, kMaxSavedCount)) return false;
  for (int score : {s.m_totalScore, s.m_levelScore, s.m_extraLifeScore, s.m_shownScore})
    if (!In(score, 0, kMaxSavedScore)) return false;
  for (int stat : s.m_gameStats)
    if (!In(stat, 0, kMaxSavedScore)) return false;
  if (!In(s.m_levelMoney, 0, kMaxSavedMoney)) return false;
  // Times, places and the money bonus the play turns into whole numbers.
  for (float v : {s.m_levelTime, s.m_eagleEyeTime, s.m_skinPowerTime, s.m_playerX, s.m_playerZ, s.m_cameraA,
                  s.m_cameraB, s.m_cameraC, s.m_cameraFov})
    if (!(std::fabs(v) <= kMaxSavedMagnitude)) return false;
  // Written as a negated "inside the range" test, as with the magnitudes above, because a NaN
  // fails each comparison and is therefore refused too.
  if (!(s.m_moneyBonusPercent >= 0.0f && s.m_moneyBonusPercent <= 1000.0f)) return false;
  if (!In(s.m_mapNode, 0, kStageCount - 1)) return false;  // the chosen stage - 1
  if (!In(s.m_timedItem, -1, kBonusIconCount - 1)) return false;
  if (!In(s.m_skinBonusKindCount, 0, 8)) return false;
  for (int kind : s.m_skinBonusKinds)
    if (!In(kind, 0, kBonusIconCount - 1)) return false;
  // Picture numbers of the level's floor, road and sky.
  for (int n : {s.m_arenaTexture, s.m_arenaTextureExtra, s.m_roadTexture, s.m_roadTextureExtra, s.m_bgTexture,
                s.m_bgTextureExtra})
    if (!In(n, -1, 999)) return false;
  return true;
}

// The session block goes first and the profile straight after it, which is the order
// ReadSessionPart expects. A change here needs the same change there.
bool GameSession::WriteFields(FILE* f) const {
  unsigned char block[kSavedBlockSize];
  ::WriteFields(*this, block);
  return std::fwrite(block, sizeof block, 1, f) == 1 && m_profile.Write(f);
}

// m_level must already hold the level the block was saved for, since the block is checked against
// it. On failure neither the session nor its profile has been touched.
bool GameSession::ReadFields(FILE* f) {
  unsigned char block[kSavedBlockSize];
  Profile profile;
  if (ReadSessionPart(f, m_level, block, profile)) return false;
  ::ReadFields(*this, block);
  m_profile.CopyFrom(profile);
  return true;
}

// Everything goes through SafeFileWriter, and Commit is called just when each part was written.
// After a failure the earlier save stays in place and the result is false.
bool GameSession::SaveGame() {
  const String path = GetSaveGamePath(nullptr);
  if (path.IsEmpty()) return false;
  EnsureFolder("_save");
  SafeFileWriter writer;
  FILE* f = writer.Open(path.c_str(), "wb");
  if (!f) {
    g_log.Printf("SAVE GAME: '%s' could not be created\n", path.c_str());
    return false;
  }
  unsigned char word[4];
  PutInt32(word, m_level);
  // The && chain stops at the first failed write, and ok carries that on, so no later part is
  // written after a gap.
  bool ok = std::fwrite(word, 4, 1, f) == 1 && WriteFields(f) && g_shooter.Save(f);
  // The count has to come before the gem records, because the reader uses it to work out how many
  // bytes must follow.
  PutInt32(word, static_cast<int32_t>(g_chain.size()));
  ok = ok && std::fwrite(word, 4, 1, f) == 1;
  for (const Gem& g : g_chain) ok = ok && g.Write(f);
  ok = ok && g_chainController.Save(f);
  if (!ok) {
    writer.Abort();
  } else if (writer.Commit()) {
    return true;
  }
  g_log.Printf("SAVE GAME: '%s' could not be written, the previous one is kept\n", path.c_str());
  return false;
}

bool GameSession::LoadGame() {
  const String path = GetSaveGamePath(nullptr);
  FILE* f = path.IsEmpty() ? nullptr : OpenFile(path.c_str(), "rb");
  if (!f) {
    // Nothing to continue: the level starts without a chain.
    g_chain.clear();
    return false;
  }
  // The image is filled completely before any live state changes. That is why a damaged file can
  // simply return below, with the chain, the level and the creature as they were.
  std::unique_ptr<SavedImage> image(new SavedImage);
  const char* why = ReadImage(f, *image);
  std::fclose(f);
  if (why) {
    const bool kept = KeepDamagedFile(path.c_str(), why);
    ShowMessage(kept ? "The saved game of %s is damaged and cannot be continued.\nIt has been kept aside as %s.damaged."
                     : "The saved game of %s is damaged and cannot be continued.%s",
                m_playerName.c_str(), kept ? path.c_str() : "");
    return false;
  }

  // The whole file checked out: the level, then the saved values over it.
  g_chain.clear();
  // Set before the reload hook runs, as the hook is given no level number. The saved session and
  // profile then go over whatever the reload has set; in the other order the reload could undo
  // them.
  m_level = image->level;
  if (g_pfnReloadSavedLevel) g_pfnReloadSavedLevel();
  ::ReadFields(*this, image->session);
  m_profile.CopyFrom(image->profile);

  int32_t words[kShooterRecordWords];
  for (int k = 0; k < kShooterRecordWords; ++k) words[k] = GetInt32(image->shooter + 4 * k);
  // Shots still in flight belong to the game being replaced, so they are dropped before the saved
  // creature is put in.
  g_shooter.m_projectiles.SetSize(0);
  // The result is not tested, because the same words already passed on a spare Shooter in
  // ReadWorldPart. The same holds for the gems and the controller below.
  g_shooter.FromWords(words);
  // SetSkin is entered with no skin current, and the skin it gets comes from the profile, which
  // therefore has to be restored first.
  g_shooter.m_skin = -1;
  g_shooter.SetSkin(m_profile.m_selectedSkin);

  // ReadWorldPart sized the buffer as count * Gem::kFileSize, so the division leaves no remainder,
  // and an empty buffer gives an empty chain.
  const size_t count = image->gems.size() / Gem::kFileSize;
  for (size_t i = 0; i < count; ++i) {
    Gem g;
    g.Init();
    g.FromBytes(image->gems.data() + i * Gem::kFileSize);
    g_chain.push_back(g);
  }
  // Here the pop-up anchor inside the record is meant to take effect, unlike in the trial run in
  // ReadWorldPart, which puts the old one back.
  g_chainController.FromBytes(image->controller);
  m_dangerState = 0;
  RestoreSkinPowersAfterLoad(*this, m_profile.m_selectedSkin);
  return true;
}
