// The saved game: its layout, a mid-level round trip, and damaged, cut and
// half-written files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "TempGameFolder.h"
#include "frontend/BinaryFields.h"
#include "frontend/PlayerList.h"
#include "engine/render/Camera.h"
#include "game/app/GameApp.h"
#include "game/app/GameState.h"
#include "game/track/Path.h"
#include "game/chain/ChainController.h"
#include "game/chain/Gem.h"
#include "game/session/GameSession.h"
#include "game/session/SavedGame.h"
#include "game/shooter/Shooter.h"
#include "game/shooter/SkinPowers.h"
#include "support/Harness.h"
#include "support/MessageCapture.h"
#include "support/RecordLayout.h"

namespace {

// The session block as the format lays it out, at file offsets.
RecordLayout SessionLayout(GameSession& s) {
  // The slots keep pointers into the session passed in, so that session has to outlive the
  // returned layout. They are listed in file order, and a new saved field must be put in at its
  // place here as well as in the game's own field list.
  RecordLayout l;
  // The marks are written as file offsets, while the layout counts from the start of the session
  // block. The block's own offset is therefore taken off, so the first mark, 4, becomes 0.
  auto at = [&l](int fileOffset) { l.At(fileOffset - kSavedSessionOffset); };
  at(4);
  l.Word(&s.m_editorOn, "editorOn").Word(&s.m_editorMode, "editorMode");
  // Each mark agrees with the running total of four-byte words before it. Two words from 4 end at
  // 12, and the nine words that follow end at 48, where the next mark stands.
  at(12);
  l.Word(&s.m_level, "level").Word(&s.m_baseSpeed, "baseSpeed").Word(&s.m_freezeChain, "freezeChain");
  l.Word(&s.m_frontDistance, "frontDistance").Word(&s.m_pushedFrontDistance, "pushedFrontDistance");
  l.Word(&s.m_dangerPercent, "dangerPercent").Word(&s.m_progressPercent, "progressPercent");
  l.Word(&s.m_lastExplodedDistance, "lastExplodedDistance").Word(&s.m_colorCount, "colorCount");
  at(48);
  l.Word(&s.m_shotInserting, "shotInserting").Word(&s.m_slowMotion, "slowMotion").Word(&s.m_rushActive, "rushActive");
  l.Word(&s.m_rushDistance, "rushDistance").Word(&s.m_chainSpeed, "chainSpeed");
  l.Word(&s.m_rushTopSpeed, "rushTopSpeed").Word(&s.m_rushRate, "rushRate");
  at(76);
  // This is the longest run between marks: 46 words from 76 reach 76 + 46 * 4 = 260. A word
  // dropped or added in the middle shifts everything after it, and the next mark no longer fits.
  l.Word(&s.m_chainGemCount, "chainGemCount").Word(&s.m_gemBobbing, "gemBobbing").Word(&s.m_reserved1, "reserved1");
  l.Word(&s.m_arenaOuterRadius, "arenaOuterRadius").Word(&s.m_editorShowRoad, "editorShowRoad");
  l.Word(&s.m_pullBackPending, "pullBackPending").Word(&s.m_keyPaused, "keyPaused").Word(&s.m_paused, "paused");
  l.Word(&s.m_losing, "losing").Word(&s.m_halted, "halted").Word(&s.m_haltTime, "haltTime");
  l.Word(&s.m_speedRamp, "speedRamp").Word(&s.m_reserved2, "reserved2");
  l.Word(&s.m_arenaTextureExtra, "arenaTextureExtra").Word(&s.m_arenaTexture, "arenaTexture");
  l.Word(&s.m_roadTexture, "roadTexture").Word(&s.m_roadTextureExtra, "roadTextureExtra");
  l.Word(&s.m_reserved3, "reserved3").Word(&s.m_reserved4, "reserved4").Word(&s.m_bgTexture, "bgTexture");
  l.Word(&s.m_bgTextureExtra, "bgTextureExtra").Word(&s.m_playerX, "playerX").Word(&s.m_playerZ, "playerZ");
  l.Word(&s.m_cameraFov, "cameraFov").Word(&s.m_cameraA, "cameraA").Word(&s.m_cameraB, "cameraB");
  l.Word(&s.m_cameraC, "cameraC").Word(&s.m_gemShine, "gemShine").Word(&s.m_gemLightY, "gemLightY");
  l.Word(&s.m_fillBarShown, "fillBarShown").Word(&s.m_fillRatio, "fillRatio").Word(&s.m_gateTime, "gateTime");
  l.Word(&s.m_gameState, "gameState").Word(&s.m_totalScore, "totalScore").Word(&s.m_chainCount, "chainCount");
  l.Word(&s.m_comboCount, "comboCount").Word(&s.m_bonusGemTimer, "bonusGemTimer");
  l.Word(&s.m_bonusGemInterval, "bonusGemInterval").Word(&s.m_bonusGemSpread, "bonusGemSpread");
  l.Word(&s.m_bonusGemsAlive, "bonusGemsAlive").Word(&s.m_rollbackOn, "rollbackOn");
  l.Word(&s.m_rollbackTime, "rollbackTime").Word(&s.m_stopOn, "stopOn").Word(&s.m_stopTime, "stopTime");
  l.Word(&s.m_menuWelcome, "menuWelcome").Word(&s.m_stageZeroFirstLevel, "stageZeroFirstLevel");
  at(260);
  l.Word(&s.m_norepeat, "norepeat").Word(&s.m_single, "single").Word(&s.m_targetScore, "targetScore");
  l.Word(&s.m_levelScore, "levelScore");
  at(276);
  l.Word(&s.m_levelComplete, "levelComplete").Word(&s.m_levelCompleteTime, "levelCompleteTime");
  l.Word(&s.m_stage, "stage").Word(&s.m_levelInStage, "levelInStage").Word(&s.m_halfStars, "halfStars");
  l.Word(&s.m_levelCombos, "levelCombos").Word(&s.m_levelGapShots, "levelGapShots");
  l.Word(&s.m_levelMaxCombo, "levelMaxCombo").Word(&s.m_levelMaxChain, "levelMaxChain");
  l.Word(&s.m_levelMoney, "levelMoney").Word(&s.m_levelTime, "levelTime").Word(&s.m_goalTime, "goalTime");
  l.Word(&s.m_comboTimer, "comboTimer").Word(&s.m_lastShotX, "lastShotX").Word(&s.m_lastShotZ, "lastShotZ");
  l.Word(&s.m_lastHitX, "lastHitX").Word(&s.m_lastHitZ, "lastHitZ").Word(&s.m_shownScore, "shownScore");
  l.Word(&s.m_mouseX, "mouseX").Word(&s.m_mouseY, "mouseY");
  at(356);
  l.Word(&s.m_lives, "lives");
  at(360);
  // An array takes consecutive words under a single name, so the three colour words fill 364 to
  // 375.
  l.Word(&s.m_introLines, "introLines").Words(s.m_messageColor, 3, "messageColor");
  l.Word(&s.m_goalPanelTime, "goalPanelTime").Word(&s.m_stageDotDone, "stageDotDone");
  l.Word(&s.m_shownLevelScore, "shownLevelScore").Word(&s.m_mapNode, "mapNode").Word(&s.m_mapMode, "mapMode");
  l.Word(&s.m_newDotFade, "newDotFade").Word(&s.m_gateOpening, "gateOpening").Word(&s.m_eagleEyeOn, "eagleEyeOn");
  l.Word(&s.m_eagleEyeTime, "eagleEyeTime").Word(&s.m_fillBarFull, "fillBarFull").Word(&s.m_gameOver, "gameOver");
  l.Word(&s.m_skinBonusTimer, "skinBonusTimer").Word(&s.m_skinBonusInterval, "skinBonusInterval");
  l.Word(&s.m_skinBonusKindCount, "skinBonusKindCount").Words(s.m_skinBonusKinds, 8, "skinBonusKinds");
  l.Word(&s.m_moneyBonusPercent, "moneyBonusPercent");
  at(468);
  l.Word(&s.m_completionWalk, "completionWalk");
  at(472);
  l.Words(s.m_gameStats, 6, "gameStats");
  at(496);
  l.Word(&s.m_dangerState, "dangerState");
  at(500);
  l.Word(&s.m_maxDangerPercent, "maxDangerPercent").Word(&s.m_dangerTime, "dangerTime");
  l.Word(&s.m_adaptiveStep, "adaptiveStep").Word(&s.m_adaptiveSum, "adaptiveSum");
  l.Word(&s.m_adaptiveTimer, "adaptiveTimer");
  at(520);
  l.Word(&s.m_curDelta, "curDelta").Word(&s.m_curDeltaTimer, "curDeltaTimer");
  l.Word(&s.m_curDeltaTimer2, "curDeltaTimer2").Word(&s.m_minDelta, "minDelta").Word(&s.m_maxDelta, "maxDelta");
  l.Word(&s.m_deltaCeiling, "deltaCeiling").Word(&s.m_deltaCeilingTimer, "deltaCeilingTimer");
  l.Word(&s.m_maxDeltaIncPt, "maxDeltaIncPt").Word(&s.m_maxDeltaIncTime, "maxDeltaIncTime");
  l.Word(&s.m_slowStart, "slowStart").Word(&s.m_slowEnd, "slowEnd").Word(&s.m_slowKf, "slowKf");
  l.Word(&s.m_difficulty, "difficulty").Word(&s.m_timedItem, "timedItem");
  l.Word(&s.m_timedItemTime, "timedItemTime").Word(&s.m_timedItemDelay, "timedItemDelay");
  l.Word(&s.m_skinPowerTime, "skinPowerTime");
  at(588);
  l.Word(&s.m_challengeTower, "challengeTower").Word(&s.m_challengeWave, "challengeWave");
  l.Word(&s.m_scoreBeforeChallenge, "scoreBeforeChallenge").Word(&s.m_challengeMode, "challengeMode");
  l.Word(&s.m_challengeScore, "challengeScore");
  at(608);
  l.Word(&s.m_extraLifeScore, "extraLifeScore").Word(&s.m_speedFactor, "speedFactor");
  // The end mark closes the block where the profile body begins in the file.
  at(616);
  return l;
}

// File offset of the first slot of that name.
int FileOffsetOf(const char* name) {
  // The session is only a carrier for the layout, because the offsets do not depend on its values.
  // For an array the result is the offset of element 0, and callers add four bytes per element: 28
  // more reaches the eighth skin kind.
  std::unique_ptr<GameSession> s(new GameSession);
  const RecordLayout l = SessionLayout(*s);
  for (const RecordSlot& slot : l.Slots())
    if (std::strcmp(slot.name, name) == 0) return slot.offset + kSavedSessionOffset;
  // A misspelt name fails the test here. The 0 returned afterwards only lets the caller run on,
  // and would point at the file's leading level word.
  ADD_FAILURE() << "no slot " << name;
  return 0;
}

std::vector<unsigned char> ProfileBody(const Profile& p) {
  // The profile writes itself to a FILE, so a temporary file stands in for the saved game. The
  // position after the write gives the body's length, which spares the tests a fixed size for it.
  FILE* f = std::tmpfile();
  p.Write(f);
  const long size = std::ftell(f);
  std::rewind(f);
  std::vector<unsigned char> bytes(static_cast<size_t>(size));
  EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fclose(f);
  return bytes;
}

// Everything the saved game carries, as bytes, to compare two worlds.
struct WorldBytes {
  std::vector<unsigned char> session, profile, shooter, gems, controller;
  bool operator==(const WorldBytes& o) const {
    // Comparing bytes rather than fields makes the check exact for floats too: two values that
    // differ in the last bit count as different, and equal NaN patterns count as equal.
    return session == o.session && profile == o.profile && shooter == o.shooter && gems == o.gems &&
           controller == o.controller;
  }
};

WorldBytes Capture() {
  WorldBytes w;
  // The buffers for the session, shooter and controller are sized first, because the writers get
  // only a bare pointer and no length.
  w.session.resize(GameSession::kSavedBlockSize);
  WriteFields(g_session, w.session.data());
  w.profile = ProfileBody(g_session.m_profile);
  w.shooter.resize(4 * kShooterRecordWords);
  WriteFields(g_shooter, w.shooter.data());
  // The gem records are joined in chain order with no count before them. A different number of
  // gems or a different order therefore makes two captures unequal.
  for (const Gem& g : g_chain) {
    unsigned char b[Gem::kFileSize];
    g.ToBytes(b);
    w.gems.insert(w.gems.end(), b, b + sizeof b);
  }
  w.controller.resize(ChainController::kRecordSize);
  g_chainController.ToBytes(w.controller.data());
  return w;
}

int g_reloads = 0;
int g_reloadedLevel = 0;
void CountReload() {
  // The counter shows whether a load got as far as reloading the level. The level noted with it
  // shows what m_level held at that moment, so the tests can tell that it was set before the hook
  // ran.
  ++g_reloads;
  g_reloadedLevel = g_session.m_level;
}

class SavedGame : public TempGameFolder {
 protected:
  void SetUp() override {
    TempGameFolder::SetUp();
    m_h.reset(new Harness());
    // LoadGame reaches the level loader through this pointer. Counting calls instead lets these
    // tests run without level files in the temporary folder.
    g_pfnReloadSavedLevel = CountReload;
    g_reloads = 0;
    g_session.m_playerName = "Player One";
    g_session.m_profile.SetDefaults();
  }
  void TearDown() override {
    m_h.reset();
    // The session is a global that outlives the fixture, so the name and profile are put back for
    // whichever test runs next.
    g_session.m_playerName = "";
    g_session.m_profile.SetDefaults();
  }

