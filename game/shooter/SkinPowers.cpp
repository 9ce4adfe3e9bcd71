/*
 * Turns the chosen skin into bonuses for a level, driven by one table. ApplySkinPowers writes the
 * defaults into the session and then lays the skin's row over them. UpdateSkinPowers counts the
 * power time down and passes the periodic kinds to a callback at each interval. After a load,
 * RestoreSkinPowersAfterLoad works out the gems per interval again from the skin and the time
 * left.
 */
#include "game/shooter/SkinPowers.h"

#include "game/chain/BonusKind.h"
#include "game/session/GameSession.h"

namespace {

// Icon-only kinds shown beside the periodic ones.
const int kMoneyKind = 10, kSpeedKind = 11, kLuckKind = 12;
const int kRandomBonusKind = 8, kRandomWeaponKind = 9;

// Kinds not listed in a row are filled with zero, so kindCount decides how many entries are valid.
struct SkinPowerRow {
  int kinds[3];
  int kindCount;
  float interval;           // 0: the default
  int eagleEye;             // Eagle Eye for the whole power time
  float moneyPercent;       // -1: 10 n + 10
  float speedFactor;        // 0: the default
  int bonusGemsPerInterval; // 0: the default
};

// Rows for skins 1..17.
const SkinPowerRow kRows[kSkinPowerSkins] = {
    {{BK_EAGLE_EYE}, 1, 0, 1, 0, 0, 0},
    {{BK_ICE_BLAST}, 1, 60, 0, 0, 0, 0},
    {{kMoneyKind}, 1, 0, 0, -1, 0, 0},
    {{kSpeedKind}, 1, 0, 0, 0, 0.85f, 0},
    {{BK_FIREBALL}, 1, 60, 0, 0, 0, 0},
    {{kLuckKind}, 1, 0, 0, 0, 0, 2},
    {{BK_ROLLBACK}, 1, 60, 0, 0, 0, 0},
    {{BK_BURNING_EYES}, 1, 60, 0, 0, 0, 0},
    {{BK_STOP}, 1, 60, 0, 0, 0, 0},
    {{BK_RAINBOW_GEMS}, 1, 60, 0, 0, 0, 0},
    {{BK_ROCK_GUN}, 1, 60, 0, 0, 0, 0},
    {{kRandomBonusKind}, 1, 50, 0, 0, 0, 0},
    {{kMoneyKind, BK_FIREBALL}, 2, 50, 0, 70, 0, 0},
    {{kLuckKind, BK_RAINBOW_GEMS}, 2, 50, 0, 0, 0, 2},
    {{BK_STOP, BK_BURNING_EYES}, 2, 50, 0, 0, 0, 0},
    {{kMoneyKind, kLuckKind, kRandomBonusKind}, 3, 50, 0, 70, 0, 2},
    {{BK_EAGLE_EYE, kSpeedKind, kRandomWeaponKind}, 3, 50, 1, 0, 0.8f, 0},
};

// Skins count from 1, so skin 17 reads kRows[16]. A number outside the table gives null, which
// callers treat as a skin without powers.
const SkinPowerRow* RowOf(int skin) {
  if (skin < 1 || skin > kSkinPowerSkins) return nullptr;
  return &kRows[skin - 1];
}

}  // namespace

// Every default is written before the row is looked up, so nothing here carries over from an
// earlier skin. Eagle Eye is the exception: it is switched on for a skin that has it but not
// cleared for others.
void GameSession::ApplySkinPowers(int skin, int level) {
  m_skinBonusTimer = 0.0f;
  m_skinBonusKindCount = 0;
  for (int& kind : m_skinBonusKinds) kind = 0;
  // Longer than any level: no periodic bonus unless the skin has one.
  m_skinBonusInterval = 3000.0f;
  // Level 3 gives 181 seconds, one more than the Eagle Eye time of 180 set below.
  m_skinPowerTime = 60.0f * level + 1.0f;
  m_moneyBonusPercent = 0.0f;
  m_bonusGemInterval = 20.0f;
  m_bonusGemSpread = 1.0f;
  m_bonusGemsPerInterval = 1;
  m_speedFactor = 1.0f;

  const SkinPowerRow* row = RowOf(skin);
  if (!row) return;
  m_skinBonusKindCount = row->kindCount;
  for (int i = 0; i < row->kindCount; ++i) m_skinBonusKinds[i] = row->kinds[i];
  if (row->interval > 0) m_skinBonusInterval = row->interval;
  if (row->eagleEye) {
    m_eagleEyeOn = 1;
    m_eagleEyeTime = 60.0f * level;
  }
  // The -1 rows grow with the level: level 3 gives 40 percent. A row with 0 keeps the default of
  // no bonus.
  if (row->moneyPercent < 0)
    m_moneyBonusPercent = 10.0f * level + 10.0f;
  else if (row->moneyPercent > 0)
    m_moneyBonusPercent = row->moneyPercent;
  if (row->speedFactor > 0) m_speedFactor = row->speedFactor;
  if (row->bonusGemsPerInterval > 0) m_bonusGemsPerInterval = row->bonusGemsPerInterval;
}

// Entries of kinds past the returned count are left untouched, so the caller must read no further.
int SkinPowerKinds(int skin, int kinds[3]) {
  const SkinPowerRow* row = RowOf(skin);
  if (!row) return 0;
  for (int i = 0; i < row->kindCount; ++i) kinds[i] = row->kinds[i];
  return row->kindCount;
}

int SkinBonusGemsPerInterval(int skin) {
  const SkinPowerRow* row = RowOf(skin);
  return row && row->bonusGemsPerInterval > 0 ? row->bonusGemsPerInterval : 1;
}

void UpdateSkinPowers(GameSession& s, float dt, void (*activate)(int kind)) {
  if (!(s.m_skinPowerTime > 0.0f)) return;
  s.m_skinPowerTime -= dt;
  // Only the speed and the bonus gems fall back here. The code then runs on, so a periodic bonus
  // due in this last frame still fires.
  if (s.m_skinPowerTime <= 0.0f) {
    s.m_speedFactor = 1.0f;
    s.m_bonusGemsPerInterval = 1;
  }
  s.m_skinBonusTimer += dt;
  if (s.m_skinBonusTimer >= s.m_skinBonusInterval) {
    // The overshoot is dropped, not carried over. At level 1 an interval of 60 fits once into the
    // 61 seconds of power.
    s.m_skinBonusTimer = 0.0f;
    int count = s.m_skinBonusKindCount;
    if (count > 8) count = 8;
    for (int i = 0; i < count; ++i) {
      int kind = s.m_skinBonusKinds[i];
      // Eagle Eye is left out because ApplySkinPowers already granted it for the whole time. With
      // a null callback the timer still runs.
      if (kind < kFirstIconOnlyKind && kind != BK_EAGLE_EYE && activate) activate(kind);
    }
  }
}

// Gives 1 once the power time is over, the same value UpdateSkinPowers leaves behind at its end.
void RestoreSkinPowersAfterLoad(GameSession& s, int skin) {
  s.m_bonusGemsPerInterval = s.m_skinPowerTime > 0.0f ? SkinBonusGemsPerInterval(skin) : 1;
}
