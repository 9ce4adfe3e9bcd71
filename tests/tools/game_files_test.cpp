// Every data file the code opens, checked in the assembled game folder the way
// the game finds it: the name exactly as the code spells it, resolved from the
// game folder by the game's own resolver, then read by the game's own readers
// (pictures decoded, models parsed, sounds decoded, the music module opened,
// the effects script compiled), so a missing or damaged generated file fails
// here instead of at start-up or in the middle of a level.
//
// When code starts opening a new file, add it to the table below; the last
// test finds file names in the code that the table does not account for.
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lua.hpp>

#include "engine/framework/FileUtil.h"
#include "engine/framework/Image.h"
#include "engine/framework/SoundId.h"
#include "engine/render/ModelFile.h"
#include "engine/ui/UiBackground.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/TextLines.h"
#include "engine/ui/UiManager.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/audio/ModulePlayer.h"
#include "platform/audio/OggDecoder.h"
#include "support/MessageCapture.h"
#include "support/RecordingEngine.h"

namespace {

enum class Kind { Picture, Model, ModelGroup, Sound, Music, Script, Text, Screen };

// One name as the code writes it. A family is a printf pattern filled with
// every number from `first` to `last` (patterns naming the number twice get it
// twice). `literal` is the text as it stands in the source when the code
// builds the name from parts (null: `spelled` itself).
struct Listed {
  const char* spelled;
  Kind kind;
  int first = -1;
  int last = -1;
  const char* literal = nullptr;
};

struct Module {
  const char* name;
  const char* source;  // where the names are spelled, from the source root
  std::vector<Listed> files;
};

// The order of the menu theme the start-up plays.
const int kMenuThemeOrder = 79;
// Skins 0 (the default) to 17 (the last one the shop sells).
const int kLastSkin = 17;

const std::vector<Module>& Modules() {
  static const std::vector<Module> modules = {
      {"start-up",
       "game/app/GameApp.cpp",
       {
           {"music//tovask.mo3", Kind::Music},
           {"effects\\particles.png", Kind::Picture},
           {"effects\\effects.lua", Kind::Script},
       }},
      {"fonts", "game/app/GameFonts.cpp", {{"fonts\\fonts.txt", Kind::Text}}},
      // The sound names come from the code's own table below.
      {"sounds", "game/app/GameApp.cpp", {}},
      {"skill table", "game/session/SkillTable.cpp", {{"levels\\skill\\skill.txt", Kind::Text}}},
      {"shooter",
       "game/shooter/Shooter.cpp",
       {
           {"effects\\ball.mkf", Kind::Model},
           {"gfx\\gun_2.mkf", Kind::Model},
           {"gfx\\gun_1.mkf", Kind::Model},
           {"gfx\\rockgun1c.jpg", Kind::Picture},
           {"effects\\fireball.jpg", Kind::Picture},
           {"gfx\\objects\\glimmock.mkf", Kind::Model},
           {"gfx\\objects\\glim_eyes.mkf", Kind::Model},
           {"gfx\\objects\\glim_base.mkf", Kind::Model},
           {"gfx\\objects\\glim_gem.mkf", Kind::Model},
           {"gfx\\player\\glim_base.jpg", Kind::Picture},
           {"gfx\\item_base.png", Kind::Picture},
           {"skins\\%02d\\skin_%02d.png", Kind::Picture, 0, kLastSkin},
           {"skins\\%02d\\eye_%02d.png", Kind::Picture, 0, kLastSkin},
           {"skins\\%02d\\eye_%02db.png", Kind::Picture, 0, kLastSkin},
           {"skins\\%02d\\eye_%02dc.png", Kind::Picture, 0, kLastSkin},
       }},
      {"gems",
       "game/chain/GemLoading.cpp",
       {
           {"gfx\\shaiba.mkf", Kind::Model},
           {"gfx\\shaiba5.jpg", Kind::Picture},
           {"gfx\\shaibaRainbow.jpg", Kind::Picture},
           {"gfx\\shadow\\flare2.png", Kind::Picture},
           {"gfx\\shadow\\shadow10.mkf", Kind::Model},
           {"gfx\\shaiba_trail.mkf", Kind::Model},
           {"gfx\\shaiba_trail.png", Kind::Picture},
           {"effects\\star_5.png", Kind::Picture},
           {"gfx\\bonus_rollback.png", Kind::Picture},
           {"gfx\\bonus_stop.png", Kind::Picture},
           {"gfx\\bonus_fireball.png", Kind::Picture},
           {"gfx\\bonus_eye.png", Kind::Picture},
           {"gfx\\bonus_burning.png", Kind::Picture},
           {"gfx\\bonus_ice.png", Kind::Picture},
           {"gfx\\bonus_rock.png", Kind::Picture},
           {"gfx\\bonus_rainbow.png", Kind::Picture},
           {"gfx\\bonus_random.png", Kind::Picture},
           {"gfx\\bonus_random_firing.png", Kind::Picture},
           {"gfx\\bonus_money.png", Kind::Picture},
           {"gfx\\bonus_speed.png", Kind::Picture},
           {"gfx\\bonus_luck.png", Kind::Picture},
       }},
      {"arena",
       "game/world/Arena.cpp",
       {
           {"gfx\\trig.mkf", Kind::Model},
           {"gfx\\objects\\arena.mkf", Kind::Model},
           {"gfx\\start.jpg", Kind::Picture},
           {"gfx\\start.mkf", Kind::Model},
           {"gfx\\endGate.mkf", Kind::Model},
           {"gfx\\gate%d.mkf", Kind::Model, 1, 4},
           {"gfx\\endGateFloor.mkf", Kind::Model},
           // The numbered folders: the floors, the roads and (for the
           // background) the skies, each from picture 01 on.
           {"gfx\\arena\\%02d.jpg", Kind::Picture, 1, 16, "%s\\%02d%s.jpg"},
           {"gfx\\road\\%02d.png", Kind::Picture, 1, 8, "%s\\%02d%s.png"},
           {"gfx\\bg\\%02d.jpg", Kind::Picture, 1, 4, "%s\\%02d%s.jpg"},
       }},
      {"prefab list", "game/world/ArenaPrefabs.cpp",
       {{"gfx\\objects\\prefabs", Kind::Text, -1, -1, "gfx\\objects\\prefabs"}}},
      {"background",
       "game/world/Background.cpp",
       {{"gfx\\skybox\\skybox_sphere.mkf", Kind::Model, -1, -1, "%s\\skybox_sphere.mkf"}}},
      // Every level's four files: the stage levels, the menu scene 106 and
      // the four towers 108 to 111.
      {"levels",
       "game/world/LevelFiles.cpp",
       {
           {"levels//%02d.path", Kind::Text, 1, 106, "levels//%02d.%s"},
           {"levels//%02d.curve", Kind::Text, 1, 106, "levels//%02d.%s"},
           {"levels//%02d.cfg", Kind::Text, 1, 106, "levels//%02d.%s"},
           {"levels//%02d.map", Kind::Text, 1, 106, "levels//%02d.%s"},
           {"levels//%02d.path", Kind::Text, 108, 111, "levels//%02d.%s"},
           {"levels//%02d.curve", Kind::Text, 108, 111, "levels//%02d.%s"},
           {"levels//%02d.cfg", Kind::Text, 108, 111, "levels//%02d.%s"},
           {"levels//%02d.map", Kind::Text, 108, 111, "levels//%02d.%s"},
       }},
      {"track markers", "game/track/PathDraw.cpp", {{"gfx\\trig.mkf", Kind::Model}}},
      {"effects debris",
       "game/effects/DebrisExplosion.cpp",
       {
           {"gfx\\exp2.mkg", Kind::ModelGroup},
           {"gfx\\shaibaGlow.jpg", Kind::Picture},
       }},
      {"menu buttons",
       "engine/ui/UiManager.cpp",
       {
           {"ui\\button%d.png", Kind::Picture, 0, UI_BUILTIN_BUTTONS - 1},
           {"ui\\button%d_h.png", Kind::Picture, 0, UI_BUILTIN_BUTTONS - 1},
       }},
      {"shop pictures",
       "frontend/shop/ShopScreen.cpp",
       {
           {"skins\\%02d\\skinBigPic_%02d_0.png", Kind::Picture, 0, kLastSkin},
           {"skins\\shop_fireball.jpg", Kind::Picture},
           {"skins\\shop_burning.jpg", Kind::Picture},
           {"skins\\shop_iceblast.jpg", Kind::Picture},
           {"skins\\shop_rockgun.jpg", Kind::Picture},
           {"ui\\shop\\lifeValue.png", Kind::Picture},
           {"ui\\shop\\item_slot.png", Kind::Picture},
           {"ui\\shop\\item_slot_s.png", Kind::Picture},
           {"ui\\shop\\item_slot_h.png", Kind::Picture},
           {"ui\\shop\\shop_slot_s.png", Kind::Picture},
           {"ui\\shop\\shop_slot_h.png", Kind::Picture},
           {"ui\\shop\\shop_slot_closed.png", Kind::Picture},
           {"ui\\shop\\upgradePlus.png", Kind::Picture},
       }},
      {"shop screen", "frontend/shop/ShopFlow.cpp", {{"ui\\Shop.ui", Kind::Text}}},
      // The question box's picture sits in the screens' folder ("ui\").
      {"question box",
       "engine/ui/UiAskDialog.cpp",
       {{"ui\\ask_dialog.png", Kind::Picture, -1, -1, "ask_dialog.png"}}},
      // The editor's file chooser takes the screens' panel, field and rows.
      {"file chooser",
       "engine/ui/UiFileChooser.cpp",
       {
           {"ui\\panel.png", Kind::Picture, -1, -1, "panel.png"},
           {"ui\\input_field.png", Kind::Picture, -1, -1, "input_field.png"},
           {"ui\\list_sel.png", Kind::Picture, -1, -1, "list_sel.png"},
           {"ui\\list_hover.png", Kind::Picture, -1, -1, "list_hover.png"},
       }},
      {"overlay pictures",
       "game/hud/OverlayState.cpp",
       {
           {"ui//top_bar.png", Kind::Picture},
           {"ui//left.png", Kind::Picture},
           {"ui//right.png", Kind::Picture},
           {"ui//down.png", Kind::Picture},
           {"ui//left_bar_empty.png", Kind::Picture},
           {"ui//left_bar_full.png", Kind::Picture},
           {"ui//fill_bar.png", Kind::Picture},
           {"gfx//check_bonus_goal.png", Kind::Picture},
           {"ui\\stats\\star_%d.png", Kind::Picture, 0, 2},
           {"ui\\stats\\StageProgress_silver.png", Kind::Picture},
           {"ui\\stats\\StageProgress_gold.png", Kind::Picture},
           {"ui\\stats\\arrowToMoney.png", Kind::Picture},
       }},
      {"level completion", "game/flow/LevelCompletion.cpp", {{"ui\\Stats.ui", Kind::Screen}}},
      // The text tables and the version line the start-up reads.
      {"start-up tables",
       "game/app/GameApp.cpp",
       {
           {"skins//skinDesc.txt", Kind::Text},
           {"data//strings.txt", Kind::Text},
           {"skins//skinNames.txt", Kind::Text},
           {"data//credits.txt", Kind::Text},
           {"data//powerupItems.txt", Kind::Text},
           {"data\\version.txt", Kind::Text},
       }},
      {"menus",
       "frontend/ScreenFlow.cpp",
       {
           {"ui\\MainMenu.ui", Kind::Screen},
           {"ui\\Highscores.ui", Kind::Screen},
           {"ui\\Options.ui", Kind::Screen},
           {"ui\\Help_1.ui", Kind::Screen},
           {"ui\\Help_2.ui", Kind::Screen},
           {"ui\\Help_3.ui", Kind::Screen},
           {"ui\\Credits.ui", Kind::Screen},
           {"ui\\Game.ui", Kind::Screen},
           {"ui\\InGameMenu.ui", Kind::Screen},
       }},
      {"losing",
       "game/chain/Losing.cpp",
       {
           {"ui\\ChallengeResults.ui", Kind::Screen},
           {"ui\\EndGameStats.ui", Kind::Screen},
           {"ui\\LoseLife.ui", Kind::Screen},
       }},
      {"stage map",
       "frontend/map/StageMap.cpp",
       {
           {"ui\\MapStart.ui", Kind::Screen},
           {"ui\\Map.ui", Kind::Screen},
           {"ui\\MapNoBack.ui", Kind::Screen},
           {"ui\\stageCoords.txt", Kind::Text},
           {"ui\\stages\\%02d.png", Kind::Picture, 2, 15},
           {"ui\\towers\\SandTower.png", Kind::Picture},
           {"ui\\towers\\IceTower.png", Kind::Picture},
           {"ui\\towers\\DarkTower.png", Kind::Picture},
           {"ui\\towers\\WoodTower.png", Kind::Picture},
           {"ui\\towers\\towerBall.png", Kind::Picture},
           {"effects//mapHighlight.png", Kind::Picture},
           {"gfx\\cloud_2.png", Kind::Picture},
           {"ui\\map.pts", Kind::Text},
       }},
      {"player screens",
       "frontend/PlayerScreens.cpp",
       {
           {"ui\\SelectPlayer.ui", Kind::Screen},
           {"ui\\PlayerCreate2.ui", Kind::Screen},
           {"ui\\PlayerCreateFirst.ui", Kind::Screen},
           {"ui\\PlayerCreate.ui", Kind::Screen},
           {"ui\\PlayerRename.ui", Kind::Screen},
       }},
      {"splash", "frontend/Splash.cpp", {{"_title\\harnskelSplashWhite.jpg", Kind::Picture}}},
  };
  return modules;
}

// Names the code opens that no generator or authored file makes yet; the
// table above leaves them out until something does.
//   game/flow/LevelFlow.cpp: "ui\\Congratulations.ui": the won game's screen,
//     not authored yet.
//   frontend/Splash.cpp: "\splash.txt" is the publisher's own file in its
//     folder under _Title; the game ships no publisher page.
//   game/world/ArenaPrefabs.cpp: "Could'not open gfx\objects\prefabs.txt" is
//     the missing list's message, not a file (the list has no extension).
const char* const kNotMadeYet[] = {
    "ui\\Congratulations.ui",
    "Could'not open gfx\\objects\\prefabs.txt",
    "\\splash.txt",
};

const char kSoundFolder[] = "sounds\\";

struct GameFile {
  std::string module;
  std::string name;
  Kind kind;
};

std::vector<GameFile> AllGameFiles() {
  std::vector<GameFile> out;
  std::set<std::string> seen;
  auto add = [&](const Module& m, const std::string& name, Kind kind) {
    if (seen.insert(name).second) out.push_back({m.name, name, kind});
  };
  for (const Module& m : Modules()) {
    if (std::string(m.name) == "sounds")
      for (const char* sound : kSoundFileNames) add(m, std::string(kSoundFolder) + sound, Kind::Sound);
    for (const Listed& f : m.files) {
      if (f.first < 0) {
        add(m, f.spelled, f.kind);
        continue;
      }
      for (int n = f.first; n <= f.last; ++n) {
        char name[256];
        std::snprintf(name, sizeof name, f.spelled, n, n);
        add(m, name, f.kind);
      }
    }
  }
  return out;
}

std::string SourcePath(const std::string& relative) { return std::string(QV_SOURCE_DIR) + "/" + relative; }

// The names the picture loaders fall back on: "folder\name.jpg" and its mask
// "folder\_name.png", the name cut at its first dot.
void SeparatedNames(const std::string& path, std::string* jpeg, std::string* mask) {
  size_t slash = path.find_last_of("\\/");
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string stem = file.substr(0, file.find('.'));
  *jpeg = folder + stem + ".jpg";
  *mask = folder + "_" + stem + ".png";
}

std::string Where(const std::string& name) { return "'" + name + "' (resolved to '" + ResolvePath(name.c_str()) + "')"; }

void CheckPicture(const std::string& name) {
  Image img;
  if (FileExists(name.c_str())) {
    // A damaged picture would be passed over for its JPEG twin; a generated
    // one must decode as it is.
    ASSERT_EQ(img.Load(name.c_str()), 1) << Where(name) << " does not decode";
    EXPECT_GT(img.m_nWidth, 0);
    EXPECT_GT(img.m_nHeight, 0);
    return;
  }
  std::string jpeg, mask;
  SeparatedNames(name, &jpeg, &mask);
  ASSERT_TRUE(FileExists(jpeg.c_str())) << Where(name) << " is missing"
                                        << (jpeg == name ? "" : ", and so is its JPEG " + Where(jpeg));
  ASSERT_EQ(img.LoadSeparated(name.c_str()), 1) << Where(jpeg) << " does not decode";
  if (FileExists(mask.c_str())) {
    // A mask that does not decode or does not fit is dropped without a word.
    Image m;
    ASSERT_EQ(m.Load(mask.c_str()), 1) << Where(mask) << " does not decode";
    EXPECT_EQ(m.m_nWidth, img.m_nWidth) << Where(mask) << " is not the JPEG's size";
    EXPECT_EQ(m.m_nHeight, img.m_nHeight) << Where(mask) << " is not the JPEG's size";
  }
}

// The loaders take the pre-processed twin (".mkfo", ".mkgo") when it is there.
bool ModelOrTwinExists(const std::string& name, const char* twinExt) {
  String twin(name.c_str());
  twin.ReplaceExtension(twinExt);
  return FileExists(name.c_str()) || FileExists(twin.c_str());
}

void CheckModel(const std::string& name) {
  ASSERT_TRUE(ModelOrTwinExists(name, "mkfo")) << Where(name) << " is missing";
  ModelBody body;
  ASSERT_EQ(LoadModelFile(name.c_str(), 1.0f, body), MODEL_LOADED) << Where(name) << " is refused";
  EXPECT_GT(body.faces.GetSize(), 0) << name;
  EXPECT_GT(body.VertexCount(), 0) << name;
}

void CheckModelGroup(const std::string& name) {
  ASSERT_TRUE(ModelOrTwinExists(name, "mkgo")) << Where(name) << " is missing";
  ModelGroup group;
  ASSERT_EQ(LoadModelGroupFile(name.c_str(), 1.0f, group), MODEL_LOADED) << Where(name) << " is refused";
  EXPECT_GT(group.bodies.GetSize(), 0) << name;
}

void CheckSound(const std::string& name) {
  FILE* f = OpenFile(name.c_str(), "rb");
  ASSERT_NE(f, nullptr) << Where(name) << " is missing";
  DecodedSound sound;
  DecodeResult result = DecodeOgg(f, &sound);
  std::fclose(f);
  ASSERT_EQ(result, DecodeResult::Ok) << Where(name) << " does not decode";
  EXPECT_GT(sound.FrameCount(), 0) << name;
  // Pitch is a playback rate around 44100 Hz, so every sample is made at it.
  EXPECT_EQ(sound.rate, 44100) << name;
}

std::vector<uint8_t> ReadAll(const std::string& name) {
  std::vector<uint8_t> bytes;
  FILE* f = OpenFile(name.c_str(), "rb");
  if (!f) return bytes;
  uint8_t chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  std::fclose(f);
  return bytes;
}

void CheckMusic(const std::string& name) {
  ASSERT_TRUE(FileExists(name.c_str())) << Where(name) << " is missing";
  auto bytes = std::make_shared<const std::vector<uint8_t>>(ReadAll(name));
  std::unique_ptr<ModulePlayer> music = ModulePlayer::Create(bytes, 44100);
  ASSERT_NE(music, nullptr) << Where(name) << " is not a module the player knows";
  // The start-up ends the program when the menu theme's order cannot play.
  EXPECT_TRUE(music->SetPosition(kMenuThemeOrder, 0)) << name << " has " << music->OrderCount() << " orders";
}

void CheckScript(const std::string& name) {
  ASSERT_TRUE(FileExists(name.c_str())) << Where(name) << " is missing";
  lua_State* L = luaL_newstate();
  ASSERT_NE(L, nullptr);
  int result = luaL_loadfile(L, ResolvePath(name.c_str()).c_str());
  std::string error = result != 0 && lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
  lua_close(L);
  EXPECT_EQ(result, 0) << Where(name) << " does not compile: " << error;
}

void CheckText(const std::string& name) {
  ASSERT_TRUE(FileExists(name.c_str())) << Where(name) << " is missing";
  EXPECT_FALSE(ReadAll(name).empty()) << Where(name) << " is empty";
}

// A screen loads whole, and every picture its widgets name is there.
void CheckScreen(const std::string& name) {
  ASSERT_TRUE(FileExists(name.c_str())) << Where(name) << " is missing";
  RecordingEngine engine;
  ASSERT_EQ(g_uiManager.LoadScreen(name.c_str()), 1) << Where(name) << " is refused";
  for (int i = 0; i < g_uiManager.WidgetCount(); ++i) {
    UiElement* w = g_uiManager.Widget(i);
    std::vector<const String*> paths;
    if (auto* bg = dynamic_cast<UiBackground*>(w)) paths.push_back(&bg->m_picturePath);
    if (auto* b = dynamic_cast<UiButton*>(w)) {
      paths.push_back(&b->m_picturePath);
      paths.push_back(&b->m_hoverPath);
    }
    for (const String* p : paths) {
      if (!p->c_str() || p->GetLength() == 0) continue;
      EXPECT_TRUE(FileExists(p->c_str())) << name << ": widget " << w->m_name.c_str() << " names " << p->c_str();
    }
  }
  g_uiManager.Clear();
}

// The text tables hold what their readers index: a name and a description for
// every skin, and in the lines that take values exactly the placeholders the
// game fills them with (anything else would print as it stands).
std::string Placeholders(const char* line) {
  std::string out;
  for (const char* p = line; *p; ++p)
    if (*p == '%' && p[1]) {
      if (p[1] != '%') out += p[1];
      ++p;
    }
  return out;
}

TEST(GameTextTablesTest, TablesHoldEveryLineTheGameReads) {
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(QV_GAME_DIR), 0);
  Array<String> names, descriptions, strings, bonuses, credits;
  LoadTextLines(&names, "skins//skinNames.txt", 3);
  LoadTextLines(&descriptions, "skins//skinDesc.txt", 3);
  LoadTextLines(&strings, "data//strings.txt", 3);
  LoadTextLines(&bonuses, "data//powerupItems.txt", 3);
  LoadTextLines(&credits, "data//credits.txt", 0);
  ASSERT_EQ(chdir(here), 0);

