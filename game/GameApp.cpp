#include "game/GameApp.h"

#include "engine/framework/FileUtil.h"
#include "engine/framework/Log.h"
#include "engine/framework/Sound.h"
#include "engine/framework/SoundId.h"
#include "engine/framework/TiledPicture.h"
#include "engine/fx/EffectScript.h"
#include "engine/fx/Emitter2D.h"
#include "engine/fx/Emitter3D.h"
#include "engine/render/Engine.h"

GameApp g_gameApp;

namespace {
// Shown until the menus draw the screen: the generated test card.
TiledPicture g_startPicture;
const char kStartPicture[] = "gfx\\testcard.png";
}  // namespace

GameApp::GameApp() {}
GameApp::~GameApp() {}

int GameApp::Init() {
  if (m_pEngine) {
    m_nScreenWidth = m_pEngine->m_width;
    m_nScreenHeight = m_pEngine->m_height;
    m_pEngine->SetColor(EC_CLEAR, 0.0f, 0.0f, 0.2f, 0.0f);
  }
  // Sound first, as the full start-up will have it: samples, volumes, then the
  // menu theme.
  g_sound.Init(m_hWnd);
  g_sound.LoadSounds(kSoundFileNames, kSoundIdCount, "sounds\\");
  g_sound.SetSampleVolume(m_config.soundVolume);
  g_sound.SetMusicVolume(m_config.musicVolume);
  g_sound.LoadMusic("music//tovask.mo3");
  g_sound.PlayMusic(79);
  // Both particle pools draw from the one particle picture; 3D particles end
  // at the floor, and box emissions fill a gem-sized box.
  if (m_pEngine && m_pEngine->m_pEmitter3d && m_pEngine->m_pEmitter2d) {
    Texture* particles = m_pEngine->LoadTexture("effects\\particles.png", 5, 0);
    m_pEngine->m_pEmitter3d->Init(4000, particles);
    m_pEngine->m_pEmitter3d->m_floor = 0.0f;
    m_pEngine->m_pEmitter3d->SetBox(Vec3{0.24f, 0.16f, 0.24f});
    m_pEngine->m_pEmitter2d->Init(4000, particles);
  }
  RunScriptFile("effects\\effects.lua");
  g_gameLog.Start(true);
  if (FileExists(kStartPicture)) g_startPicture.Load(kStartPicture);
  return 0;
}

int GameApp::Update(float) {
  if (m_pEngine && m_pEngine->BeginFrame() == 1) {
    m_pEngine->ClearToColor(0.0f, 0.0f, 0.2f);
    m_pEngine->BeginSprites(0);
    g_startPicture.Draw(0.0f, 0.0f);
    m_pEngine->FlushSprites(0);
    m_pEngine->EndFrame();
  }
  return 0;
}

int GameApp::Shutdown() {
  g_startPicture.Release();
  return 0;
}

void GameApp::OnActivate(bool active) {
  if (active)
    g_sound.Resume();
  else
    g_sound.Pause();
}
