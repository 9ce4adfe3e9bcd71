// What GameApp::Update runs each frame; screens switch by assigning
// GameSession::m_gameState.
#pragma once

enum GameState {
  GS_LEVEL = 0,  // level play and the editor
  GS_STAGE_MAP = 1,
  GS_MAIN_MENU = 2,
  GS_SHOP = 3,
  GS_HELP = 4,
  GS_CREDITS = 5,
  GS_CONGRATULATIONS = 6,
  GS_CHALLENGE_RESULTS = 7,
};
