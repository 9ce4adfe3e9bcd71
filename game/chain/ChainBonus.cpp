// The bonus table: timed effects for the chain speed and the creature's
// sight, weapon charges for the creature.
#include "engine/framework/GameRandom.h"
#include "engine/framework/SoundId.h"
#include "game/chain/ChainController.h"
#include "game/app/GameHooks.h"
#include "game/session/GameSession.h"
#include "game/shooter/ShooterLink.h"

namespace {
// The hook is tested before it is called, so with none set no charge is given, yet the sound still
// plays.
void GiveShots(int kind, int shots, int sound) {
  if (g_pfnAddBonusShots) g_pfnAddBonusShots(kind, shots);
  PlayGameSound(sound);
}

// Fireball, Ice Blast, Burning Eyes, Rock Gun.
const int kRandomWeapons[4] = {BK_FIREBALL, BK_ICE_BLAST, BK_BURNING_EYES, BK_ROCK_GUN};
}  // namespace

// The two random kinds are turned into a concrete one before the switch. A kind outside the table
// reaches the default case and changes nothing.
void ActivateBonus(int kind) {
  GameSession& s = g_session;
  // A remainder of 8 can reach neither 8 nor 9, so one draw is enough and no second lookup is
  // needed.
  if (kind == 8) kind = GameRand() % 8;
  else if (kind == 9) kind = kRandomWeapons[GameRand() % 4];

  switch (kind) {
    case BK_ROLLBACK:
      // The time is set, not added: a second Rollback picked up after three seconds starts again
      // at 4, not at 5.
      s.m_rollbackOn = 1;
      s.m_rollbackTime = 4.0f;
      s.m_speedRamp = 0.0f;
      PlayGameSound(SND_ROLLBACK);
      break;
    case BK_STOP:
      s.m_stopOn = 1;
      s.m_stopTime = 7.0f;
      PlayGameSound(SND_STOP);
      break;
    case BK_FIREBALL:
      GiveShots(2, 1, SND_RECEIVE_FIREBALL);
      break;
    case BK_EAGLE_EYE:
      s.m_eagleEyeOn = 1;
      s.m_eagleEyeTime = 30.0f;
      PlayGameSound(SND_RECEIVE_EYE);
      break;
    case BK_BURNING_EYES:
      GiveShots(4, 5, SND_RECEIVE_BURNING);
      break;
    case BK_ICE_BLAST:
      GiveShots(5, 3, SND_RECEIVE_ICE);
      break;
    case BK_ROCK_GUN:
      GiveShots(6, 12, SND_RECEIVE_ROCK);
      break;
    case BK_RAINBOW_GEMS:
      GiveShots(7, 4, SND_RECEIVE_RAINBOW);
      break;
    default:
      break;
  }
}
