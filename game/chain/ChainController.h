// The rules of the rolling chain: matching and explosions, scoring with its
// pop-ups, gaps and the pull that closes them, the slide of inserted shots,
// spawning, spacing and the bonus table. One instance, g_chainController.
//
// The chain itself is g_chain, walked from the leading gem to the rearmost.
// Operations "on the current gem" take that gem's place in the list.
#pragma once

#include <cstdio>
#include <list>

#include "engine/framework/Array.h"
#include "engine/framework/Vec3.h"
#include "game/chain/BonusKind.h"
#include "game/chain/GapRecord.h"
#include "game/chain/Gem.h"

using ChainIter = std::list<Gem>::iterator;

// Spacing thresholds as single-precision products of the gem spacing.
const float kMatchReach = 0.35999998f;    // 1.5 x 0.24: neighbours that touch
const float kGapThreshold = 0.26f;        // neighbours further apart have a gap
const float kPartSeparation = 1.1999999f; // 5 x 0.24: separate parts for the speed

// The pop-up anchor: the texts of one event are placed from here downwards.
extern float g_popupX, g_popupY;
extern float g_popupColor[3];

class ChainController {
 public:
  ChainController();
  ~ChainController();
  ChainController(const ChainController&) = delete;
  ChainController& operator=(const ChainController&) = delete;

  // Level start: counters cleared, gaps emptied, the aimed gem forgotten.
  void Reset();

  // One frame of level play.
  void Update(float dt);

  // Matching around the current gem; afterCollapse 0 after a shot, 1 after a
  // gap closed.
  void CheckMatch(ChainIter current, int afterCollapse);
  void ExplodeMatch(int afterCollapse, int gapBonus);
  void ScoreMatch(int afterCollapse, int gems, int gapBonus, float r, float g, float b);
  void ClearMatchMarks();
  // The group around the current gem rolls back after a collision.
  void BounceGroup(ChainIter current);
  void TriggerBonus(int kind);

  // Gaps, insertion, spawning and spacing.
  void CloseGaps(float dt);
  void UpdateGaps(ChainIter current);
  void AddGapPoints(int gap, float rearDistance, float frontDistance);
  void UpdateInsertion(ChainIter current, float dt);
  void SpawnGem();
  void KeepSpacing();

  // The saved-game record: 21 little-endian words. The pop-up anchor is
  // module data, listed here with the controller's own fields.
  static constexpr int kRecordSize = 84;
  template <class Io, class Self>
  static void Fields(Io& io, Self& c) {
    io.Field(g_popupColor), io.Field(g_popupX), io.Field(g_popupY);
    io.Field(c.m_insertSeen), io.Field(c.m_rollbackSeen), io.Field(c.m_stirTimer);
    io.Field(c.m_explosionCentre), io.Field(c.m_bonusTriggered), io.Field(c.m_lastColor);
    io.Field(c.m_spawnedCount);
  }
  void ToBytes(unsigned char out[kRecordSize]) const;
  // False (and nothing changed) for an impossible colour index.
  bool FromBytes(const unsigned char in[kRecordSize]);
  bool Save(FILE* f) const;
  bool Load(FILE* f);

  Array<GapRecord> m_gaps;
  Array<GapPoint> m_gapPoints;
  int m_lastColor;        // top colour of the last spawned gem
  int m_spawnedCount;     // gems spawned since the level started
  int m_insertSeen;       // an inserting gem was processed in this update
  int m_rollbackSeen;     // a rolling-back gem was seen in this update
  float m_stirTimer;      // half-second timer of the random stirring
  Vec3 m_explosionCentre; // mean position of the gems of the last match
  int m_bonusTriggered[kGemBonusKinds];
  float m_gapTimer;       // time since the gaps were rebuilt
};

extern ChainController g_chainController;


// One pop-up text at the anchor, 17 pixels above the next.
void AddFloatingText(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The points and their money of something scored outside a match.
void AddScorePopup(const Vec3& pos, int points, float r, float g, float b);

// The bonus table: 0..7 as BonusKind, 8 any bonus, 9 a random weapon.
void ActivateBonus(int kind);

// The gem that gives m_pushedFrontDistance (the front of the rearmost
// connected part) and the one that gives m_frontDistance. End of the list
// for an empty chain.
ChainIter FindPushedFront();
ChainIter FindFront();
// Spawning conditions.
bool IsSpawnPointClear(float x, float z);
bool AnyGemOffPath();
