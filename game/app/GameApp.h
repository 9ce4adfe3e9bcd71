// The game's application: the one-time start-up of every loader in its
// fixed order, the frames (the menu scene until the menus draw over it), the
// window's focus and the shut-down.
#pragma once

#include "engine/framework/GameAppBase.h"
#include "engine/framework/TiledPicture.h"
#include "game/track/Curve.h"
#include "game/world/Arena.h"
#include "game/world/Background.h"

class GameApp : public GameAppBase {
 public:
  GameApp();
  ~GameApp() override;

  int Init() override;
  int Update(float dt) override;
  int Shutdown() override;
  void OnActivate(bool active) override;
  void OnMouse(int event, int x, int y) override;
  void OnKeyDown(int vk) override;

  // The main menu's frame over the menu scene (game/app/MainMenuFrame.cpp).
  void UpdateMainMenu(float dt);
  // The quiet screens' frames and the main menu's high-score tables
  // (frontend/QuietScreens.cpp).
  void UpdateHelp(float dt);
  void UpdateCredits(float dt);
  void UpdateCongratulations(float dt);
  void UpdateChallengeResults(float dt);
  void DrawChallengeResults();
  void DrawHighscoreOverlay(float alpha);
  void DrawHighscores();

  // The four files of level g_session.m_level (game/world/LevelFiles.cpp).
  // A damaged file is refused with a message and the level in place stays.
  void LoadLevel();
  // False when a file could not be written (it then keeps its old content).
  bool SaveLevel();

  // Level play: one frame of GS_LEVEL (update, then the draw), the aim, the
  // timed power-up, and the level's mouse and keys (game/app/LevelFrame.cpp,
  // LevelRender.cpp, LevelInput.cpp). OnLevelKey returns 1 when it used the key.
  void UpdateLevel(float dt);
  void RenderLevel();
  void UpdateAimTarget();
  void ArmTimedItem();
  void OnLevelMouse(int event, int x, int y);
  int OnLevelKey(int vk);

  // Level starts (game/flow/LevelStart.cpp).
  void BeginLevel();
  void ApplyLevelSkill();
  void ApplyChallengeSkill();
  void ClearLevelState();
  void StartChainRush(float distancePercent, float topSpeed, float rate);

  // Level completion and the in-level overlay (game/flow/LevelCompletion.cpp,
  // game/hud).
  void OnLevelCompleted();
  void Draw2D();
  // One bonus-goal line at (x, y), moving y up to the next; 1 when reached.
  int DrawGoalProgress(const char* label, int current, int goal, float& x, float& y, float alpha);
  void DrawLevelComplete();
  void UpdateLevelCompletePanel(float dt);
  // The HUD pictures (start-up step 11) and the result-panel pictures (step 19).
  void LoadHudPictures();
  void LoadResultPictures();
  void ReleaseHudPictures();
  TiledPicture m_topBar, m_fillBar, m_leftPanel, m_rightPanel, m_bottomPanel, m_leftBarEmpty, m_leftBarFull;

  // The level editor (game/editor). OnEditorKey and OnEditorMouse are its
  // whole share of the level's input while it is on: keys after the UI
  // refused them, mouse events after the camera and while Ctrl is not held.
  void OnEditorKey(int vk);
  void OnEditorMouse(int event, int x, int y);
  void EditPathKey(int vk);
  void EditCurveKey(int vk);
  void EditObjectsKey(int vk);
  void EditPathMouse(int event, int x, int y);
  void EditObjectsMouse(int event, int x, int y);
  // Does nothing for an index that names no prefab (an empty list).
  void AddArenaObject(const Vec3& point, int prefabIndex);
  void DrawArenaRadius();
  // The level render's editor pass: the curve, or the track and the ring.
  void DrawEditorLines();
  // Space in the curve mode: the curve becomes the level's track, the level
  // is saved and started.
  void CommitCurve();

  Background m_background;
  Arena m_arena;
  Curve m_curve;
};

extern GameApp g_gameApp;
