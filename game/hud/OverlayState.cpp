/*
 * Defines the pictures, clocks and hooks that the overlay's drawing code shares, and loads the HUD
 * and result pictures from disk. The two hooks start out null, and Draw2D tests each one before
 * calling it.
 */
#include "game/hud/OverlayState.h"

#include <cstdio>

#include "game/app/GameApp.h"

TiledPicture g_starPictures[3];
TiledPicture g_stageProgressSilver;
TiledPicture g_stageProgressGold;
Sprite g_moneyArrow;
TiledPicture g_goalCheckPicture;

float g_moneyArrowPulse = 0.0f;
float g_shopShineTimer = 0.0f;

void (*g_pfnDrawEditorInfo)() = nullptr;
void (*g_pfnDrawShopPanels)() = nullptr;

void GameApp::LoadHudPictures() {
  m_topBar.Load("ui//top_bar.png");
  m_leftPanel.Load("ui//left.png");
  m_rightPanel.Load("ui//right.png");
  m_bottomPanel.Load("ui//down.png");
  m_leftBarEmpty.Load("ui//left_bar_empty.png");
  m_leftBarFull.Load("ui//left_bar_full.png");
  m_fillBar.Load("ui//fill_bar.png");
  g_goalCheckPicture.Load("gfx//check_bonus_goal.png");
}

void GameApp::LoadResultPictures() {
  for (int i = 0; i < 3; ++i) {
    char name[64];
    // The file number is the array index, so star_0, star_1 and star_2 must be the empty, half and
    // full star in that order.
    std::snprintf(name, sizeof name, "ui\\stats\\star_%d.png", i);
    g_starPictures[i].Load(name);
  }
  g_stageProgressSilver.Load("ui\\stats\\StageProgress_silver.png");
  g_stageProgressGold.Load("ui\\stats\\StageProgress_gold.png");
  g_moneyArrow.Load("ui\\stats\\arrowToMoney.png");
}

void GameApp::ReleaseHudPictures() {
  m_topBar.Release();
  m_fillBar.Release();
  m_leftPanel.Release();
  m_rightPanel.Release();
  m_bottomPanel.Release();
  m_leftBarEmpty.Release();
  m_leftBarFull.Release();
}
