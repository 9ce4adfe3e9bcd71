// A headless engine for the mesh tests, with models written by the model
// writer into the test's folder.
#pragma once

#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/Mesh.h"
#include "engine/render/MkfMesh.h"
#include "engine/render/MkgMesh.h"
#include "platform/MessageQueue.h"
#include "tools/modelgen/lib/ModelWriter.h"
#include "tools/modelgen/lib/ShapeOps.h"
#include "tools/modelgen/lib/Shapes.h"

// Adds to the headless engine what the mesh tests share: boxes written as model files, casts to
// the two mesh classes, and short ways to read the byte total, the mesh list and the bounds.
class MeshTest : public HeadlessEngineTest {
 protected:
  void TearDown() override {
    HeadlessEngineTest::TearDown();
    ClearMessageQueue();  // a missing model asks the program to quit
  }

  // An axis-aligned box spanning lo..hi.
  static modelgen::Shape BoxShape(float x0, float y0, float z0, float x1, float y1, float z1) {
    // The box is made by size and then moved to the middle of its span: 2 to 3 in x gives width 1
    // and centre 2.5.
    return modelgen::Transformed(modelgen::MakeBox(x1 - x0, y1 - y0, z1 - z0),
                                 modelgen::Mat4::Translation((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2));
  }
  static modelgen::ToolModel Model(const modelgen::Shape& s) { return modelgen::ToolModel::FromShape(s); }

  void WriteModel(const std::string& rel, const modelgen::ToolModel& m, const char* tag) {
    std::string error;
    // A failed assertion here leaves only this helper; the test that called it runs on.
    ASSERT_TRUE(modelgen::WriteModelFile(m_dir.Join(rel), m, tag, &error)) << error;
  }
  void WriteGroup(const std::string& rel, const std::vector<modelgen::ToolModel>& ms, const char* tag) {
    std::string error;
    ASSERT_TRUE(modelgen::WriteModelGroupFile(m_dir.Join(rel), ms, tag, &error)) << error;
  }

  // The cast is unchecked, so the mesh must really be a single model, and likewise a group for the
  // function below.
  static MkfMesh* Single(Mesh* m) { return static_cast<MkfMesh*>(m); }
  static MkgMesh* Group(Mesh* m) { return static_cast<MkgMesh*>(m); }
  int Counted() const { return engine->m_vertexBufferBytes; }
  int Listed() const { return g_dx8.meshes.GetSize(); }

  // Six values: the smallest x, y, z, then the largest, so index 3 is the largest x.
  static std::vector<float> Bounds(Mesh* m) {
    float b[6];
    m->GetBounds(b);
    return std::vector<float>(b, b + 6);
  }
};
