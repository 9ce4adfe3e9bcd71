/*
 * Runs the stage map: the player picks a reached stage or a found challenge tower, and the choice
 * is handed to the level flow through the links in MapFlowLink. ShowStageMap prepares a visit,
 * after which StageMapUpdate advances and draws each frame and StageMapMouse takes the input.
 * Mouse handling leaves its result in m_hover (-1 nothing, a zero-based stage, or 100 plus a
 * tower), which updating and drawing then read. The selected stage is g_session.m_mapNode, also
 * zero-based, while reached stages and the tower stages count from 1.
 */
#include "frontend/map/StageMap.h"

#include <cmath>
#include <cstdio>

#include "engine/framework/FileUtil.h"
#include "engine/framework/Log.h"
#include "engine/framework/MouseEvent.h"
#include "engine/framework/SoundId.h"
#include "engine/fx/Emitter2D.h"
#include "engine/fx/Emitter3D.h"
#include "engine/fx/RandFloat.h"
#include "engine/render/Engine.h"
#include "engine/text/Fonts.h"
#include "engine/render/SpriteScope.h"
#include "engine/text/TextDraw.h"
#include "engine/ui/UiManager.h"
#include "frontend/map/MapFlowLink.h"
#include "frontend/map/StageMapStartup.h"
#include "game/app/GameHooks.h"
#include "game/app/GameScreens.h"
#include "game/app/GameState.h"
#include "game/effects/EffectList.h"
#include "game/effects/PathFlashEffect.h"
#include "game/session/GameSession.h"

StageMap g_stageMap;

// A tower is known by its index in these tables and in those for places, ball offsets and
// pictures, so all of them must keep the same order. The same index is used in the profile's
// m_towerFound.
const int g_towerStages[kMapTowerCount] = {5, 10, 15, 150};
const char* const g_towerNames[kMapTowerCount] = {"Desert", "Ice", "Dark", "Wood"};

namespace {
const float kRiseSeconds = 3.0f;
const float kRiseEmitPeriod = 0.1f;
const float kStageFlashPeriod = 2.0f;
const float kDotPickRadius = 25.0f;
const float kNewDotFadeSeconds = 3.0f;

const Vec2 kTowerAnchors[kMapTowerCount] = {{27, 381}, {309, 69}, {695, 98},
                                            // The fourth tower has a place of its own, on the
                                            // island in the eastern sea.
                                            {610, 400}};
// Offsets from the tower's anchor to its ball: the first ball rests at 27 + 16 = 43, 381 - 23 =
// 358.
const Vec2 kTowerBallOffsets[kMapTowerCount] = {{16, -23}, {-6, -25}, {25, -25}, {100, 100}};

const char* const kTowerPictureFiles[kMapTowerCount] = {
    "ui\\towers\\SandTower.png", "ui\\towers\\IceTower.png", "ui\\towers\\DarkTower.png",
    "ui\\towers\\WoodTower.png"};

void UseFont(int index) {
  if (Font* f = FontOrDefault(index)) f->Select();
}

// The stage the map's selection stands on, bounded to the stages there are.
int ReachedStage() {
  int reached = g_session.m_profile.m_reachedStage;
  if (reached < 1) reached = 1;
  if (reached > kStageCount) reached = kStageCount;
  return reached;
}

// A path flash along the given paths in order, appended to the screen effects.
void AddPathFlash(const Array<MapPath>& paths, int first, int last, float interval, float change) {
  // The range is cut to the paths that were loaded. With 15 paths, a first index of 15 leaves
  // nothing and adds no effect.
  if (first < 0) first = 0;
  if (last >= paths.GetSize()) last = paths.GetSize() - 1;
  if (first > last) return;
  PathFlashEffect* flash = new PathFlashEffect;
  flash->m_effectName = "EF_MapPathFlash_2d";
  flash->m_interval = interval;
  flash->m_intervalChange = change;
  for (int p = first; p <= last; ++p) {
    const MapPath& path = paths[p];
    for (int i = 0; i < path.m_points.GetSize(); ++i) {
      ScreenPoint pt{path.m_points[i].x, path.m_points[i].y};
      flash->m_points.Add(pt);
    }
  }
  g_screenEffects.Add(flash);
}

void SetCloud(MapCloud& c, float x, float y, float w, float h) {
  c.x = x;
  c.y = y;
  c.width = w;
  c.height = h;
  c.vx = 20.0f + 10.0f * RandFloat();
  c.vy = 2.0f * RandFloat();
}

// The way back from the shop finds the pictures still loaded: the sprites
// give theirs back before loading again (the tiled pictures do it themselves).
void LoadMapPictures(StageMap& map) {
  map.m_towerBall.Release();
  map.m_highlight.Release();
  map.m_towerBall.Load("ui\\towers\\towerBall.png");
  for (int i = 0; i < kMapTowerCount; ++i) map.m_towerPictures[i].Load(kTowerPictureFiles[i]);
  map.m_highlight.Load("effects//mapHighlight.png");
}

void ShowPlayAndShop(bool visible) {
  g_uiManager.SetVisible("play", visible);
  g_uiManager.SetVisible("shop", visible);
}

// Goes through the link, so the handler installed at the time of the click runs. The map's
// pictures are not released on this way out.
void OnMapShop() { RunMapShop(); }
}  // namespace

