// A model group (.mkg, or its ".mkgo" twin), read by the engine, built and
// drawn.
#include "FuzzSupport.h"
#include "engine/framework/Vec3.h"
#include "engine/render/DX8Engine.h"
#include "engine/render/Mesh.h"
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DX8Engine* e = fuzz::HeadlessEngine();
  const bool twin = size > 0 && (data[size - 1] & 1);
  unlink("g.mkg");
  unlink("g.mkgo");
  if (twin) fuzz::WriteFile("g.mkg", "");
  fuzz::WriteFile(twin ? "g.mkgo" : "g.mkg", data, size);
  Mesh* m = e->LoadMesh("g.mkg", 0.02f, 4);
  if (m) {
    float b[6];
    m->GetBounds(b);
    m->Draw();
    m->DrawAt(Vec3{1, 0, 1});
  }
  fuzz::EndEngineRun();
  return 0;
}
