// Writes the game's model files from shapes: the float layout (any tag but
// "mkf4"; "mkf1" models are scaled by the loader), the quantised "mkf4"
// layout, ".mkg" groups and ".anim" lists. It undoes what the reader does:
// float-layout v coordinates are stored flipped (1 - v), quantised normals
// become indices into the engine's shared normal table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/modelgen/lib/Shape.h"

namespace modelgen {

struct ModelAnimation {
  std::string name;
  int first = 0;
  int last = 0;
  float speed = 1.0f;
  int loop = 0;
};

// A model ready to write: faces shared by every frame, frames of the same
// vertex count.
struct ToolModel {
  std::string text1;
  std::string text2;
  std::vector<ShapeFace> faces;
  std::vector<std::vector<ShapeVertex>> frames;
  std::vector<ModelAnimation> anims;

  static ToolModel FromShape(const Shape& shape);
  // Appends a frame from a shape of the same vertex count; false otherwise.
  bool AddFrame(const Shape& shape);
};

// The body (counts, texts, faces, frames, animations) without its tag.
bool EncodeModelBody(const ToolModel& model, bool quantised, std::vector<uint8_t>* out, std::string* error);
// A whole ".mkf": the four-byte tag, then the body in the layout it selects.
bool EncodeModelFile(const ToolModel& model, const char* tag, std::vector<uint8_t>* out, std::string* error);
// A whole ".mkg": tag, body count, bodies.
bool EncodeModelGroup(const std::vector<ToolModel>& models, const char* tag, std::vector<uint8_t>* out,
                      std::string* error);
// The text of an ".anim" list.
std::string EncodeAnimList(const std::vector<ModelAnimation>& anims);

// Writes through a temporary file beside `path`, renamed over it; makes the
// missing folders first.
bool WriteFileAtomically(const std::string& path, const void* data, size_t size);
bool WriteModelFile(const std::string& path, const ToolModel& model, const char* tag, std::string* error);
bool WriteModelGroupFile(const std::string& path, const std::vector<ToolModel>& models, const char* tag,
                         std::string* error);
bool WriteAnimListFile(const std::string& path, const std::vector<ModelAnimation>& anims);

}  // namespace modelgen