  // A level in the middle of play: values of every kind away from defaults.
  void PlayMidLevel(int gems) {
    // The tests for damaged files change one part of this save and expect a refusal because of it.
    // Each value set here must therefore stay within the ranges LoadGame accepts, or those tests
    // would pass for the wrong reason.
    GameSession& s = g_session;
    s.m_level = 23;
    // The stage and the level within it are worked out from the level number, so the three agree
    // in the file.
    s.StageOfLevel(23, &s.m_stage, &s.m_levelInStage);
    s.m_editorOn = 1;
    s.m_editorMode = 3;
    s.m_gameState = GS_LEVEL;
    s.m_totalScore = 123456;
    s.m_levelScore = 4321;
    s.m_lives = 4;
    s.m_colorCount = 6;
    s.m_baseSpeed = 0.75f;
    s.m_frontDistance = 12.5f;
    s.m_chainSpeed = 1.25f;
    s.m_cameraFov = 38.0f;
    s.m_cameraB = -27.5f;
    s.m_arenaTexture = 7;
    s.m_roadTexture = 3;
    s.m_bgTexture = 2;
    s.m_messageColor[1] = 0.5f;
    // The count matches the two kinds filled in below. The other six entries are saved and checked
    // as well.
    s.m_skinBonusKindCount = 2;
    s.m_skinBonusKinds[0] = 3;
    s.m_skinBonusKinds[1] = 11;
    s.m_skinPowerTime = 20.0f;
    s.m_skinBonusInterval = 9.0f;
    s.m_timedItem = 5;
    s.m_timedItemTime = 12.0f;
    s.m_mapNode = 7;
    s.m_challengeTower = 2;
    s.m_gameStats[4] = 9;
    s.m_speedFactor = 0.8f;
    s.m_extraLifeScore = 23456;
    s.m_curDelta = 0.15f;
    s.m_difficulty = -2;
    // The session's own gem count is kept equal to the length of the chain built below.
    s.m_chainGemCount = gems;
    s.m_profile.m_money = 777;
    s.m_profile.m_towerFound[1] = 1;
    s.m_profile.m_reachedStage = 5;

    g_shooter.m_pos = Vec3{0.5f, 0.0f, -1.5f};
    g_shooter.m_ballColor = 3;
    g_shooter.m_nextColor = 5;
    g_shooter.m_mode = WM_FIREBALL;
    g_shooter.m_bonusStackCount = 1;
    g_shooter.m_bonusStack[0].bonus = 2;
    g_shooter.m_bonusStack[0].shots = 4;
    g_shooter.m_reloadTimer = 0.125f;
    g_shooter.m_skin = s.m_profile.m_selectedSkin;

    g_chain.clear();
    // The gems differ from each other, so a swapped or repeated record shows up. For i = 2 the
    // distance is 10.0 - 0.48 = 9.52, the segment 6, the layers 3 and the first colour 2. Only the
    // second gem carries a bonus.
    for (int i = 0; i < gems; ++i) {
      Gem g;
      g.Init();
      g.m_distance = 10.0f - 0.24f * static_cast<float>(i);
      g.m_segment = 4 + i;
      g.m_layers = 1 + i % 3;
      g.m_colors[0] = i % 6;
      g.m_bonus = i == 1 ? 6 : -1;
      g.m_touchedCount = i;
      g_chain.push_back(g);
    }
    g_chainController.m_lastColor = 4;
    g_chainController.m_spawnedCount = 31;
    g_chainController.m_stirTimer = 0.5f;
  }

