// The engine's one camera. Until the camera module lands, there is no camera:
// the frames start from the identity view.
#include "engine/render/DX8State.h"

Camera* CreateEngineCamera() { return nullptr; }
void ApplyEngineCamera(Camera*) {}
void DestroyEngineCamera(Camera*) {}