// Line i of the file is the place of the picture for stage i + 2. When the file is missing or
// short, the remaining places keep the values they had.
void ReadStageCoords(StageMap& map) {
  FILE* f = OpenFileChecked("ui\\stageCoords.txt", "r");
  if (!f) return;
  for (int i = 0; i < kStagePictureCount; ++i) {
    int x, y;
    if (std::fscanf(f, "%d %d", &x, &y) != 2) {
      g_log.Printf("stage map: ui\\stageCoords.txt holds %d places of %d\n", i, kStagePictureCount);
      break;
    }
    map.m_stagePos[i].x = static_cast<float>(x);
    map.m_stagePos[i].y = static_cast<float>(y);
  }
  std::fclose(f);
}

namespace {
// Play and shop stay hidden until UpdateRise finishes and shows them again. The map's screen must
// already be open, since its controls are addressed by name.
void StartRise(StageMap& map, int tower) {
  ShowPlayAndShop(false);
  map.m_rising = 1;
  map.m_risingTime = 0.0f;
  map.m_risingEmitTimer = 0.0f;
  map.m_risingTower = tower;
  PlayGameSound(SND_APPEAR_TOWER);
}

// Only one tower can rise at a time, so the first missing one is taken. With stage 10 reached and
// no tower found, the tower of stage 5 rises now and that of stage 10 on a later showing.
void StartMissedTowerRise(StageMap& map, int reached) {
  for (int k = 0; k < kMapTowerCount; ++k) {
    if (g_towerStages[k] > reached || g_session.m_profile.m_towerFound[k]) continue;
    StartRise(map, k);
    return;
  }
}
}  // namespace

StageMap::StageMap()
    : m_hover(-1),
      m_stageFlashTimer(0.0f),
      m_hoverAlpha(0.0f),
      m_newStage(0),
      m_newStageFlag(0),
      m_rising(0),
      m_risingTime(0.0f),
      m_risingEmitTimer(0.0f),
      m_risingTower(0),
      m_picturesLoaded(0) {
  for (auto& p : m_stagePos) p.x = p.y = 0.0f;
  for (TowerMarker& m : m_towerMarkers) m = TowerMarker{0, 0, 0, 0, 0, nullptr, 30.0f, 0, 30.0f, 38.0f};
}

// The first point of path i is the dot of stage i + 1. On false the caller's dot is left
// untouched.
bool StageMap::StageDot(int i, Vec2& dot) const {
  if (i < 0 || i >= m_paths.GetSize() || m_paths[i].m_points.GetSize() == 0) return false;
  dot = m_paths[i].m_points[0];
  return true;
}

void LoadStageMapPaths() {
  LoadMapPaths("ui\\map.pts", g_stageMap.m_paths);
  // The old hover may point at a path that the reload has dropped.
  g_stageMap.m_hover = -1;
}