  EXPECT_EQ(names.GetSize(), kLastSkin + 1);
  ASSERT_GE(descriptions.GetSize(), kLastSkin + 1);
  ASSERT_GE(strings.GetSize(), 3);
  EXPECT_GE(bonuses.GetSize(), 8);  // one for each bonus kind the shop sells
  const struct {
    const Array<String>* table;
    int line;
    const char* wanted;
  } formats[] = {
      {&descriptions, 3, "d"},  // the money skin's percent
      {&strings, 0, "dd"},      // lives now and before
      {&strings, 1, "sd"},      // skin name and level
      {&strings, 2, "sd"},      // skin name and money percent
  };
  for (const auto& f : formats)
    EXPECT_EQ(Placeholders((*f.table)[f.line].c_str()), f.wanted) << (*f.table)[f.line].c_str();
  for (int i = 0; i < descriptions.GetSize(); ++i)
    if (i != 3) {
      EXPECT_EQ(Placeholders(descriptions[i].c_str()), "") << descriptions[i].c_str();
    }

  std::string all;
  for (int i = 0; i < credits.GetSize(); ++i) all += std::string(credits[i].c_str()) + "\n";
  for (const char* who : {"Harnskel Entertainment", "SDL2", "zlib", "OpenGL", "DevIL", "LGPL", "libvorbis", "libopenmpt",
                          "BSD", "Lua", "MIT", "FreeType", "DejaVu"})
    EXPECT_NE(all.find(who), std::string::npos) << who << " is not in the credits";
  EXPECT_NE(all.find("\n\n"), std::string::npos) << "the credits' empty lines are kept";
}

