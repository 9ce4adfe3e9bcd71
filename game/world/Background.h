// The sky around the arena: a large sphere drawn first in every 3D frame,
// with a picture from the numbered folder "gfx\bg" chosen once at start-up.
#pragma once

class Mesh;
class Texture;

class Background {
 public:
  Background() : m_pTexture(nullptr), m_pSkyMesh(nullptr) {}

  void Init();
  void NextTexture();
  // The caller sets the colour first; light 0 is left off.
  void Draw();

  Texture* m_pTexture;
  Mesh* m_pSkyMesh;
};
