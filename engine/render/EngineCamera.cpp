// The engine's one camera: made by Init, applied at every frame start, freed
// by Shutdown.
#include "engine/render/Camera.h"
#include "engine/render/DX8State.h"

Camera* CreateEngineCamera() { return new Camera; }
void ApplyEngineCamera(Camera* camera) {
  if (camera) camera->Apply();
}
void DestroyEngineCamera(Camera* camera) { delete camera; }