void InitStageMapTowers() {
  StageMap& map = g_stageMap;
  // Emptied first, so a second call does not append the towers again.
  map.m_towerAnchors.SetSize(0);
  map.m_towerBallOffsets.SetSize(0);
  for (int i = 0; i < kMapTowerCount; ++i) {
    map.m_towerAnchors.Add(kTowerAnchors[i]);
    map.m_towerBallOffsets.Add(kTowerBallOffsets[i]);
  }
  map.m_picturesLoaded = 0;
}

void LoadStageMap() {
  LoadStageMapPaths();
  InitStageMapTowers();
}

void StageMapUpdate(float dt) { g_stageMap.Update(dt); }

void StageMapMouse(int event, int x, int y) {
  // The UI manager sees the event first. While its active layer is not 0, the dots and towers do
  // not react.
  g_uiManager.OnMouse(event, x, y);
  if (g_uiManager.m_activeLayer != 0) return;
  // A button that left the map (play, back) ends the event here.
  if (g_session.m_gameState != GS_STAGE_MAP) return;
  g_stageMap.OnMouse(event, x, y);
}

void ReleaseStageMapPictures() { g_stageMap.ReleasePictures(); }

// Must be called before ShowStageMap, which compares the stage with g_towerStages and clears the
// flag. A showing in map mode 1 leaves the flag standing.
void SetStageMapNewStage(int stage, int flag) {
  g_stageMap.m_newStage = stage;
  g_stageMap.m_newStageFlag = flag;
}

void ShowStageMapNewGame() {
  g_session.m_mapMode = 1;
  // The game about to start has the profile's lives; the shop this map opens
  // shows them and a bought life adds to them (a game over's map does the same).
  g_session.m_lives = g_session.m_profile.m_initialLives;
  ShowStageMap();
}

// Map mode 1 lets the player choose where to start and selects the furthest stage reached;
// otherwise the map shows the advance to the current stage. The order matters: old effects are
// cleared before new flashes are added, and the screen is opened before its controls are bound or
// hidden.
void ShowStageMap() {
  StageMap& map = g_stageMap;
  GameSession& s = g_session;
  if (map.m_towerAnchors.GetSize() < kMapTowerCount) InitStageMapTowers();

  for (int i = 0; i < kMapTowerCount; ++i) {
    TowerMarker& m = map.m_towerMarkers[i];
    // x and y are the resting place; drawX and drawY sway around it in UpdateTowers.
    m.x = m.drawX = map.m_towerAnchors[i].x + map.m_towerBallOffsets[i].x;
    m.y = m.drawY = map.m_towerAnchors[i].y + map.m_towerBallOffsets[i].y;
    m.phase = 0.0f;
    m.ball = &map.m_towerBall;
    m.minSize = 30.0f;
    m.maxSize = 38.0f;
    m.size = m.minSize;
    m.hovered = 0;
  }

  LoadMapPictures(map);
  map.m_stageFlashTimer = 0.0f;

  if (g_pEngine) {
    if (g_pEngine->m_pEmitter3d) g_pEngine->m_pEmitter3d->KillAll();
    if (g_pEngine->m_pEmitter2d) g_pEngine->m_pEmitter2d->KillAll();
  }
  g_screenEffects.Clear();

  s.m_gameState = GS_STAGE_MAP;
  map.m_rising = 0;

  if (s.m_mapMode == 1) {
    const bool newPlayer = s.m_profile.m_money <= 0 && s.m_profile.m_reachedStage <= 1;
    OpenScreen(newPlayer ? "ui\\MapStart.ui" : "ui\\Map.ui");
    s.m_mapNode = ReachedStage() - 1;
  } else {
    OpenScreen("ui\\MapNoBack.ui");
    if (map.m_newStageFlag) {
      // Starts the fade-in of the newest stage's picture. The -1 in the other branch means no
      // fade, as DrawStagePictures tests for a value of at least 0.
      s.m_newDotFade = kNewDotFadeSeconds;
      for (int k = 0; k < kMapTowerCount; ++k) {
        if (map.m_newStage != g_towerStages[k]) continue;
        StartRise(map, k);
        break;
      }
      // Shown once: the way back from the shop must not raise the tower again.
      map.m_newStageFlag = 0;
    } else {
      s.m_newDotFade = -1.0f;
    }
    s.m_mapNode = s.m_stage - 1;
    // The path that led to the current stage; stage 1 has none.
    const int led = s.m_mapNode - 1;
    // For stage 6 the node is 5 and this index 4, the path from stage 5 to stage 6.
    if (led >= 0 && led < map.m_paths.GetSize()) AddPathFlash(map.m_paths, led, led, 0.05f, 0.0f);
  }

  BindControl("play", &OnMapPlay);
  BindControl("back", &OnMapBack);
  BindControl("shop", &OnMapShop);
  // A tower whose stage is reached but which was never found (the program
  // closed during its rise, after the stage was stored) rises now: its stage
  // is never reached anew, so it would stay hidden for good.
  if (!map.m_rising) StartMissedTowerRise(map, ReachedStage());

  ReadStageCoords(map);
  char name[32];
  for (int i = 0; i < kStagePictureCount; ++i) {
    // Stage 1 has no picture of its own, so index 0 loads 02.png.
    std::snprintf(name, sizeof name, "ui\\stages\\%02d.png", i + 2);
    map.m_stagePictures[i].Load(name);
  }

  map.m_cloudSprite.Release();
  map.m_cloudSprite.Load("gfx\\cloud_2.png");
  map.m_clouds.SetSize(3);
  SetCloud(map.m_clouds[0], -100.0f, 200.0f, 300.0f, 200.0f);
  SetCloud(map.m_clouds[1], 280.0f, -100.0f, 700.0f, 550.0f);
  SetCloud(map.m_clouds[2], -370.0f, 330.0f, 400.0f, 400.0f);

  // Added after the old effects were cleared, so it is the last one in the list, where
  // StartPathFlash looks for the flash to replace.
  if (s.m_mapMode == 1) AddPathFlash(map.m_paths, s.m_mapNode, map.m_paths.GetSize() - 1, 0.03f, -0.0002f);

  map.m_picturesLoaded = 1;
}

