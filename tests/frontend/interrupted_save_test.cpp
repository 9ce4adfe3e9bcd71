// Every file the game writes, interrupted: the writer is killed at random
// moments while it saves over and over, and stopped by a file-size limit at
// a random byte of its new content, 100 times each. Every time the file must
// hold the old content or the new, whole. What the interruptions leave in
// "_save" are temporary files only, which the next start removes. A writer
// the game gains is one more row of the table.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "TempGameFolder.h"
#include "engine/framework/GameConfig.h"
#include "frontend/PlayerList.h"
#include "frontend/Records.h"
#include "game/app/EditorConfig.h"
#include "game/app/GameApp.h"
#include "game/chain/Gem.h"
#include "game/editor/Editor.h"
#include "game/session/GameSession.h"
#include "game/session/SavedGame.h"
#include "game/track/Path.h"
#include "game/world/LevelFiles.h"
#include "platform/SafeFile.h"

namespace {

struct Writer {
  const char* what;
  const char* file;  // as it lands in the game folder
  // Puts the game's state for this generation (1 old, 2 new) in place.
  void (*prepare)(int generation);
  void (*save)();
};

GameConfig& Settings() {
  static GameConfig* cfg = new GameConfig();
  return *cfg;
}
void SettingsPrepare(int generation) {
  Settings().soundVolume = generation == 1 ? 0.25f : 0.75f;
  Settings().w = generation == 1 ? 800 : 1024;
}
void SettingsSave() { Settings().Save(); }

void ProfilePrepare(int generation) {
  g_session.m_playerName = "Ann Lee";
  g_session.m_profile.SetDefaults();
  g_session.m_profile.m_money = generation == 1 ? 1500 : 98000;
  if (generation == 2)
    for (int i = 0; i < 6; ++i) g_session.m_profile.RestockBonus(i);  // a longer file
}
void ProfileSave() { g_session.SaveProfile(); }

Records& TheRecords() {
  static Records* r = [] {
    Records* made = new Records();
    made->SetDefaults();
    return made;
  }();
  return *r;
}
void RecordsPrepare(int generation) {
  TheRecords().m_highscores[0].m_score = generation == 1 ? 1000 : 2000000;
}
void RecordsSave() { TheRecords().Save(0); }

void EditorPrepare(int generation) { g_session.m_level = generation == 1 ? 7 : 0x01020304; }
void EditorSave() { WriteEditorConfig(); }

std::vector<std::string>& ThePlayers() {
  static std::vector<std::string>* names = new std::vector<std::string>();
  return *names;
}
void PlayerListPrepare(int generation) {
  ThePlayers() = generation == 1 ? std::vector<std::string>{"Ann"}
                                 : std::vector<std::string>{"Ann", "Bob Two", "Cid", "Dora"};
}
void PlayerListSave() { WritePlayerList(ThePlayers()); }

void CurrentPlayerPrepare(int generation) {
  g_session.m_playerName = generation == 1 ? "Ann" : "Bob Two";
  g_session.m_profile.SetDefaults();
}
void CurrentPlayerSave() { g_session.SaveCurrentPlayer(); }

void SavedGamePrepare(int generation) {
  GameSession& s = g_session;
  s.m_playerName = "Ann Lee";
  s.m_profile.SetDefaults();
  s.m_level = generation == 1 ? 5 : 23;
  s.m_totalScore = generation == 1 ? 100 : 765432;
  g_chain.clear();
  for (int i = 0; i < (generation == 1 ? 2 : 12); ++i) {
    Gem g;
    g.Init();
    // Init draws these at random.
    g.m_spareAngle = 30.0f * static_cast<float>(i);
    g.m_rot = Vec3{0.0f, 0.0f, 0.0f};
    g.m_yawOffset = 0.0f;
    g.m_distance = 9.0f - 0.24f * static_cast<float>(i);
    g.m_colors[0] = i % 4;
    g_chain.push_back(g);
  }
}
void SavedGameSave() { g_session.SaveGame(); }

// A level in the editor: its track, curve, objects and settings. The file a
// row looks at is the big one, and those the save writes before it are
// small, so that a size limit mostly stops the save in the row's own file.
enum LevelPart { kTrack, kCurve, kObjects, kSettings };
const int kEditedLevel = 5;

void PutLevelInMemory(int generation, LevelPart big) {
  mkdir("levels", 0777);
  GameSession& s = g_session;
  s.m_level = kEditedLevel;
  const float shift = static_cast<float>(generation);
  Path& path = g_levelPath;
  path.m_points.SetSize(0);
  const int points = big != kTrack ? 2 : (generation == 1 ? 10 : 60);
  for (int i = 0; i < points; ++i) path.AppendPoint(shift + 0.5f * static_cast<float>(i), 0.1f * static_cast<float>(i));
  Curve& curve = g_gameApp.m_curve;
  curve.m_segments.SetSize(0);
  curve.m_step = generation;
  if (big == kCurve) {
    curve.AddSegment({shift, 0}, {1, 0}, {2, 1}, {3, 1});
    for (int i = 0; i < (generation == 1 ? 2 : 12); ++i) curve.AppendSegment({4.0f + i, shift + i % 3});
  }
  Arena& arena = g_gameApp.m_arena;
  arena.m_objects.SetSize(big != kObjects ? 0 : (generation == 1 ? 2 : 14));
  for (int i = 0; i < arena.m_objects.GetSize(); ++i) {
    arena.m_objects[i].m_prefabId = 1 + i % 2;
    arena.m_objects[i].m_pos = Vec3{shift, 0.0f, static_cast<float>(i)};
  }
  s.m_arenaTexture = generation;
  s.m_roadTexture = generation == 1 ? 1 : 12345;
  s.m_cameraA = generation == 1 ? 40.0f : 65.0f;
  s.m_goals.Clear();
  if (generation == 2) {
    s.m_goals.score = 123456;
    s.m_goals.maxChain = 17;
  }
  g_pickedGoalsLevel = -1;
}
template <LevelPart Big>
void LevelPrepare(int generation) {
  PutLevelInMemory(generation, Big);
}
// The editor's backups copy the files that are there: the generation's
// files are put in place first, so the save backs them up.
template <LevelPart Big>
void LevelBackupPrepare(int generation) {
  PutLevelInMemory(generation, Big);
  g_gameApp.SaveLevel();
}
void LevelSave() { SaveEditedLevel(g_gameApp); }

const Writer kWriters[] = {
    {"settings", "_save/Cfg.state", SettingsPrepare, SettingsSave},
    {"profile", "_save/Ann_Lee.pla", ProfilePrepare, ProfileSave},
    {"records", "_save/records_0.rec", RecordsPrepare, RecordsSave},
    {"editor settings", "_save/editor.cfg", EditorPrepare, EditorSave},
    {"players list", "_save/players.cfg", PlayerListPrepare, PlayerListSave},
    {"current player", "_save/game.cfg", CurrentPlayerPrepare, CurrentPlayerSave},
    {"saved game", "_save/Ann_Lee.sav", SavedGamePrepare, SavedGameSave},
    {"level track", "levels/05.path", LevelPrepare<kTrack>, LevelSave},
    {"level curve", "levels/05.curve", LevelPrepare<kCurve>, LevelSave},
    {"level objects", "levels/05.map", LevelPrepare<kObjects>, LevelSave},
    {"level settings", "levels/05.cfg", LevelPrepare<kSettings>, LevelSave},
    {"level track backup", "levels/05.path.bak", LevelBackupPrepare<kTrack>, LevelSave},
    {"level curve backup", "levels/05.curve.bak", LevelBackupPrepare<kCurve>, LevelSave},
    {"level objects backup", "levels/05.map.bak", LevelBackupPrepare<kObjects>, LevelSave},
    {"level settings backup", "levels/05.cfg.bak", LevelBackupPrepare<kSettings>, LevelSave},
};

const int kRounds = 100;

class InterruptedSave : public TempGameFolder, public ::testing::WithParamInterface<Writer> {
 protected:
  // The file as generation g writes it.
  std::vector<unsigned char> Content(int g) {
    GetParam().prepare(g);
    GetParam().save();
    return ReadAll(GetParam().file);
  }
  // Puts the old file back before each round.
  void RestoreOld() {
    GetParam().prepare(1);
    GetParam().save();
  }
  // Temporary files left in the written file's folder.
  int TempFiles() {
    const std::string file = GetParam().file;
    const std::string folder = file.substr(0, file.find('/'));
    int n = 0;
    if (DIR* d = opendir(folder.c_str())) {
      while (dirent* e = readdir(d)) n += std::string(e->d_name).find(".tmp") != std::string::npos ? 1 : 0;
      closedir(d);
    }
    return n;
  }
  int RemoveTemps() {
    const std::string file = GetParam().file;
    return RemoveStaleSaveTemps(file.substr(0, file.find('/')).c_str());
  }
};

TEST_P(InterruptedSave, KilledAtRandomMomentsLeavesTheOldOrTheNewFileWhole) {
  const auto before = std::chrono::steady_clock::now();
  const std::vector<unsigned char> newer = Content(2);
  const long saveUs = static_cast<long>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - before).count());
  const std::vector<unsigned char> older = Content(1);
  ASSERT_FALSE(older.empty());
  ASSERT_NE(older, newer);
  std::mt19937 rng(20261219u);
  // The kills fall over the whole save, however long a save takes here (a
  // level's files sync one after the other).
  std::uniform_int_distribution<long> delayUs(0, std::max(4000L, 2 * saveUs));
  int old = 0, fresh = 0;
  for (int round = 0; round < kRounds; ++round) {
    RestoreOld();
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      GetParam().prepare(2);
      for (;;) GetParam().save();
    }
    usleep(static_cast<useconds_t>(delayUs(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    const std::vector<unsigned char> now = ReadAll(GetParam().file);
    ASSERT_TRUE(now == older || now == newer) << GetParam().what << ": round " << round << ", " << now.size()
                                              << " bytes";
    (now == older ? old : fresh) += 1;
  }
  const int temps = TempFiles();
  const int removed = RemoveTemps();
  EXPECT_EQ(removed, temps);
  EXPECT_EQ(TempFiles(), 0);
  std::printf("[ figures  ] %s killed %d times: old file %d, new file %d, damaged 0; %d unfinished temporary "
              "files, all removed\n",
              GetParam().what, kRounds, old, fresh, temps);
}

TEST_P(InterruptedSave, StoppedByAFileSizeLimitLeavesTheOldFileWhole) {
  const std::vector<unsigned char> newer = Content(2);
  const std::vector<unsigned char> older = Content(1);
  std::mt19937 rng(7u);
  std::uniform_int_distribution<long> limit(0, static_cast<long>(newer.size()) - 1);
  int killed = 0;
  for (int round = 0; round < kRounds; ++round) {
    RestoreOld();
    // The new state is made before the limit: what is stopped is the save.
    GetParam().prepare(2);
    const long bytes = limit(rng);
    const int sig = RunKilledMidWrite(bytes, [] { GetParam().save(); });
    killed += sig == SIGXFSZ ? 1 : 0;
    ASSERT_EQ(ReadAll(GetParam().file), older) << GetParam().what << ": limit " << bytes;
  }
  EXPECT_EQ(killed, kRounds);
  const int temps = TempFiles();
  EXPECT_EQ(RemoveTemps(), temps);
  EXPECT_EQ(TempFiles(), 0);
  std::printf("[ figures  ] %s stopped by a size limit %d times: old file %d, damaged 0; %d temporary files "
              "removed\n",
              GetParam().what, kRounds, kRounds, temps);
}

INSTANTIATE_TEST_SUITE_P(EveryFileTheGameWrites, InterruptedSave, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer>& info) {
                           std::string n = info.param.what;
                           for (char& c : n)
                             if (c == ' ') c = '_';
                           return n;
                         });

}  // namespace
