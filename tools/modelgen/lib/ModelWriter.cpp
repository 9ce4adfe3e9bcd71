/*
 * Turns models held in memory into the bytes of model files and puts those on disk. The
 * single-model and group encoders write the tag, which also picks the layout, and pass each model
 * to one shared body encoder; that one checks the model before it appends anything. Bytes gather
 * in a caller's vector and reach the disk only once encoding has succeeded. Failures come back as
 * false, with a reason where the function takes an error string.
 */
#include "tools/modelgen/lib/ModelWriter.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "engine/render/ModelFile.h"
#include "engine/render/ModelNormals.h"

namespace modelgen {

namespace {

void PutInt32(std::vector<uint8_t>& out, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void PutFloat(std::vector<uint8_t>& out, float f) {
  int32_t bits;
  std::memcpy(&bits, &f, 4);
  PutInt32(out, bits);
}

// The closing zero is the only mark of the text's end, which is why Check refuses texts that hold
// a NUL. "ab" takes three bytes.
void PutText(std::vector<uint8_t>& out, const std::string& s) {
  out.insert(out.end(), s.begin(), s.end());
  out.push_back(0);
}

// Callers may pass a null error; the fixed false lets them fail in one return statement.
bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

// Runs before a body's first byte, so the encoder can narrow indices and counts without testing
// again. A model without frames counts as having no vertices, so a single face in it fails the
// index test.
bool Check(const ToolModel& m, bool quantised, std::string* error) {
  size_t vertexCount = m.frames.empty() ? 0 : m.frames[0].size();
  if (m.faces.size() > MODEL_MAX_FACES) return Fail(error, "too many faces");
  if (m.frames.size() > MODEL_MAX_FRAMES) return Fail(error, "too many frames");
  if (vertexCount > MODEL_MAX_VERTICES) return Fail(error, "too many vertices for 16-bit indices");
  // The body stores one vertex count for all frames; an uneven frame would shift every byte read
  // after it.
  for (const auto& f : m.frames)
    if (f.size() != vertexCount) return Fail(error, "frames of different vertex counts");
  for (const ShapeFace& f : m.faces)
    for (uint32_t i : f.i)
      if (i >= vertexCount) return Fail(error, "face index beyond the vertices");
  if (m.text1.find('\0') != std::string::npos || m.text2.find('\0') != std::string::npos ||
      m.text1.size() > MODEL_MAX_TEXT || m.text2.size() > MODEL_MAX_TEXT)
    return Fail(error, "text too long or holding a NUL");
  for (const ModelAnimation& a : m.anims) {
    if (a.name.find('\0') != std::string::npos || a.name.size() > MODEL_MAX_TEXT)
      return Fail(error, "animation name too long or holding a NUL");
    // Only the quantised layout narrows these to a byte, where 256 would turn into 0.
    if (quantised && (a.first < 0 || a.first > 255 || a.last < 0 || a.last > 255 || a.loop < 0 || a.loop > 255))
      return Fail(error, "quantised animation fields must fit in a byte");
  }
  return true;
}

// Each frame gets its own box: three offsets and three divisors (24 bytes), then four bytes a
// vertex, three for the position and one for the normal's index.
void PutQuantisedFrame(std::vector<uint8_t>& out, const std::vector<ShapeVertex>& verts) {
  float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  for (size_t i = 0; i < verts.size(); ++i) {
    const float p[3] = {verts[i].p.x, verts[i].p.y, verts[i].p.z};
    for (int a = 0; a < 3; ++a) {
      // The first vertex seeds the box. Starting from the zeros would stretch it to the origin and
      // waste precision on a model lying away from it.
      if (i == 0 || p[a] < lo[a]) lo[a] = p[a];
      if (i == 0 || p[a] > hi[a]) hi[a] = p[a];
    }
  }
  // position = q / divisor + offset, q in 0..255 spanning the frame's box. A
  // flat axis keeps divisor 1 (every q is 0 there).
  float divisor[3];
  // An axis from -1 to 4 gets divisor 255 / 5 = 51. A position of 1.5 becomes 2.5 * 51 = 127.5,
  // rounded to 128, and reads back as 128 / 51 - 1, about 1.51.
  for (int a = 0; a < 3; ++a) divisor[a] = hi[a] > lo[a] ? 255.0f / (hi[a] - lo[a]) : 1.0f;
  for (int a = 0; a < 3; ++a) PutFloat(out, lo[a]);
  for (int a = 0; a < 3; ++a) PutFloat(out, divisor[a]);
  for (const ShapeVertex& v : verts) {
    const float p[3] = {v.p.x, v.p.y, v.p.z};
    for (int a = 0; a < 3; ++a) {
      long q = std::lround((p[a] - lo[a]) * divisor[a]);
      // Clamped before the cast, since a byte would wrap 256 round to 0 and throw the vertex to
      // the far side of the box.
      out.push_back(static_cast<uint8_t>(q < 0 ? 0 : (q > 255 ? 255 : q)));
    }
    out.push_back(static_cast<uint8_t>(NearestQuantisedNormal(v.n.x, v.n.y, v.n.z)));
  }
}

// Makes the folder before each slash: "a/b/c.mkf" makes "a", then "a/b", and leaves the last part
// as the file's name. The scan starts at 1 so that a leading slash gives no empty name. Folders
// already there are fine.
bool MakeFolders(const std::string& path) {
  for (size_t i = 1; i < path.size(); ++i) {
    if (path[i] != '/') continue;
    std::string dir = path.substr(0, i);
    if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

ToolModel ToolModel::FromShape(const Shape& shape) {
  ToolModel m;
  m.faces = shape.faces;
  m.frames.push_back(shape.verts);
  return m;
}

// Only the vertices are taken. The faces stay those of the model, so the new shape must list its
// vertices in the same order as the first frame.
bool ToolModel::AddFrame(const Shape& shape) {
  if (!frames.empty() && shape.verts.size() != frames[0].size()) return false;
  frames.push_back(shape.verts);
  return true;
}

// Appends to out without clearing it, so that a group can chain bodies behind its header.
bool EncodeModelBody(const ToolModel& m, bool quantised, std::vector<uint8_t>* out, std::string* error) {
  if (!Check(m, quantised, error)) return false;
  size_t vertexCount = m.frames.empty() ? 0 : m.frames[0].size();
  PutInt32(*out, static_cast<int32_t>(m.faces.size()));
  PutInt32(*out, static_cast<int32_t>(m.frames.size()));
  PutInt32(*out, static_cast<int32_t>(vertexCount));
  PutInt32(*out, static_cast<int32_t>(m.anims.size()));
  PutText(*out, m.text1);
  PutText(*out, m.text2);
  for (const ShapeFace& f : m.faces) {
    for (uint32_t i : f.i) {
      // Low byte first: index 300 is stored as 2C 01.
      out->push_back(static_cast<uint8_t>(i & 0xFF));
      out->push_back(static_cast<uint8_t>(i >> 8));
    }
    for (int c = 0; c < 3; ++c) {
      PutFloat(*out, f.uv[2 * c]);
      // The float reader flips v as it reads.
      PutFloat(*out, quantised ? f.uv[2 * c + 1] : 1.0f - f.uv[2 * c + 1]);
    }
  }
  if (quantised) {
    // Without vertices a quantised frame still puts its 24 bytes of offsets and divisors, while a
    // float frame puts nothing.
    for (const auto& frame : m.frames) PutQuantisedFrame(*out, frame);
  } else if (vertexCount > 0) {
    for (const auto& frame : m.frames)
      for (const ShapeVertex& v : frame)
        for (float x : {v.p.x, v.p.y, v.p.z, v.n.x, v.n.y, v.n.z}) PutFloat(*out, x);
  }
  for (const ModelAnimation& a : m.anims) {
    PutText(*out, a.name);
    if (quantised) {
      out->push_back(static_cast<uint8_t>(a.first));
      out->push_back(static_cast<uint8_t>(a.last));
      PutFloat(*out, a.speed);
      out->push_back(static_cast<uint8_t>(a.loop));
    } else {
      // This layout has no place for the loop value; it is stored only in the quantised one.
      PutInt32(*out, a.first);
      PutInt32(*out, a.last);
      PutFloat(*out, a.speed);
    }
  }
  return true;
}

// The tag is copied as four bytes without a terminator, hence the exact length test. After a
// failed body check out still holds the tag, so use it only on true.
bool EncodeModelFile(const ToolModel& model, const char* tag, std::vector<uint8_t>* out, std::string* error) {
  if (!tag || std::strlen(tag) != 4) return Fail(error, "a tag is four characters");
  out->clear();
  out->insert(out->end(), tag, tag + 4);
  return EncodeModelBody(model, LayoutOfTag(tag) == ML_QUANTISED, out, error);
}

bool EncodeModelGroup(const std::vector<ToolModel>& models, const char* tag, std::vector<uint8_t>* out,
                      std::string* error) {
  if (!tag || std::strlen(tag) != 4) return Fail(error, "a tag is four characters");
  if (models.empty()) return Fail(error, "a group needs a body");
  // Later bodies may have more frames than the first, but not fewer.
  for (const ToolModel& m : models)
    if (m.frames.size() < models[0].frames.size()) return Fail(error, "a body has fewer frames than the first");
  out->clear();
  out->insert(out->end(), tag, tag + 4);
  PutInt32(*out, static_cast<int32_t>(models.size()));
  bool quantised = LayoutOfTag(tag) == ML_QUANTISED;
  for (const ToolModel& m : models)
    if (!EncodeModelBody(m, quantised, out, error)) return false;
  return true;
}

std::string EncodeAnimList(const std::vector<ModelAnimation>& anims) {
  std::string text = std::to_string(anims.size()) + "\n";
  for (const ModelAnimation& a : anims) {
    char numbers[96];
    // Nine significant digits bring a float back exactly when read; 0.1f is written as
    // 0.100000001.
    std::snprintf(numbers, sizeof numbers, "%d %d %.9g %d\n", a.first, a.last, static_cast<double>(a.speed), a.loop);
    // Names are cut to 62 characters. "walk" from 0 to 10 at speed 1 with loop 1 gives the lines
    // "walk" and "0 10 1 1".
    text += a.name.substr(0, 62) + "\n" + numbers;
  }
  return text;
}

bool WriteFileAtomically(const std::string& path, const void* data, size_t size) {
  if (!MakeFolders(path)) return false;
  std::string temp = path + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data, 1, size, f) == size;
  // The close comes before ok in the test so that the file is closed even after a short write.
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  // No half-written temporary stays behind, and whatever stood at path is untouched.
  if (!ok) std::remove(temp.c_str());
  return ok;
}

bool WriteModelFile(const std::string& path, const ToolModel& model, const char* tag, std::string* error) {
  std::vector<uint8_t> bytes;
  // Encoding finishes before the disk is touched, so a rejected model makes no folder and replaces
  // no file.
  if (!EncodeModelFile(model, tag, &bytes, error)) return false;
  if (!WriteFileAtomically(path, bytes.data(), bytes.size())) return Fail(error, "cannot write " + path);
  return true;
}

bool WriteModelGroupFile(const std::string& path, const std::vector<ToolModel>& models, const char* tag,
                         std::string* error) {
  std::vector<uint8_t> bytes;
  if (!EncodeModelGroup(models, tag, &bytes, error)) return false;
  if (!WriteFileAtomically(path, bytes.data(), bytes.size())) return Fail(error, "cannot write " + path);
  return true;
}

bool WriteAnimListFile(const std::string& path, const std::vector<ModelAnimation>& anims) {
  std::string text = EncodeAnimList(anims);
  return WriteFileAtomically(path, text.data(), text.size());
}

}  // namespace modelgen
