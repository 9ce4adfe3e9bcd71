// Helpers for the tests that check the generated game folder's models: a
// scope inside the folder, and double-precision vectors over a body's faces.
#pragma once

#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "engine/render/ModelFile.h"

// Runs a test inside the assembled game folder, where the game's names resolve.
class InGameFolder {
 public:
  InGameFolder() {
    char here[4096];
    m_previous = getcwd(here, sizeof here) ? here : ".";
    m_ok = chdir(QV_GAME_DIR) == 0;
  }
  ~InGameFolder() {
    if (chdir(m_previous.c_str()) != 0) ADD_FAILURE() << "cannot return to " << m_previous;
  }
  InGameFolder(const InGameFolder&) = delete;
  InGameFolder& operator=(const InGameFolder&) = delete;
  bool Ok() const { return m_ok; }

 private:
  std::string m_previous;
  bool m_ok = false;
};

struct V {
  double x, y, z;
};
inline V Sub(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V Cross(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double Dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline V Corner(const ModelBody& m, int face, int k) {
  const MeshVertex& v = m.frames[0].vertices[m.faces[face].index[k]];
  return {v.x, v.y, v.z};
}
