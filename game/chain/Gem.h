// One ball of up to three stacked colour layers, in the rolling chain or in
// flight. The chain is a list of Gem values from the leading gem (furthest
// along the track) to the rearmost; shots in flight are an array of them.
#pragma once

#include <cstdio>
#include <list>

#include "engine/framework/Array.h"
#include "engine/framework/Vec3.h"
#include "game/chain/BonusKind.h"
#include "game/chain/Sparkle.h"

class Path;

// Weapons that destroy a gem outright (Gem::Explode).
enum GemExplodeKind {
  GX_FIREBALL = 0,
  GX_ICE = 1,
  GX_BURNING_EYES = 2,
  GX_ROCK = 3,
};

const int kGemMaxLayers = 3;
const int kGemMaxTouchedGaps = 16;
const float kGemSpacing = 0.24f;

class Gem {
 public:
  // A blank gem: every field zero (Init makes a real one).
  Gem();

  void Init();
  void SetLayerColor(int layer);
  void SetAllLayerColors();
  void SetGray();
  void Explode(const Vec3& from, int kind);

  // Drawing passes of the chain and of shots.
  void SetDrawPosition();
  static void BeginDraw();
  void Draw();
  static void BeginShadows();
  void DrawShadow() const;
  void DrawBonusIcon();
  static void BeginSparkles();
  void DrawSparkle() const;
  static void SetLight();
  void DrawShot() const;

  // The saved-game record, in file order: the fields, the colours, 45 words
  // from m_pathX to m_yawOffset, seven from m_hidden, the gap words, the
  // glint, the two blink bytes and the four blink times.
  static constexpr int kFileSize = 406;
  template <class Io, class Self>
  static void Fields(Io& io, Self& g) {
    io.Field(g.m_flying), io.Field(g.m_rot), io.Field(g.m_pos);
    io.Field(g.m_red), io.Field(g.m_green), io.Field(g.m_blue), io.Field(g.m_colors);
    io.Field(g.m_pathX), io.Field(g.m_pathZ), io.Field(g.m_savedX), io.Field(g.m_savedZ);
    io.Field(g.m_insertX), io.Field(g.m_insertZ), io.Field(g.m_velocity), io.Field(g.m_unused5);
    io.Field(g.m_layers), io.Field(g.m_alive), io.Field(g.m_spareAngle), io.Field(g.m_segment);
    io.Field(g.m_fraction), io.Field(g.m_distance), io.Field(g.m_prevDistance);
    io.Field(g.m_savedSegment), io.Field(g.m_savedFraction), io.Field(g.m_savedDistance);
    io.Field(g.m_unusedIndex), io.Field(g.m_time), io.Field(g.m_inserting), io.Field(g.m_matched);
    io.Field(g.m_bumping), io.Field(g.m_bumpOffset), io.Field(g.m_bumpSpeed), io.Field(g.m_pulling);
    io.Field(g.m_pullSpeed), io.Field(g.m_heading), io.Field(g.m_height), io.Field(g.m_targetHeight);
    io.Field(g.m_sparkleOn), io.Field(g.m_pulse), io.Field(g.m_rollingBack), io.Field(g.m_rollbackSpeed);
    io.Field(g.m_spacing), io.Field(g.m_insertReserve), io.Field(g.m_insertDist), io.Field(g.m_insertDir);
    io.Field(g.m_yawOffset);
    io.Field(g.m_hidden), io.Field(g.m_fading), io.Field(g.m_alpha), io.Field(g.m_unusedOne);
    io.Field(g.m_unusedWord), io.Field(g.m_bonus), io.Field(g.m_bonusTime);
    io.Field(g.m_unusedGapWord), io.Field(g.m_gapsPassed), io.Field(g.m_gapLength);
    io.Field(g.m_gapBehind), io.Field(g.m_gapAhead), io.Field(g.m_touchedGaps);
    io.Field(g.m_touchedCount), io.Field(g.m_rainbow), io.Field(g.m_bonusFxTimer);
    io.Field(g.m_sparkle);
    io.Field(g.m_blinking), io.Field(g.m_iconVisible);
    io.Field(g.m_blinkTime), io.Field(g.m_blinkPhase), io.Field(g.m_blinkOn), io.Field(g.m_blinkOff);
  }
  void ToBytes(unsigned char out[kFileSize]) const;
  // False (and the gem unchanged) when the record holds an impossible layer
  // count, colour index or touched-gap count.
  bool FromBytes(const unsigned char in[kFileSize]);
  bool Write(FILE* f) const;
  bool Read(FILE* f);