  // Something else in every part, so a load that takes nothing shows.
  void PlaySomethingElse() {
    // These values differ from those of PlayMidLevel, so a part that still holds them after a load
    // was not read from the file. The chain gets one gem, which matches neither the three nor the
    // zero gems of the round trip.
    g_session.m_level = 5;
    g_session.m_totalScore = 1;
    g_session.m_editorOn = 0;
    g_session.m_profile.m_money = 1;
    g_shooter.m_ballColor = 0;
    g_chain.clear();
    Gem g;
    g.Init();
    g_chain.push_back(g);
    g_chainController.m_lastColor = 1;
  }

  // The tests open the file directly and use a forward slash, while the game builds the same path
  // with a backslash.
  static const char* Path() { return "_save/Player_One.sav"; }
  static void Forget(const std::string& path) { std::remove(path.c_str()); }

  std::unique_ptr<Harness> m_h;
};

TEST_F(SavedGame, SessionBlockFieldsLieAtTheirOffsets) {
  std::unique_ptr<GameSession> s(new GameSession);
  const RecordLayout l = SessionLayout(*s);
  // The layout written out by hand and the game's own field list must both fill the block exactly,
  // so a field added to only one of them is caught here.
  EXPECT_EQ(l.Size(), GameSession::kSavedBlockSize);
  EXPECT_EQ(FieldListSize(*s), static_cast<size_t>(GameSession::kSavedBlockSize));
  // The two directions are checked separately against the layout. A round trip alone would not
  // notice two fields swapped in both the writer and the reader, although files saved earlier
  // would then load wrongly.
  l.FillFields();
  unsigned char written[GameSession::kSavedBlockSize];
  WriteFields(*s, written);
  l.ExpectBytesHoldFields(written);

  unsigned char bytes[GameSession::kSavedBlockSize];
  // The probe only supplies the slots from which the bytes are made. The bytes are then read into
  // a second fresh session and checked through that session's own layout.
  std::unique_ptr<GameSession> probe(new GameSession);
  SessionLayout(*probe).FillBytes(bytes);
  std::unique_ptr<GameSession> r(new GameSession);
  ReadFields(*r, bytes);
  SessionLayout(*r).ExpectFieldsHoldBytes(bytes);
}

TEST_F(SavedGame, PathIsTheNameWithBlanksAsUnderscoresAndNeverLeavesTheFolder) {
  EXPECT_STREQ(GetSaveGamePath().c_str(), "_save\\Player_One.sav");
  EXPECT_STREQ(GetSaveGamePath("A B C").c_str(), "_save\\A_B_C.sav");
  // Returned by value: a second call leaves the first result alone.
  const String first = GetSaveGamePath("Anna");
  const String second = GetSaveGamePath("Bert");
  EXPECT_STREQ(first.c_str(), "_save\\Anna.sav");
  EXPECT_STREQ(second.c_str(), "_save\\Bert.sav");
  // The list has path separators, parent folders, format characters, a name of sixteen letters and
  // one of a single letter. A refused name comes back as an empty path rather than a repaired one.
  for (const char* bad : {"../x", "..", "a/b", "%n%n", "ABCDEFGHIJKLMNOP", "x", ""})
    EXPECT_TRUE(GetSaveGamePath(bad).IsEmpty()) << bad;
  g_session.m_playerName = "../x";
  // With no usable path the save must fail without creating a file, which the empty folder listing
  // confirms.
  EXPECT_FALSE(g_session.SaveGame());
  EXPECT_TRUE(m_dir.List("_save").empty());
}

TEST_F(SavedGame, MidLevelRoundTripKeepsEveryField) {
  // The second pass saves an empty chain: the gem count is 0 and the controller record follows it
  // directly.
  for (int gems : {3, 0}) {
    SCOPED_TRACE(gems);
    PlayMidLevel(gems);
    // The danger state does go into the file as 1, but a load sets it back to 0. It is the one
    // saved word expected to differ afterwards.
    g_session.m_dangerState = 1;
    ASSERT_TRUE(g_session.SaveGame());
    const WorldBytes saved = Capture();

    // The file: level, session block, profile body at 616, creature, gems, controller.
    const std::vector<unsigned char> file = ReadAll(Path());
    const size_t profileSize = saved.profile.size();
    // After the profile come the shooter words, a four-byte gem count, 406 bytes for each gem and
    // 84 for the controller. Three gems take 1218 bytes, and none take 0.
    ASSERT_EQ(file.size(), 616 + profileSize + 4 * kShooterRecordWords + 4 + gems * 406u + 84);
    // The level stands in the file twice, as the leading word and again inside the session block
    // at offset 12. A load refuses a file where the two differ.
    EXPECT_EQ(GetInt32(file.data()), 23);
    EXPECT_EQ(GetInt32(file.data() + 12), 23);
    EXPECT_TRUE(std::equal(saved.session.begin(), saved.session.end(), file.begin() + 4));
    EXPECT_TRUE(std::equal(saved.profile.begin(), saved.profile.end(), file.begin() + 616));
    const size_t shooterAt = 616 + profileSize;
    EXPECT_TRUE(std::equal(saved.shooter.begin(), saved.shooter.end(), file.begin() + shooterAt));
    EXPECT_EQ(GetInt32(file.data() + shooterAt + 4 * kShooterRecordWords), gems);
    EXPECT_TRUE(SaveFilesStartingWith("Player_One.sav.").empty());  // no temporary left

    PlaySomethingElse();
    // A value that no skin setting is expected to give, so the check below fails if LoadGame
    // leaves the field alone.
    g_session.m_bonusGemsPerInterval = 99;
    ASSERT_TRUE(g_session.LoadGame());
    EXPECT_EQ(g_reloadedLevel, 23);  // the level is loaded before the values go over it
    EXPECT_EQ(g_session.m_dangerState, 0);
    EXPECT_EQ(g_session.m_editorOn, 1);
    EXPECT_EQ(g_session.m_editorMode, 3);
    // Not saved: worked out again from the worn skin.
    EXPECT_EQ(g_session.m_bonusGemsPerInterval, SkinBonusGemsPerInterval(g_session.m_profile.m_selectedSkin));
    // Three gems rather than four, or none rather than one, shows that the load replaces the old
    // chain instead of adding to it.
    EXPECT_EQ(static_cast<int>(g_chain.size()), gems);
    WorldBytes loaded = Capture();
    // The danger state is patched back to its saved 1 in the captured bytes, so that the rest of
    // the session block can be compared whole. The file offset 496 is turned into an index within
    // the block first.
    PutInt32(loaded.session.data() + 496 - kSavedSessionOffset, 1);
    EXPECT_TRUE(loaded.session == saved.session);
    EXPECT_TRUE(loaded.profile == saved.profile);
    EXPECT_TRUE(loaded.shooter == saved.shooter);
    EXPECT_TRUE(loaded.gems == saved.gems);
    EXPECT_TRUE(loaded.controller == saved.controller);
  }
}

TEST_F(SavedGame, MissingFileIsReportedEmptiesTheChainAndChangesNothingElse) {
  PlaySomethingElse();
  ASSERT_FALSE(g_chain.empty());
  WorldBytes before = Capture();
  // The chain is the only part a load without a file may change, so the expected state is the
  // earlier one with its gems taken out.
  before.gems.clear();
  MessageCapture boxes;
  EXPECT_FALSE(g_session.LoadGame());
  // Having no saved game brings up no message box. The caller learns of it only from the false
  // result.
  EXPECT_EQ(boxes.Count(), 0u);
  EXPECT_TRUE(g_chain.empty());
  EXPECT_TRUE(Capture() == before);
  EXPECT_EQ(g_reloads, 0);
}

TEST_F(SavedGame, FileCutAtEveryOffsetIsRefusedAndKeptAside) {
  PlayMidLevel(2);
  ASSERT_TRUE(g_session.SaveGame());
  const std::vector<unsigned char> file = ReadAll(Path());
  PlaySomethingElse();
  const WorldBytes before = Capture();
  MessageCapture boxes;
  std::vector<unsigned char> longer = file;
  longer.push_back(0);
  // The loop tries each length from 0 to one byte short of the file, skips the whole file, and
  // ends with the copy that has one byte too many. Trailing bytes are thus refused like missing
  // ones.
  for (size_t n = 0; n <= file.size() + 1; ++n) {
    if (n == file.size()) continue;
    std::vector<unsigned char> cut = n > file.size() ? longer : std::vector<unsigned char>(file.begin(), file.begin() + n);
    WriteAll(Path(), cut);
    ASSERT_FALSE(g_session.LoadGame()) << "cut at " << n;
    // Here the chain must survive as well, unlike after a load that finds no file. Nothing in the
    // world may change until the whole file has been accepted.
    ASSERT_TRUE(Capture() == before) << "cut at " << n;
    ASSERT_FALSE(Exists(Path()));
    ASSERT_EQ(ReadAll(std::string(Path()) + ".damaged"), cut);
    // Removing the copy makes sure that the one found in the next round was made in that round.
    Forget(std::string(Path()) + ".damaged");
  }
  EXPECT_EQ(g_reloads, 0);
  // One box for each refused load: as many cut files as the file has bytes, plus the longer one.
  EXPECT_EQ(boxes.Count(), file.size() + 1);
  EXPECT_NE(boxes.Boxes()[0].text.find("damaged"), std::string::npos);
}

TEST_F(SavedGame, GemCountsTheFileCannotHoldAreRefusedBeforeAnyAllocation) {
  PlayMidLevel(2);
  ASSERT_TRUE(g_session.SaveGame());
  const std::vector<unsigned char> file = ReadAll(Path());
  // The count follows the leading level, the session block, the profile and the shooter. The
  // profile is measured while it is still the one that was saved.
  const size_t countAt = 616 + ProfileBody(g_session.m_profile).size() + 4 * kShooterRecordWords;
  PlaySomethingElse();
  const WorldBytes before = Capture();
  MessageCapture boxes;
  // The file holds two gems, so 1 and 3 are the nearest wrong counts. The largest int times 406
  // bytes would overflow a 32-bit size, and 1 << 22 gems would ask for about 1.7 GB.
  for (int32_t count : {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), -1, 1, 3,
                        kMaxSavedGems + 1, 1 << 22}) {
    std::vector<unsigned char> bad = file;
    PutInt32(bad.data() + countAt, count);
    WriteAll(Path(), bad);
    EXPECT_FALSE(g_session.LoadGame()) << count;
    EXPECT_TRUE(Capture() == before) << count;
    Forget(std::string(Path()) + ".damaged");
  }
}