void StageMap::ReleasePictures() {
  // The flag makes a repeated call do nothing, so each way off the map can call this without
  // asking.
  if (!m_picturesLoaded) return;
  for (TiledPicture& p : m_stagePictures) p.Release();
  for (TiledPicture& p : m_towerPictures) p.Release();
  m_cloudSprite.Release();
  m_highlight.Release();
  m_towerBall.Release();
  m_picturesLoaded = 0;
}

// The game state changes before the level flow is called. StageMapMouse sees the new state when
// the click returns to it and does not pick on a map whose pictures are gone.
void OnMapPlay() {
  g_stageMap.ReleasePictures();
  g_session.m_challengeMode = 0;
  g_session.m_gameState = GS_LEVEL;
  void (*start)() = g_session.m_mapMode == 1 ? g_pfnMapStartStageLevel : g_pfnMapAdvanceToNextLevel;
  if (start) start();
}

void OnMapBack() {
  g_stageMap.ReleasePictures();
  if (g_pfnMapGoToMainMenu) g_pfnMapGoToMainMenu();
}

// Replaces the last screen effect, taken to be the previous path flash, with one from the selected
// stage to the end of the road. m_mapNode must already hold the new selection.
void StageMap::StartPathFlash() {
  const int n = g_screenEffects.GetCount();
  if (n > 0) {
    delete g_screenEffects.m_effects[n - 1];
    g_screenEffects.m_effects.RemoveAt(n - 1);
  }
  AddPathFlash(m_paths, g_session.m_mapNode, m_paths.GetSize() - 1, 0.03f, -0.0002f);
}