// Failures name the file, not the bytes of the record.
void PrintTo(const GameFile& f, std::ostream* os) { *os << f.module << ": " << f.name; }

class GameFileTest : public ::testing::TestWithParam<GameFile> {
 protected:
  void SetUp() override {
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    m_previous = here;
    ASSERT_EQ(chdir(QV_GAME_DIR), 0) << QV_GAME_DIR;
  }
  void TearDown() override { ASSERT_EQ(chdir(m_previous.c_str()), 0); }

  MessageCapture m_boxes;  // a missing model is reported in a box
  std::string m_previous;
};

TEST_P(GameFileTest, IsInTheGameFolderAndReadsAsTheGameReadsIt) {
  const GameFile& f = GetParam();
  SCOPED_TRACE(f.module + ": " + f.name);
  switch (f.kind) {
    case Kind::Picture: CheckPicture(f.name); break;
    case Kind::Model: CheckModel(f.name); break;
    case Kind::ModelGroup: CheckModelGroup(f.name); break;
    case Kind::Sound: CheckSound(f.name); break;
    case Kind::Music: CheckMusic(f.name); break;
    case Kind::Script: CheckScript(f.name); break;
    case Kind::Text: CheckText(f.name); break;
    case Kind::Screen: CheckScreen(f.name); break;
  }
  EXPECT_EQ(m_boxes.Count(), 0u) << (m_boxes.Count() ? m_boxes.Boxes()[0].text : "");
}