TEST_F(SavedGame, FieldsOutOfRangeAreRefused) {
  PlayMidLevel(2);
  ASSERT_TRUE(g_session.SaveGame());
  const std::vector<unsigned char> file = ReadAll(Path());
  const size_t shooterAt = 616 + ProfileBody(g_session.m_profile).size();
  // The extra four bytes step over the gem count.
  const size_t gemsAt = shooterAt + 4 * kShooterRecordWords + 4;
  // PlayMidLevel(2) put two gem records before the controller.
  const size_t controllerAt = gemsAt + 2 * Gem::kFileSize;
  // Where the controller keeps its last colour: the one word that changes.
  int lastColorAt = -1;
  {
    // The offset is found by comparing two records rather than written as a number. The colours 0
    // and 7 differ only in their lowest byte, so with that byte stored first, the first difference
    // is the start of the word.
    ChainController a, b;
    a.m_lastColor = 0;
    b.m_lastColor = 7;
    unsigned char ab[ChainController::kRecordSize], bb[ChainController::kRecordSize];
    a.ToBytes(ab);
    b.ToBytes(bb);
    for (int i = 0; i < ChainController::kRecordSize && lastColorAt < 0; ++i)
      if (ab[i] != bb[i]) lastColorAt = i;
  }
  ASSERT_GE(lastColorAt, 0);
  // These are the bit patterns of a float NaN and of positive infinity. Floats go into the cases
  // as raw 32-bit words, because PutInt32 writes each of them.
  uint32_t nan = 0x7fc00000u, inf = 0x7f800000u;
  // Each case overwrites a single word of a good file. Many of the values sit just outside an
  // accepted range, and skin kinds beyond the count of two are checked too, as the case for the
  // eighth entry shows.
  struct Case {
    const char* what;
    size_t offset;
    int32_t value;
  } cases[] = {
      {"level 0", 0, 0},
      {"level 107", 0, 107},
      {"level 112", 0, 112},
      {"the two level numbers differ", static_cast<size_t>(FileOffsetOf("level")), 24},
      {"editor mode", static_cast<size_t>(FileOffsetOf("editorMode")), 4},
      {"state", static_cast<size_t>(FileOffsetOf("gameState")), 8},
      {"state", static_cast<size_t>(FileOffsetOf("gameState")), -1},
      {"stage", static_cast<size_t>(FileOffsetOf("stage")), 0},
      {"stage", static_cast<size_t>(FileOffsetOf("stage")), 16},
      {"level in stage", static_cast<size_t>(FileOffsetOf("levelInStage")), 0},
      {"colours", static_cast<size_t>(FileOffsetOf("colorCount")), 0},
      {"colours", static_cast<size_t>(FileOffsetOf("colorCount")), 11},
      {"tower", static_cast<size_t>(FileOffsetOf("challengeTower")), 4},
      {"tower", static_cast<size_t>(FileOffsetOf("challengeTower")), -1},
      {"map node", static_cast<size_t>(FileOffsetOf("mapNode")), -1},
      {"map node", static_cast<size_t>(FileOffsetOf("mapNode")), 15},
      {"timed item", static_cast<size_t>(FileOffsetOf("timedItem")), 13},
      {"timed item", static_cast<size_t>(FileOffsetOf("timedItem")), -2},
      {"skin kind count", static_cast<size_t>(FileOffsetOf("skinBonusKindCount")), 9},
      {"skin kind", static_cast<size_t>(FileOffsetOf("skinBonusKinds")) + 28, 13},
      {"skin kind", static_cast<size_t>(FileOffsetOf("skinBonusKinds")), -1},
      // Counts and scores that the next match would carry past the int range.
      {"chain count", static_cast<size_t>(FileOffsetOf("chainCount")), 268959746},
      {"chain count", static_cast<size_t>(FileOffsetOf("chainCount")), -1},
      {"combo count", static_cast<size_t>(FileOffsetOf("comboCount")), kMaxSavedCount + 1},
      {"lives", static_cast<size_t>(FileOffsetOf("lives")), 2147483647},
      {"lives", static_cast<size_t>(FileOffsetOf("lives")), -1},
      {"total score", static_cast<size_t>(FileOffsetOf("totalScore")), 2147483000},
      {"level score", static_cast<size_t>(FileOffsetOf("levelScore")), kMaxSavedScore + 1},
      {"extra life score", static_cast<size_t>(FileOffsetOf("extraLifeScore")), -2147483647},
      {"shown score", static_cast<size_t>(FileOffsetOf("shownScore")), -5},
      {"level money", static_cast<size_t>(FileOffsetOf("levelMoney")), kMaxSavedMoney + 1},
      {"game seconds", static_cast<size_t>(FileOffsetOf("gameStats")), 2147483600},
      {"game money", static_cast<size_t>(FileOffsetOf("gameStats")) + 20, -1},
      // Finite times and places the play turns into ints: 2.8e23 s, -3e9, 1e7.
      {"level time", static_cast<size_t>(FileOffsetOf("levelTime")), static_cast<int32_t>(0x666e6e6eu)},
      {"creature place", static_cast<size_t>(FileOffsetOf("playerX")), static_cast<int32_t>(0xcf32d05eu)},
      {"power time", static_cast<size_t>(FileOffsetOf("skinPowerTime")), static_cast<int32_t>(0x4b189680u)},
      {"money bonus", static_cast<size_t>(FileOffsetOf("moneyBonusPercent")), static_cast<int32_t>(0xbf800000u)},
      {"NaN speed", static_cast<size_t>(FileOffsetOf("baseSpeed")), static_cast<int32_t>(nan)},
      {"infinite camera", static_cast<size_t>(FileOffsetOf("cameraFov")), static_cast<int32_t>(inf)},
      {"profile inventory count", 616 + 32, -1},
      {"creature colour", shooterAt + 16, 12},
      {"gem colour", gemsAt + Gem::kFileSize + 64, 12},
      {"gem layers", gemsAt + 132, 4},
      {"controller colour", controllerAt + static_cast<size_t>(lastColorAt), 12},
  };
  PlaySomethingElse();
  const WorldBytes before = Capture();
  MessageCapture boxes;
  for (const Case& c : cases) {
    std::vector<unsigned char> bad = file;
    // Every case starts from a fresh copy of the good file, so changes do not add up.
    PutInt32(bad.data() + c.offset, c.value);
    WriteAll(Path(), bad);
    EXPECT_FALSE(g_session.LoadGame()) << c.what;
    EXPECT_TRUE(Capture() == before) << c.what;
    EXPECT_TRUE(Exists(std::string(Path()) + ".damaged")) << c.what;
    Forget(std::string(Path()) + ".damaged");
  }
  // The untouched file still loads.
  WriteAll(Path(), file);
  // This guards the cases above: had the file they start from been refused for some other reason,
  // they would all have passed without testing their word.
  EXPECT_TRUE(g_session.LoadGame());
}

