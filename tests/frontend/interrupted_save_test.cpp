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

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "TempGameFolder.h"
#include "engine/framework/GameConfig.h"
#include "frontend/PlayerList.h"
#include "frontend/Records.h"
#include "game/app/EditorConfig.h"

#include "game/session/GameSession.h"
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

const Writer kWriters[] = {
    {"settings", "_save/Cfg.state", SettingsPrepare, SettingsSave},
    {"profile", "_save/Ann_Lee.pla", ProfilePrepare, ProfileSave},
    {"records", "_save/records_0.rec", RecordsPrepare, RecordsSave},
    {"editor settings", "_save/editor.cfg", EditorPrepare, EditorSave},
    {"players list", "_save/players.cfg", PlayerListPrepare, PlayerListSave},
    {"current player", "_save/game.cfg", CurrentPlayerPrepare, CurrentPlayerSave},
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
  const std::vector<unsigned char> newer = Content(2);
  const std::vector<unsigned char> older = Content(1);
  ASSERT_FALSE(older.empty());
  ASSERT_NE(older, newer);
  std::mt19937 rng(20261219u);
  std::uniform_int_distribution<int> delayUs(0, 4000);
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
    const long bytes = limit(rng);
    const int sig = RunKilledMidWrite(bytes, [] {
      GetParam().prepare(2);
      GetParam().save();
    });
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
