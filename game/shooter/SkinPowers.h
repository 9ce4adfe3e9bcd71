// The powers each bought skin grants for a while at the start of every level:
// bonuses that fire at a fixed interval, Eagle Eye, extra money, a slower
// chain or more bonus gems. GameSession::ApplySkinPowers writes them into the
// session; the level frame runs their timers through UpdateSkinPowers.
#pragma once

class GameSession;

const int kSkinPowerSkins = 17;  // skin ids 1..17; 0 is the default skin

// Kinds at or above this are icons only (money, speed, luck).
const int kFirstIconOnlyKind = 10;

// One unpaused level frame of the skin powers: the time left runs down (the
// chain factor and the bonus-gem count return to normal when it is out) and
// the periodic bonuses fire through `activate` (the chain's ActivateBonus).
void UpdateSkinPowers(GameSession& session, float dt, void (*activate)(int kind));

// The kinds a skin's powers list (its icons), as ApplySkinPowers would
// set them, without touching the session; returns how many (0 to 3).
int SkinPowerKinds(int skin, int kinds[3]);

// Bonus gems made per interval by a skin while its powers last.
int SkinBonusGemsPerInterval(int skin);

// After a saved game is loaded: the saved block keeps the skin powers' time
// and timers but not how many bonus gems each interval makes, so that count
// is worked out again from the worn skin and the time left.
void RestoreSkinPowersAfterLoad(GameSession& session, int skin);
