// One model file (.mkf, float or quantised "mkf4" by its tag), read by the
// engine, built into its vertex buffer and drawn; the same bytes also as the
// pre-processed ".mkfo" twin, which the loader prefers.
#include "FuzzSupport.h"
#include "engine/framework/Vec3.h"
#include "engine/render/DX8Engine.h"
#include "engine/render/Mesh.h"
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DX8Engine* e = fuzz::HeadlessEngine();
  const bool twin = size > 0 && (data[size - 1] & 1);
  unlink("m.mkf");
  unlink("m.mkfo");
  if (twin) fuzz::WriteFile("m.mkf", "");
  fuzz::WriteFile(twin ? "m.mkfo" : "m.mkf", data, size);
  Mesh* m = e->LoadMesh("m.mkf", 0.013f, 8);
  if (m) {
    float b[6];
    m->GetBounds(b);
    m->DrawRotated(Vec3{0, 0, 0}, Vec3{10, 20, 30});
  }
  fuzz::EndEngineRun();
  return 0;
}