  // Per frame: the animations of a chain gem, or the flight of a shot.
  void Update(float dt);
  void UpdateFlying(float dt);

  // Motion along the track by distances. Move goes forward for d > 0, back
  // otherwise, and refreshes the floor position. The quiet walks are for
  // predictions: they never kill the gem or start losing.
  void MoveAlongPath(float dt);
  void Move(const Path& path, float d);
  void Advance(const Path& path, float d);
  void Retreat(const Path& path, float d);
  void AdvanceQuiet(const Path& path, float d);
  void RetreatQuiet(const Path& path, float d);
  void UpdateFromPath(const Path& path);
  void SavePosition();
  void RestorePosition();
  // The floor point after moving d, the gem left where it was.
  void PredictPosition(float* x, float* z, const Path& path, float d);

  // Matching: count the extra top layers of the top colour, drop the matched ones.
  void CountTopRun(int* count);
  void PopTopLayers();
  void StartPull();
  void StartRollback(float speed);
  void MakeBonus();

  // Gaps of the chain a shot has passed.
  bool HasTouchedGap(int index) const;
  void AddTouchedGap(int index);
  void RemoveTouchedGap(int index);
  // Does the shot moving by move[2] pass a gap point not counted yet? 1 and
  // the gap's length when it does.
  int HitGapPoint(float* gapLength, const float move[2]);

  int m_flying;
  Vec3 m_rot;                // degrees; the chain uses only the yaw (y)
  Vec3 m_pos;                // drawing position
  float m_red[3], m_green[3], m_blue[3];  // draw colour per layer
  int m_colors[3];           // colour index per layer; 0 is the top layer
  float m_pathX, m_pathZ;
  float m_savedX, m_savedZ;
  float m_insertX, m_insertZ;
  Vec3 m_velocity;
  int m_unused5[5];
  int m_layers;
  int m_alive;
  float m_spareAngle;
  int m_segment;
  float m_fraction;
  float m_distance;
  float m_prevDistance;
  int m_savedSegment;
  float m_savedFraction;
  float m_savedDistance;
  int m_unusedIndex;         // -1
  float m_time;
  int m_inserting;
  int m_matched;
  int m_bumping;
  float m_bumpOffset;
  float m_bumpSpeed;
  int m_pulling;
  float m_pullSpeed;
  float m_heading;
  float m_height;
  float m_targetHeight;
  int m_sparkleOn;
  float m_pulse;
  int m_rollingBack;
  float m_rollbackSpeed;
  float m_spacing;
  float m_insertReserve;     // 1.8 for an inserted gem
  float m_insertDist;
  int m_insertDir;
  float m_yawOffset;
  Sparkle m_sparkle;
  int m_hidden;
  int m_fading;
  float m_alpha;
  int m_unusedOne;           // 1
  int m_unusedWord;
  int m_bonus;               // BonusKind, -1 none
  float m_bonusTime;
  unsigned char m_blinking;
  unsigned char m_iconVisible;
  float m_blinkTime;
  float m_blinkPhase;
  float m_blinkOn;
  float m_blinkOff;
  int m_unusedGapWord;       // 0
  int m_gapsPassed;
  float m_gapLength;
  int m_gapBehind, m_gapAhead;
  unsigned char m_touchedGaps[kGemMaxTouchedGaps];
  int m_touchedCount;
  int m_rainbow;
  float m_bonusFxTimer;
  // Marked by the level frame's bonus-gem pick; not part of the gem record.
  int m_bonusCandidate = 0;
};

extern std::list<Gem> g_chain;    // leading gem first
extern Array<Gem> g_flyingGems;   // shots in flight

// Shot-like drawing outside the chain.
void DrawShotShadow(const Vec3& p);
void DrawGemPreview(int color, const Vec3& p, const Vec3& rot, int frame);
void SetGemColour(int color);