void StageMap::OnMouse(int event, int x, int y) {
  GameSession& s = g_session;
  const float fx = static_cast<float>(x);
  const float fy = static_cast<float>(y);
  m_hover = -1;
  const int reached = ReachedStage();
  // Only reached stages can be picked. The loop does not stop at a hit, so of two dots within
  // reach the later stage wins.
  for (int i = 0; i < reached; ++i) {
    Vec2 dot;
    if (!StageDot(i, dot)) break;
    const float dx = fx - dot.x, dy = fy - dot.y;
    // A cursor 15 across and 20 down from the dot is exactly 25 away and misses; 15 and 19 is
    // about 24.2 and hits.
    if (std::sqrt(dx * dx + dy * dy) < kDotPickRadius) m_hover = i;
  }
  // Towers are tested after the dots and overwrite m_hover, so a tower wins over a dot beneath its
  // picture.
  for (int i = 0; i < kMapTowerCount && i < m_towerAnchors.GetSize(); ++i) {
    if (!s.m_profile.m_towerFound[i]) continue;
    Rect r;
    r.left = static_cast<int>(m_towerAnchors[i].x);
    r.top = static_cast<int>(m_towerAnchors[i].y);
    r.right = r.left + m_towerPictures[i].m_nWidth;
    r.bottom = r.top + m_towerPictures[i].m_nHeight;
    // A picture that did not load leaves no tower to click.
    if (m_towerPictures[i].m_nWidth > 0 && r.Contains(x, y)) {
      m_hover = 100 + i;
      break;
    }
  }
  // A click on the stage already selected ends here and does not restart its path flash.
  if (event != MOUSE_LBUTTON_DOWN || m_hover == -1 || m_hover == s.m_mapNode) return;
  if (m_hover < kStageCount) {
    s.m_mapNode = m_hover;
    // A first level of 21 in the table sets m_level to 20.
    s.m_level = s.m_stageFirstLevel[m_hover] - 1;
    // At zero the timer drops below zero in the next Update, so the new stage flashes at once
    // instead of after up to two seconds.
    m_stageFlashTimer = 0.0f;
    StartPathFlash();
  } else if (m_hover >= 100 && m_hover < 100 + kMapTowerCount) {
    s.m_challengeTower = m_hover - 100;
    ReleasePictures();
    if (g_pfnMapStartChallenge) g_pfnMapStartChallenge();
  }
}

// The ball sways 2 pixels sideways and 3 up and down. Its size changes by 30 pixels a second, so
// growing from 30 to 38 takes about 0.27 seconds. The hovered flag read here was set by DrawTowers
// in the frame before.
void StageMap::UpdateTowers(float dt) {
  for (int i = 0; i < kMapTowerCount; ++i) {
    if (!g_session.m_profile.m_towerFound[i]) continue;
    TowerMarker& m = m_towerMarkers[i];
    m.phase += dt;
    m.drawX = m.x + 2.0f * std::cos(m.phase);
    m.drawY = m.y + 3.0f * std::sin(m.phase);
    if (m.hovered) {
      m.size += 30.0f * dt;
      if (m.size > m.maxSize) m.size = m.maxSize;
    } else {
      m.size -= 30.0f * dt;
      if (m.size < m.minSize) m.size = m.minSize;
    }
  }
}

void StageMap::UpdateRise(float dt) {
  if (!m_rising) return;
  m_risingTime += dt;
  const int k = m_risingTower;
  if (m_risingTime < kRiseSeconds) {
    m_risingEmitTimer -= dt;
    if (m_risingEmitTimer <= 0.0f) {
      // Kept to the period, whatever the frame length.
      m_risingEmitTimer += kRiseEmitPeriod;
      // After a long frame the timer may still be negative: 0.05 - 0.25 + 0.1 = -0.1. It then
      // restarts at a full period, so a frame emits one effect at most and no backlog builds up.
      if (m_risingEmitTimer <= 0.0f) m_risingEmitTimer = kRiseEmitPeriod;
      if (g_pEngine && k < m_towerAnchors.GetSize()) {
        // The effect position is the middle of the tower's picture and has to be set before
        // RunEffect. A picture 100 wide at x = 27 gives 77.
        g_pEngine->m_efCursor2d[0] = m_towerAnchors[k].x + 0.5f * static_cast<float>(m_towerPictures[k].m_nWidth);
        g_pEngine->m_efCursor2d[1] = m_towerAnchors[k].y + 0.5f * static_cast<float>(m_towerPictures[k].m_nHeight);
      }
      RunEffect("EF_TowerRising_2d");
    }
    return;
  }
  m_rising = 0;
  // The find is saved before the message opens, so closing the program while the message shows
  // does not make the tower rise again.
  g_session.m_profile.m_towerFound[k] = 1;
  g_session.SaveProfile();
  g_uiManager.CloseDialog();
  char text[128];
  std::snprintf(text, sizeof text, "You have discovered The %s Challenge Tower!", g_towerNames[k]);
  g_uiManager.AskDialog("New Chalenge Tower", text, ASK_OK);
  BindControl("ok", &RunMapCloseDialog);
  ShowPlayAndShop(true);
}