TEST_F(SavedGame, SaveKilledHalfWayLeavesThePreviousFile) {
  PlayMidLevel(3);
  ASSERT_TRUE(g_session.SaveGame());
  const std::vector<unsigned char> previous = ReadAll(Path());
  // A new score makes the interrupted save differ from the old file, so a file that was partly
  // overwritten would be noticed.
  g_session.m_totalScore = 999999;
  // The limits stop the write before the first byte, after the level word, inside the session
  // block, at two later points and one byte before the end.
  for (long limit : {0L, 4L, 300L, 700L, 1500L, static_cast<long>(previous.size()) - 1}) {
    const int sig = RunKilledMidWrite(limit, [] { g_session.SaveGame(); });
    // The system sends SIGXFSZ to a process that writes past its file size limit, so this signal
    // proves the save was cut off and did not finish.
    EXPECT_EQ(sig, SIGXFSZ) << limit;
    EXPECT_EQ(ReadAll(Path()), previous) << limit;
  }
  // A write that cannot finish is reported and the file stays.
  const std::vector<unsigned char> before = ReadAll(Path());
  // A folder that already has the name of the second player's file cannot be replaced by a file,
  // so the save cannot be completed there.
  m_dir.MakeDir("_save/Player_Two.sav");
  g_session.m_playerName = "Player Two";
  EXPECT_FALSE(g_session.SaveGame());
  g_session.m_playerName = "Player One";
  EXPECT_EQ(ReadAll(Path()), before);
}

