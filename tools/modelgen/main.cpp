// Writes the test models the loaders' tests read into the test data folder
// given as the only argument (laid out like the game folder).
#include <cstdio>
#include <string>
#include <vector>

#include "tools/modelgen/lib/ModelWriter.h"
#include "tools/modelgen/lib/ShapeOps.h"
#include "tools/modelgen/lib/Shapes.h"

using namespace modelgen;

namespace {

bool Write(const std::string& path, const ToolModel& model, const char* tag) {
  std::string error;
  if (WriteModelFile(path, model, tag, &error)) return true;
  std::fprintf(stderr, "modelgen: %s: %s\n", path.c_str(), error.c_str());
  return false;
}

bool WriteGroup(const std::string& path, const std::vector<ToolModel>& models, const char* tag) {
  std::string error;
  if (WriteModelGroupFile(path, models, tag, &error)) return true;
  std::fprintf(stderr, "modelgen: %s: %s\n", path.c_str(), error.c_str());
  return false;
}

// Test models: a smooth sphere stored large for the loader's 0.02 scale, a
// quantised gem in world units, a small group (a gem on a stand), and a ring
// beside its pre-processed twin.
bool WriteTestModels(const std::string& folder) {
  bool ok = true;
  ok &= Write(folder + "/gfx/test/sphere.mkf", ToolModel::FromShape(MakeSphere(50.0f, 32, 16)), "mkf1");

  GemCut cut;
  cut.radius = 0.5f;
  cut.crownHeight = 0.2f;
  cut.girdleHeight = 0.05f;
  cut.pavilionDepth = 0.45f;
  cut.facets = 10;
  ok &= Write(folder + "/gfx/test/gem.mkf", ToolModel::FromShape(MakeGem(cut)), "mkf4");

  Shape stand = MakeCylinder(20.0f, 30.0f, 24);
  TransformShape(stand, Mat4::Translation(0, 15.0f, 0));
  Shape ring = MakeTorus(22.0f, 4.0f, 32, 12);
  TransformShape(ring, Mat4::Translation(0, 30.0f, 0));
  MergeShape(stand, ring);
  GemCut big;
  big.radius = 18.0f;
  big.crownHeight = 7.0f;
  big.girdleHeight = 2.0f;
  big.pavilionDepth = 16.0f;
  Shape gem = MakeGem(big);
  TransformShape(gem, Mat4::Translation(0, 55.0f, 0));
  ok &= WriteGroup(folder + "/gfx/test/stand.mkg", {ToolModel::FromShape(stand), ToolModel::FromShape(gem)}, "mkf2");

  // A ring with its pre-processed twin, which the loader takes in its place:
  // the plain file is stored large for the 0.02 scale, the twin is the same
  // ring already in world units, quantised, with its own animation.
  Shape ring2 = MakeTorus(40.0f, 15.0f, 40, 16);
  ok &= Write(folder + "/gfx/test/twin.mkf", ToolModel::FromShape(ring2), "mkf1");
  TransformShape(ring2, Mat4::Scaling(0.02f, 0.02f, 0.02f));
  ToolModel twin = ToolModel::FromShape(ring2);
  twin.anims.push_back({"spin", 0, 0, 1.0f, 1});
  ok &= Write(folder + "/gfx/test/twin.mkfo", twin, "mkf4");
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: modelgen <test data folder>\n");
    return 2;
  }
  return WriteTestModels(argv[1]) ? 0 : 1;
}