std::string TestName(const ::testing::TestParamInfo<GameFile>& info) {
  std::string out;
  for (char c : info.param.name) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return out;
}

INSTANTIATE_TEST_SUITE_P(GameFolder, GameFileTest, ::testing::ValuesIn(AllGameFiles()), TestName);

// The string literals of a source line, comments left out, with the C escapes
// for backslashes and quotes undone.
std::vector<std::string> Literals(const std::string& line) {
  std::vector<std::string> out;
  bool inString = false, inChar = false;
  std::string cur;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (inString || inChar) {
      if (c == '\\' && i + 1 < line.size()) {
        char next = line[++i];
        if (inString) cur += next == '\\' || next == '"' ? next : '?';
      } else if (inString && c == '"') {
        out.push_back(cur);
        inString = false;
      } else if (inChar && c == '\'') {
        inChar = false;
      } else if (inString) {
        cur += c;
      }
      continue;
    }
    if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') break;
    if (c == '"') {
      inString = true;
      cur.clear();
    } else if (c == '\'') {
      inChar = true;
    }
  }
  return out;
}

std::string ReadSource(const std::string& relative) {
  std::ifstream in(SourcePath(relative));
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool HasLiteral(const std::string& source, const std::string& text) {
  std::istringstream lines(source);
  std::string line;
  while (std::getline(lines, line))
    for (const std::string& l : Literals(line))
      if (l == text) return true;
  return false;
}

// The table must follow the code: a name the code no longer spells would be
// checked here while the game looks for another.
TEST(GameFileListTest, EveryListedNameIsSpelledSoInItsSource) {
  for (const Module& m : Modules()) {
    const std::string source = ReadSource(m.source);
    ASSERT_FALSE(source.empty()) << m.source;
    if (std::string(m.name) == "sounds") {
      EXPECT_TRUE(HasLiteral(source, kSoundFolder)) << m.source;
    }
    for (const Listed& f : m.files) {
      const char* text = f.literal ? f.literal : f.spelled;
      EXPECT_TRUE(HasLiteral(source, text)) << m.name << ": \"" << text << "\" is not in " << m.source;
    }
  }
}

bool IsDataFileName(const std::string& text) {
  static const char* const kExtensions[] = {".png", ".jpg", ".jpeg", ".tga", ".mkf", ".mkg", ".ogg",
                                            ".mo3", ".txt",  ".lua",  ".ui",  ".pts", ".font"};
  size_t dot = text.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;
  std::string ext = text.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* e : kExtensions)
    if (ext == e) return true;
  return false;
}