TEST_F(SavedGame, SaveKilledAtAnyMomentLeavesAWholeFile) {
  PlayMidLevel(3);
  ASSERT_TRUE(g_session.SaveGame());
  const std::vector<unsigned char> before = ReadAll(Path());
  g_session.m_totalScore = 777777;
  // One gem fewer makes the new file exactly one gem record shorter, so its size tells the two
  // versions apart.
  g_chain.pop_back();
  for (int delayUs : {0, 200, 1000, 3000}) {
    // Output still waiting in the buffers would be copied into the child and could be printed
    // twice.
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      // The child saves without pause until it is killed, so the signal can land at any step of a
      // save. After a delay of 0 it may not have saved at all, which is why the old file is
      // accepted too.
      for (;;) g_session.SaveGame();
    }
    usleep(static_cast<useconds_t>(delayUs));
    kill(pid, SIGKILL);
    int status = 0;
    // Waiting until the child is gone ensures that nothing writes the file while it is read.
    waitpid(pid, &status, 0);
    const std::vector<unsigned char> now = ReadAll(Path());
    // The old file or a complete new one, never a piece.
    const bool whole = now == before || (now.size() == before.size() - Gem::kFileSize &&
                                         GetInt32(now.data() + FileOffsetOf("totalScore")) == 777777);
    EXPECT_TRUE(whole) << delayUs << " us: " << now.size() << " bytes";
  }
}

}  // namespace