// A cloud that has left on the right gets a new size and comes back from beyond the left edge. If
// RandFloat gives 0.5 each time, the width is 400, x is -415 and y is 100.
void StageMap::UpdateClouds(float dt) {
  for (int i = 0; i < m_clouds.GetSize(); ++i) {
    MapCloud& c = m_clouds[i];
    c.x += c.vx * dt;
    c.y += c.vy * dt;
    if (c.x > 800.0f) {
      c.width = 300.0f + 200.0f * RandFloat();
      c.height = 300.0f + 200.0f * RandFloat();
      c.x = -c.width - 30.0f * RandFloat();
      c.y = 200.0f * RandFloat();
    }
  }
}

// Everything moves first and is drawn last, so the frame shows the state just computed.
void StageMap::Update(float dt) {
  UpdateTowers(dt);
  UpdateRise(dt);
  if (m_hover == -1) {
    m_hoverAlpha = 0.0f;
  } else {
    // The caption fades in over half a second. Moving straight from one target to another keeps
    // the alpha, because only a hover of -1 resets it.
    m_hoverAlpha += 2.0f * dt;
    if (m_hoverAlpha > 1.0f) m_hoverAlpha = 1.0f;
  }
  UpdateClouds(dt);

  m_stageFlashTimer -= dt;
  if (m_stageFlashTimer < 0.0f) {
    m_stageFlashTimer = kStageFlashPeriod;
    Vec2 dot;
    if (StageDot(g_session.m_mapNode, dot)) {
      if (g_pEngine) {
        g_pEngine->m_efCursor2d[0] = dot.x;
        g_pEngine->m_efCursor2d[1] = dot.y;
      }
      RunEffect("EF_SelectedStageFlash_2d");
    }
  }

  g_uiManager.Update(dt);
  g_screenEffects.Update(dt);
  if (g_pEngine) g_pEngine->UpdateEmitters2D(dt);
  Draw(dt);
}