// A file name appearing in the code is either in the table, left out above
// with what would make it, or written by the game itself (under "_save").
TEST(GameFileListTest, EveryDataFileTheCodeNamesIsAccountedFor) {
  std::set<std::string> known;
  for (const Module& m : Modules())
    for (const Listed& f : m.files) known.insert(f.literal ? f.literal : f.spelled);
  for (const char* sound : kSoundFileNames) known.insert(sound);
  for (const char* name : kNotMadeYet) known.insert(name);

  std::vector<std::string> unknown;
  for (const char* folder : {"game", "frontend", "engine"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SourcePath(folder))) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      std::ifstream in(entry.path());
      std::string line;
      while (std::getline(in, line)) {
        for (const std::string& l : Literals(line)) {
          if (!IsDataFileName(l) || l.rfind("_save", 0) == 0 || known.count(l)) continue;
          unknown.push_back(entry.path().lexically_relative(QV_SOURCE_DIR).string() + ": \"" + l + "\"");
        }
      }
    }
  }
  for (const std::string& u : unknown)
    ADD_FAILURE() << u << " is opened by the code but not in the game files table of " << __FILE__
                  << " (add it there, or to the names nothing makes yet)";
}

// The screens carry the controls their callers bind; a missing name would
// leave its button doing nothing.
TEST(GameScreensTest, ScreensHaveTheirControls) {
  const struct {
    const char* file;
    std::vector<const char*> controls;
  } screens[] = {
      {"ui\\Game.ui", {"menu"}},
      {"ui\\Stats.ui", {"play", "shop"}},
      {"ui\\LoseLife.ui", {"play", "shop"}},
      {"ui\\EndGameStats.ui", {"quit"}},
      {"ui\\ChallengeResults.ui", {"play", "quit"}},
      {"ui\\MainMenu.ui", {"start", "quit", "scores", "options", "help", "players"}},
      {"ui\\Highscores.ui", {"quit", "clear"}},
      {"ui\\Options.ui", {"quit", "sound", "music", "fullscreen", "gem_shine", "gem_shadows"}},
      {"ui\\Help_1.ui", {"exit", "next"}},
      {"ui\\Help_2.ui", {"exit", "back", "next", "credits"}},
      {"ui\\Help_3.ui", {"exit", "back"}},
      {"ui\\Credits.ui", {}},
      {"ui\\InGameMenu.ui", {"options", "help", "leave", "resume"}},
      {"ui\\Congratulations.ui", {}},
  };
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(QV_GAME_DIR), 0);
  MessageCapture boxes;
  RecordingEngine engine;
  for (const auto& s : screens) {
    SCOPED_TRACE(s.file);
    ASSERT_EQ(g_uiManager.LoadScreen(s.file), 1);
    for (const char* c : s.controls) EXPECT_NE(g_uiManager.Find(c), nullptr) << c;
    g_uiManager.Clear();
  }
  EXPECT_EQ(boxes.Count(), 0u);
  ASSERT_EQ(chdir(here), 0);
}

}  // namespace