namespace {

// The same round trip through the real level files: continuing loads the
// saved level afresh, with its gates open, before the saved values go over it.
class SavedGameOnRealLevels : public TempGameFolder {
 protected:
  void SetUp() override {
    TempGameFolder::SetUp();
    // The real folders are linked into the temporary game folder, so the level loader finds its
    // data there while saved games stay in the temporary folder.
    for (const char* folder : {"levels", "gfx"})
      ASSERT_EQ(symlink((std::string(QV_GAME_DIR) + "/" + folder).c_str(), m_dir.Join(folder).c_str()), 0);
    m_h.reset(new Harness());
    // The engine borrows the fixture's camera. TearDown clears the pointer again before the
    // harness goes, so the engine is not left pointing at a destroyed member.
    m_h->engine->m_pCamera = &m_camera;
    g_gameApp.m_arena.LoadPrefabs();
    g_session.m_playerName = "Player One";
    g_session.m_profile.SetDefaults();
  }
  void TearDown() override {
    // The arena is a global and is emptied while the harness still exists, in the reverse of the
    // order in SetUp.
    g_gameApp.m_arena.Clear();
    m_h->engine->m_pCamera = nullptr;
    m_h.reset();
    g_session.m_playerName = "";
  }
  std::unique_ptr<Harness> m_h;
  Camera m_camera;
  // Being a member, this starts to catch message boxes before SetUp runs, so the final count of 0
  // covers the prefabs and every level load as well.
  MessageCapture m_boxes;
};

TEST_F(SavedGameOnRealLevels, ContinueLoadsTheSavedLevelWithItsGatesOpen) {
  g_session.m_level = 23;
  g_gameApp.LoadLevel();
  const int points = g_levelPath.GetCount();
  // Comparing the point counts later would prove little if the path were empty here.
  ASSERT_GT(points, 2);
  // LoadGame refuses a stage or a level within it of 0, so both must be filled in before saving.
  g_session.StageOfLevel(23, &g_session.m_stage, &g_session.m_levelInStage);
  g_session.m_gameState = GS_LEVEL;
  g_session.m_totalScore = 4242;
  g_session.m_lives = 2;
  g_session.m_colorCount = 5;
  g_chain.clear();
  for (int i = 0; i < 4; ++i) {
    Gem g;
    g.Init();
    g.m_segment = 3;
    g.m_distance = 2.0f + 0.24f * static_cast<float>(i);
    g_chain.push_back(g);
  }
  ASSERT_TRUE(g_session.SaveGame());

  g_session.m_level = 5;
  // A different level is really loaded in between, so the path points of level 23 have to come
  // back through LoadGame.
  g_gameApp.LoadLevel();
  g_session.m_totalScore = 0;
  g_chain.clear();
  // The gates are shut and the first leaf is checked to be visible. Without this, the hidden leaf
  // after the load could be left over from before.
  g_gameApp.m_arena.SetGateOpening(0.0f);
  ASSERT_EQ(g_gameApp.m_arena.m_gateLeaves[0].m_hidden, 0);

  ASSERT_TRUE(g_session.LoadGame());
  EXPECT_EQ(g_session.m_level, 23);
  EXPECT_EQ(g_levelPath.GetCount(), points);
  EXPECT_EQ(g_session.m_totalScore, 4242);
  EXPECT_EQ(g_session.m_lives, 2);
  EXPECT_EQ(g_chain.size(), 4u);
  EXPECT_EQ(g_gameApp.m_arena.m_gateLeaves[0].m_hidden, 1);  // fully open: the leaves are out of sight
  EXPECT_EQ(m_boxes.Count(), 0u);
}

}  // namespace