void StageMap::DrawStagePictures(float dt) {
  Engine* e = g_pEngine;
  const int reached = ReachedStage();
  float lastAlpha = 1.0f;
  // The fade counts down from 3 seconds: with 1.5 left the newest picture has alpha 0.5. The step
  // that goes below 0 would give more than 1, hence the cap, and later frames skip this block.
  if (g_session.m_mapMode == 0 && g_session.m_newDotFade >= 0.0f) {
    g_session.m_newDotFade -= dt;
    lastAlpha = 1.0f - g_session.m_newDotFade / kNewDotFadeSeconds;
    if (lastAlpha > 1.0f) lastAlpha = 1.0f;
  }
  for (int stage = 2; stage <= reached; ++stage) {
    const int i = stage - 2;
    e->SetColor4f(1.0f, 1.0f, 1.0f, stage == reached ? lastAlpha : 1.0f);
    m_stagePictures[i].Draw(m_stagePos[i].x, m_stagePos[i].y);
  }
  e->SetColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void StageMap::DrawTowers() {
  Engine* e = g_pEngine;
  for (int i = 0; i < kMapTowerCount && i < m_towerAnchors.GetSize(); ++i) {
    if (!g_session.m_profile.m_towerFound[i]) continue;
    TowerMarker& m = m_towerMarkers[i];
    // Kept for UpdateTowers, which grows or shrinks the ball by it in the next frame.
    m.hovered = m_hover == 100 + i;
    if (m.hovered)
      e->SetColor4f(1.0f, 0.7f, 0.7f, 1.0f);
    else
      e->SetColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    m_towerPictures[i].Draw(m_towerAnchors[i].x, m_towerAnchors[i].y);
    e->SetColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    if (m.ball) m.ball->DrawSized(m.drawX, m.drawY, m.size, m.size);
  }
  // The rising tower is not yet marked as found, so the loop above has skipped it. It is drawn
  // without a ball, its alpha growing to 1 over the three seconds.
  if (m_rising && m_risingTower < m_towerAnchors.GetSize()) {
    float alpha = m_risingTime / kRiseSeconds;
    if (alpha > 1.0f) alpha = 1.0f;
    e->SetColor4f(1.0f, 1.0f, 1.0f, alpha);
    m_towerPictures[m_risingTower].Draw(m_towerAnchors[m_risingTower].x, m_towerAnchors[m_risingTower].y);
    e->SetColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  }
}

void StageMap::DrawCaption() {
  if (m_hover == -1) return;
  Engine* e = g_pEngine;
  float x = 0.0f, y = 0.0f;
  char title[64];
  const char* hint = nullptr;
  if (m_hover < kStageCount) {
    Vec2 dot;
    if (!StageDot(m_hover, dot)) return;
    x = dot.x + 20.0f;
    y = dot.y;
    std::snprintf(title, sizeof title, "Stage %d", m_hover + 1);
  } else {
    const int t = m_hover - 100;
    if (t < 0 || t >= m_towerAnchors.GetSize()) return;
    x = m_towerAnchors[t].x + 30.0f;
    y = m_towerAnchors[t].y + 40.0f;
    // Captions far to the right move left: the tower at 695 gives x = 725, which becomes 545.
    if (x > 620.0f) x -= 180.0f;
    hint = "(click to enter the challenge)";
    // The wider second line stays on the screen too.
    UseFont(6);
    // The width is measured in the font selected last, so the hint's font must be set first. With
    // x = 545 and a hint 250 wide the right end is 805, and x moves back by 25 to 520.
    const float hintRight = x + 10.0f + static_cast<float>(CurrentTextWidth(hint));
    if (hintRight > 780.0f) x -= hintRight - 780.0f;
    std::snprintf(title, sizeof title, "The %s Challenge", g_towerNames[t]);
  }
  // A dark shadow first, so light captions read on the snow and the paper.
  const float alpha = 0.8f * m_hoverAlpha;
  for (int pass = 0; pass < 2; ++pass) {
    const float off = pass == 0 ? 1.5f : 0.0f;
    if (pass == 0)
      e->SetColor4f(0.12f, 0.08f, 0.05f, alpha);
    else
      e->SetColor4f(1.0f, 1.0f, 1.0f, alpha);
    // Selected again in each pass, because the hint leaves its own font selected.
    UseFont(1);
    DrawPlainString(x + off, y + off, title);
    if (hint) {
      UseFont(6);
      DrawPlainString(x + 10.0f + off, y + 20.0f + off, hint);
    }
  }
  e->SetColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void StageMap::Draw(float dt) {
  Engine* e = g_pEngine;
  // EndFrame is called only for a frame that BeginFrame has opened with 1.
  if (!e || e->BeginFrame() != 1) return;
  DrawContents(dt);
  e->EndFrame();
}

// Painted from back to front: screen, stage pictures, highlight, towers, caption, clouds and then
// the dialog, so that clouds do not drift over an open message. The inner block ends the sprite
// scope before the mode turns additive for the particles.
void StageMap::DrawContents(float dt) {
  Engine* e = g_pEngine;
  {
    SpriteScope sprites(e);
    e->SetSpriteDepth(0.0f);
    e->SetState(ES_TEXTURE, 1);
    e->SetColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    g_uiManager.DrawScreen();
    DrawStagePictures(dt);
    Vec2 dot;
    if (m_hover >= 0 && m_hover < kStageCount && StageDot(m_hover, dot)) {
      e->SetColor4f(1.0f, 1.0f, 1.0f, 0.5f);
      // Half of 70 is 35, which centres the highlight on the dot.
      m_highlight.DrawSized(dot.x - 35.0f, dot.y - 35.0f, 70.0f, 70.0f);
    }
    DrawTowers();
    DrawCaption();
    e->SetColor4f(1.0f, 1.0f, 1.0f, 0.5f);
    for (int i = 0; i < m_clouds.GetSize(); ++i) {
      const MapCloud& c = m_clouds[i];
      m_cloudSprite.DrawSized(c.x, c.y, 0.7f * c.width, 0.7f * c.height);
    }
    e->SetColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    g_uiManager.DrawDialog();
  }
  e->SetRenderMode(ES_ADDITIVE);
  e->RenderEmitters2D();
}
