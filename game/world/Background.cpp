/*
 * Shows the sky as one unlit, textured mesh: Init loads the mesh and then the picture that the
 * session's background number leads to, and Draw works with whichever of the two is present.
 */
#include "game/world/Background.h"

#include <cstdio>

#include "engine/render/Engine.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "game/session/GameSession.h"
#include "game/world/Arena.h"

void Background::Init() {
  char name[256];
  std::snprintf(name, sizeof name, "%s\\skybox_sphere.mkf", "gfx\\skybox");
  // The single-precision value just below 0.4.
  m_pSkyMesh = g_pEngine->LoadMesh(name, 0.39999998f, 0);
  m_pTexture = nullptr;
  NextTexture();
}

void Background::NextTexture() { LoadAnyCountTexture("gfx\\bg", &g_session.m_bgTexture, &m_pTexture); }

void Background::Draw() {
  Engine* e = g_pEngine;
  e->SetState(ES_TEXTURE, 1);
  e->SetState(ES_LIGHT0, 0);
  if (m_pTexture) m_pTexture->Bind();
  if (m_pSkyMesh) m_pSkyMesh->Draw();
}
