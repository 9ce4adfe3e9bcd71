// Writes the fuzz targets' seed corpora: records and files written by the
// game's own writers, and the game's own data files copied from the game
// folder (small ones; a picture gets the leading byte that picks its kind).
//
//   fuzz_make_seeds <corpus folder> <game folder>
//
// One folder per target under the corpus folder. A new target adds its seeds
// here: a row of the copy table, or a few lines of its writer.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/framework/GameConfig.h"
#include "frontend/PlayerList.h"
#include "frontend/Profile.h"
#include "frontend/Records.h"
#include "game/app/GameState.h"
#include "game/chain/ChainController.h"
#include "game/chain/Gem.h"
#include "game/session/GameSession.h"
#include "game/session/LevelGoals.h"
#include "game/shooter/Shooter.h"
#include "game/track/Curve.h"
#include "support/Harness.h"
#include "support/ResetModules.h"
#include "support/StraightTrack.h"
#include "tools/picgen/lib/PictureFiles.h"

namespace {

using Bytes = std::vector<unsigned char>;

std::string g_out;
int g_written = 0;

void Put(const std::string& target, const std::string& name, const Bytes& bytes) {
  const std::string dir = g_out + "/" + target;
  mkdir(g_out.c_str(), 0777);
  mkdir(dir.c_str(), 0777);
  std::ofstream(dir + "/" + name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ++g_written;
}

Bytes ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What a writer wrote into a FILE, as bytes.
Bytes Written(const std::function<void(FILE*)>& write) {
  FILE* f = std::tmpfile();
  write(f);
  std::fflush(f);
  std::rewind(f);
  Bytes b;
  int c;
  while ((c = std::fgetc(f)) != EOF) b.push_back(static_cast<unsigned char>(c));
  std::fclose(f);
  return b;
}

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Every file under `dir` (recursively).
void Walk(const std::string& dir, std::vector<std::string>& out) {
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    std::string p = dir + "/" + n;
    struct stat st;
    if (stat(p.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode))
      Walk(p, out);
    else
      out.push_back(p);
  }
  closedir(d);
}

struct CopyRule {
  const char* target;
  const char* ending;
  int prefix;  // leading byte put before the file, -1 none
  long maxBytes;
};

const CopyRule kCopies[] = {
    {"model", ".mkf", -1, 256 << 10},
    {"model", ".mkfo", -1, 256 << 10},
    {"model_group", ".mkg", -1, 256 << 10},
    {"model_group", ".mkgo", -1, 256 << 10},
    {"anim_list", ".anim", -1, 64 << 10},
    {"font_table", ".font", -1, 64 << 10},
    {"font_list", "fonts.txt", -1, 64 << 10},
    {"picture", ".png", 0, 24 << 10},
    {"picture", ".jpg", 1, 48 << 10},
    {"screen", ".ui", -1, 64 << 10},
    {"skill_table", "skill.txt", -1, 256 << 10},
    {"sound", ".ogg", -1, 24 << 10},
    {"music", ".mo3", -1, 1 << 20},
    {"map_path", "map.pts", -1, 256 << 10},
    {"prefab_list", "objects/prefabs", -1, 64 << 10},
    {"stage_coords", "stageCoords.txt", -1, 64 << 10},
};

void CopyGameFiles(const std::string& game) {
  std::vector<std::string> files;
  Walk(game, files);
  for (const CopyRule& rule : kCopies)
    for (const std::string& path : files) {
      if (!EndsWith(path, rule.ending)) continue;
      Bytes b = ReadAll(path);
      if (static_cast<long>(b.size()) > rule.maxBytes) continue;
      if (rule.prefix >= 0) b.insert(b.begin(), static_cast<unsigned char>(rule.prefix));
      std::string name = path.substr(game.size() + 1);
      for (char& c : name)
        if (c == '/') c = '_';
      Put(rule.target, name, b);
    }
}

void PictureSeeds() {
  picgen::Picture pic(9, 7, picgen::MakeRgba(200, 80, 30, 180));
  const char* tmp = "/tmp/qv_seed_picture";
  struct Kind {
    int prefix;
    std::function<bool(const std::string&)> write;
  } kinds[] = {
      {0, [&](const std::string& p) { return picgen::WritePng(pic, p); }},
      {1, [&](const std::string& p) { return picgen::WriteJpeg(pic, p); }},
      {2, [&](const std::string& p) { return picgen::WriteBmp(pic, p); }},
      {3, [&](const std::string& p) { return picgen::WriteTga(pic, p, 32); }},
      {4, [&](const std::string& p) { return picgen::WriteTga(pic, p, 24, true); }},
  };
  for (const Kind& k : kinds) {
    if (!k.write(tmp)) continue;
    Bytes b = ReadAll(tmp);
    b.insert(b.begin(), static_cast<unsigned char>(k.prefix));
    Put("picture", "small_" + std::to_string(k.prefix), b);
  }
  unlink(tmp);
}

// A few of the game's levels, each folder in one input: its files in the
// order the level target parts them, and the same level without its later files.
void LevelSeeds(const std::string& game) {
  const char kSeparator[] = "\n--level-file--\n";
  for (int level : {1, 5, 23, 61}) {
    char base[32];
    std::snprintf(base, sizeof base, "/levels/%02d.", level);
    Bytes folder;
    int parts = 0;
    for (const char* ext : {"path", "curve", "map", "cfg"}) {
      const Bytes b = ReadAll(game + base + ext);
      if (b.empty()) break;
      if (parts++ > 0) folder.insert(folder.end(), kSeparator, kSeparator + sizeof kSeparator - 1);
      folder.insert(folder.end(), b.begin(), b.end());
      Put("level_files", "level_" + std::to_string(level) + "_" + std::to_string(parts), folder);
    }
  }
}

// Lines of splash.txt: pictures of the publisher's folder the fuzz target
// makes, in both separator styles, and lines that must name none.
void SplashSeeds() {
  const char* const lines[] = {"Pub\\SandTower.png\r\n", "Pub/shop_rockgun.jpg\n", "pub\\towerball.PNG",
                               "Pub\\..\\..\\_save\\x.png\n", "C:\\Pub\\IceTower.png\n", "\n"};
  int n = 0;
  for (const char* line : lines) Put("splash", "line_" + std::to_string(n++), Bytes(line, line + std::strlen(line)));
}

void RecordSeeds() {
  // Settings as the game first writes them.
  {
    GameConfig cfg;
    cfg.m_strPath = (g_out + "/settings.tmp").c_str();
    cfg.Save();
    Put("settings", "defaults", ReadAll(g_out + "/settings.tmp"));
    unlink((g_out + "/settings.tmp").c_str());
  }
  // The players list and the current player as the game writes them.
  {
    char game[] = "/tmp/qv_seeds_XXXXXX";
    char old[4096];
    if (mkdtemp(game) && getcwd(old, sizeof old) && chdir(game) == 0) {
      WritePlayerList({"Ann", "Bob Two", "cid"});
      Put("player_list", "three", ReadAll("_save/players.cfg"));
      g_session.m_playerName = "Bob Two";
      g_session.SaveCurrentPlayer();
      Put("game_cfg", "player", ReadAll("_save/game.cfg"));
      if (chdir(old) != 0) std::perror("chdir");
      if (std::system((std::string("rm -rf ") + game).c_str()) != 0) std::perror("rm");
    }
  }
  // Saved games as the game writes them: at a level start (no chain yet) and
  // in the middle of a level, with a chain, a shot's bonus stack and money.
  {
    char game[] = "/tmp/qv_seeds_XXXXXX";
    char old[4096];
    if (mkdtemp(game) && getcwd(old, sizeof old) && chdir(game) == 0) {
      mkdir("_save", 0777);
      Harness h;
      GameSession& s = g_session;
      s.m_playerName = "Fuzz";
      s.m_profile.SetDefaults();
      s.m_level = 23;
      s.StageOfLevel(23, &s.m_stage, &s.m_levelInStage);
      s.m_gameState = GS_LEVEL;
      s.m_colorCount = 5;
      RenewModuleObject(g_shooter);
      g_shooter.Init();
      g_chain.clear();
      if (s.SaveGame()) Put("saved_game", "level_start", ReadAll("_save/Fuzz.sav"));
      track::Build(20.0f, 10.0f);
      for (int i = 0; i < 8; ++i) track::AddLayers(10.0f - 0.24f * i, {i % 5, (i + 2) % 5});
      track::At(3).m_bonus = 2;
      s.m_totalScore = 12345;
      s.m_profile.m_money = 4000;
      g_shooter.AddBonusShots(2, 3);
      if (s.SaveGame()) Put("saved_game", "mid_level", ReadAll("_save/Fuzz.sav"));
      g_chain.clear();
      RenewModuleObject(g_shooter);
      if (chdir(old) != 0) std::perror("chdir");
      if (std::system((std::string("rm -rf ") + game).c_str()) != 0) std::perror("rm");
    }
  }
  // A new player's profile, and one after a few purchases.
  {
    Profile p;
    p.SetDefaults();
    Put("profile", "new", Written([&](FILE* f) { p.Write(f); }));
    p.m_money = 90000;
    p.ApplyPurchase(1);
    p.ApplyPurchase(0);
    p.RestockBonus(2);
    Put("profile", "shopped", Written([&](FILE* f) { p.Write(f); }));
  }
  {
    static Records r;
    r.SetDefaults();
    r.SubmitHighscore(5000, "Ann", 0);
    Bytes b(kRecordsFileSize);
    r.ToBytes(b.data());
    Put("records", "defaults", b);
  }
  {
    LevelGoals g;
    g.Clear();
    g.maxChain = 9;
    g.score = 4000;
    Put("level_goals", "chain", Written([&](FILE* f) { g.Write(f); }));
    g.Clear();
    g.numCombos = 7;
    Put("level_goals", "combos", Written([&](FILE* f) { g.Write(f); }));
  }
  {
    Curve c;
    c.AddSegment({0, 0}, {1, 0}, {2, 1}, {3, 1});
    c.AppendSegment({4, 3});
    c.AppendSegment({2, 5});
    c.m_segments[1].extraSteps = 4;
    Put("curve", "three_segments", Written([&](FILE* f) { c.Write(f); }));
  }
  // A chain in play: gems, the controller and the creature as a save holds them.
  {
    Harness h;
    track::Build(20.0f, 10.0f);
    for (int i = 0; i < 6; ++i) track::AddLayers(10.0f - 0.24f * i, {i % 3, (i + 1) % 3});
    track::At(2).m_bonus = 3;
    Gem& shot = track::Shoot(0.5f, 2.0f, 0.0f, 1.0f, 1);
    (void)shot;
    Bytes gems;
    for (const Gem& g : g_chain) {
      Bytes one(Gem::kFileSize);
      g.ToBytes(one.data());
      gems.insert(gems.end(), one.begin(), one.end());
    }
    Bytes flying(Gem::kFileSize);
    g_flyingGems[0].ToBytes(flying.data());
    Put("gem_record", "chain", gems);
    Bytes withShot = gems;
    withShot.insert(withShot.end(), flying.begin(), flying.end());
    Put("gem_record", "chain_and_shot", withShot);

    Bytes controller(ChainController::kRecordSize);
    g_chainController.ToBytes(controller.data());
    controller.insert(controller.end(), gems.begin(), gems.end());
    Put("controller_record", "chain", controller);

    RenewModuleObject(g_shooter);
    g_shooter.Init();
    Put("creature_record", "start", Written([&](FILE* f) { g_shooter.Save(f); }));
    g_shooter.AddBonusShots(2, 3);
    g_shooter.AddBonusShots(5, 2);
    Put("creature_record", "bonus_stack", Written([&](FILE* f) { g_shooter.Save(f); }));
    RenewModuleObject(g_shooter);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <corpus folder> <game folder>\n", argv[0]);
    return 2;
  }
  g_out = argv[1];
  mkdir(g_out.c_str(), 0777);
  char* full = realpath(g_out.c_str(), nullptr);
  char* game = realpath(argv[2], nullptr);
  if (!full || !game) return 1;
  g_out = full;
  const std::string gameDir = game;
  std::free(full);
  std::free(game);
  // The creature reads a picture of the game's when it is set up.
  fuzz::UseGameFiles("gfx");
  CopyGameFiles(gameDir);
  PictureSeeds();
  RecordSeeds();
  LevelSeeds(gameDir);
  SplashSeeds();
  std::printf("%d seed files in %s\n", g_written, g_out.c_str());
  return 0;
}
