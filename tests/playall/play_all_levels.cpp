// The scripted player over every stage level and the four challenge towers,
// headless on the recording engine with the game folder's own data: each
// stage level is played once from its start at the difficulty offset 0, and
// the table says whether it was won, how long it took and how close the
// chain came to the hole; each tower is played until its chain wins through
// (or ten minutes of play pass) and reports the wave reached, when the whole
// range of stage levels was asked for.
//
//   build/tests/play_all_levels [first last [seconds between shots [seed]]]
//
// The player shoots as fast as the creature reloads unless a pace is given
// (0.6 plays about as a person does). The seed (default 105) makes the game's
// stream of random numbers.
// Exits 1 when a stage level is not won.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "game/app/GameApp.h"
#include "game/flow/LevelFlow.h"
#include "game/session/GameSession.h"
#include "support/Harness.h"
#include "support/ScriptedPlayer.h"

int main(int argc, char** argv) {
  int first = 1, last = kStageLevelCount;
  float pace = 0.0f;
  if (argc >= 3) {
    first = std::atoi(argv[1]);
    last = std::atoi(argv[2]);
  }
  if (argc >= 4) pace = static_cast<float>(std::atof(argv[3]));
  const unsigned seed = argc >= 5 ? static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)) : 105u;
  Harness h;
  std::mt19937 rng(seed);
  std::vector<int> stream(4000000);
  for (int& v : stream) v = static_cast<int>(rng() & 0x7FFF);
  h.rand.Script(stream);
  LevelPlayWorld world(h);
  if (!world.ok) {
    std::fprintf(stderr, "no game folder at %s\n", QV_GAME_DIR);
    return 1;
  }
  InstallLevelFlowLinks();
  GameSession& s = g_session;
  ScriptedPlayer player(h);
  player.shotInterval = pace;

  int failed = 0;
  std::printf("level  stage  won   clock s  played s  closest %%  shots  target  beside  colour  wrong  out  thrown\n");
  for (int level = first; level <= last && level <= kStageLevelCount; ++level) {
    s.ResetLevelCounters();
    s.m_lives = 5;
    s.m_difficulty = 0;
    s.m_challengeMode = 0;
    s.m_level = level;
    g_gameApp.LoadLevel();
    g_gameApp.BeginLevel();
    player.tally = ShotTally{};
    const LevelOutcome out = player.PlayLevel(1200.0f);
    if (!out.won) ++failed;
    const ShotTally& t = player.tally;
    std::printf("%5d  %2d-%-2d  %-4s  %7.1f  %8.1f  %9.1f  %5d  %6d  %6d  %6d  %5d  %3d  %6d\n", level, s.m_stage,
                s.m_levelInStage, out.won ? "yes" : "NO", out.levelTime, out.frames / 60.0f, out.maxDanger, out.shots,
                s.m_targetScore, t.besideTarget, t.besideColour, t.wrong, t.flewOut, t.thrown);
    std::fflush(stdout);
  }
  if (first == 1 && last >= kStageLevelCount) {
    std::printf("\ntower  wave  time s  score\n");
    for (int tower = 0; tower < 4; ++tower) {
      s.ResetLevelCounters();
      s.m_challengeMode = 0;
      s.m_gameState = 0;
      s.m_challengeTower = tower;
      StartChallenge();
      const LevelOutcome out = player.PlayLevel(600.0f);
      std::printf("%5d  %4d  %6.1f  %5d%s\n", kFirstTowerLevel + tower, s.m_challengeWave, out.frames / 60.0f,
                  s.m_totalScore, out.lost ? "" : "  (still going)");
      std::fflush(stdout);
    }
  }
  std::printf("\n%d of %d stage levels not won\n", failed, last - first + 1);
  return failed ? 1 : 0;
}
