#include "game/GameApp.h"

#include "engine/framework/Log.h"
#include "engine/render/Engine.h"

GameApp g_gameApp;

GameApp::GameApp() {}
GameApp::~GameApp() {}

int GameApp::Init() {
  if (m_pEngine) {
    m_nScreenWidth = m_pEngine->m_width;
    m_nScreenHeight = m_pEngine->m_height;
    m_pEngine->SetColor(EC_CLEAR, 0.0f, 0.0f, 0.2f, 0.0f);
  }
  g_gameLog.Start(true);
  return 0;
}

int GameApp::Update(float) {
  if (m_pEngine && m_pEngine->BeginFrame() == 1) {
    m_pEngine->ClearToColor(0.0f, 0.0f, 0.2f);
    m_pEngine->EndFrame();
  }
  return 0;
}

int GameApp::Shutdown() { return 0; }
