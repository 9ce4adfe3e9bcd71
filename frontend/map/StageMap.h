// The stage map between games and after every finished stage: the painted
// map with the 15 stage dots joined by the paths of "ui\map.pts", a picture
// over each stage reached, drifting clouds, the path flash to the next stage
// and the challenge towers, which rise out of the map when their stage is
// first reached and start their challenge when clicked.
#pragma once

#include "engine/framework/Array.h"
#include "engine/framework/Sprite.h"
#include "engine/framework/TiledPicture.h"
#include "frontend/map/MapPath.h"

const int kStagePictureCount = 14;  // stages 2..15
const int kMapTowerCount = 4;

// Reaching stage 5, 10 or 15 raises towers 0, 1 and 2; the fourth is never
// reached with 15 stages.
extern const int g_towerStages[kMapTowerCount];
extern const char* const g_towerNames[kMapTowerCount];

// The bobbing ball over a discovered tower.
struct TowerMarker {
  float x, y;          // rest position: anchor + ball offset
  float drawX, drawY;  // bobbing position
  float phase;
  Sprite* ball;        // the map's shared tower ball
  float size;
  int hovered;
  float minSize, maxSize;
};

struct MapCloud {
  float x, y, width, height;
  float vx, vy;  // pixels per second
};

class StageMap {
 public:
  StageMap();
  StageMap(const StageMap&) = delete;
  StageMap& operator=(const StageMap&) = delete;

  // A stage dot was chosen: a fast flash from it along every later path,
  // in place of the flash running.
  void StartPathFlash();
  // The frame of the stage map's state.
  void Update(float dt);
  // The mouse over the map once the UI has seen the event: hover from the
  // reached dots and the found towers, and a left press picks the stage or
  // enters the tower.
  void OnMouse(int event, int x, int y);
  // The map's drawing inside a frame the caller has begun; the new stage
  // picture's fade runs on by dt.
  void DrawContents(float dt);
  // The stage and tower pictures and the sprites back to the engine.
  void ReleasePictures();

  // The first point of path i: where stage i + 1's dot is. False when the
  // paths file holds no such path.
  bool StageDot(int i, Vec2& dot) const;

  TiledPicture m_stagePictures[kStagePictureCount];
  Sprite m_cloudSprite;
  struct {
    float x, y;
  } m_stagePos[kStagePictureCount];
  int m_hover;  // -1 nothing, 0..14 a stage dot, 100 + i tower i
  Array<MapPath> m_paths;
  Sprite m_highlight;
  float m_stageFlashTimer;
  float m_hoverAlpha;
  TiledPicture m_towerPictures[kMapTowerCount];
  int m_newStage;
  int m_newStageFlag;
  Array<Vec2> m_towerAnchors;
  Array<Vec2> m_towerBallOffsets;
  int m_rising;
  float m_risingTime;
  float m_risingEmitTimer;
  int m_risingTower;
  Sprite m_towerBall;
  int m_picturesLoaded;
  TowerMarker m_towerMarkers[kMapTowerCount];
  Array<MapCloud> m_clouds;

 private:
  void UpdateTowers(float dt);
  void UpdateRise(float dt);
  void UpdateClouds(float dt);
  void Draw(float dt);
  void DrawStagePictures(float dt);
  void DrawTowers();
  void DrawCaption();
};

extern StageMap g_stageMap;

// Start-up: the paths from "ui\map.pts" (the hover cleared), then the towers'
// places (the pictures not loaded); LoadStageMap (StageMapStartup.h) runs
// both in that order.
void LoadStageMapPaths();
void InitStageMapTowers();

// The application's frame and mouse in the stage map's state: the map's
// frame, and the mouse through the UI first (nothing more while a dialog is
// up), then the map's picking.
void StageMapUpdate(float dt);
void StageMapMouse(int event, int x, int y);
// The map's pictures given back (before a challenge).
void ReleaseStageMapPictures();
// The stage pictures' places from "ui\stageCoords.txt" (ShowStageMap reads
// them); a damaged file leaves the rest where they were.
void ReadStageCoords(StageMap& map);

void ShowStageMapNewGame();
void ShowStageMap();
void OnMapPlay();
void OnMapBack();
// What a finished stage hands the map before it shows: the stage just made
// reachable and whether the map is to show it.
void SetStageMapNewStage(int stage, int flag);
