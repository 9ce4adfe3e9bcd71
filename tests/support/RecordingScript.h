// Records the effect-script calls of the rules, with the effect cursors as
// they stood at each call.
#pragma once

#include <string>
#include <vector>

#include "engine/framework/Vec3.h"

struct ScriptCall {
  std::string name;
  int argCount = 0;     // 0 for CallScript, 3 for CallScript3
  float args[3] = {0, 0, 0};
  Vec3 cursor = {0, 0, 0};      // the engine's 3D effect cursor
  float cursor2d[2] = {0, 0};   // the engine's 2D effect cursor
};

class RecordingScript {
 public:
  RecordingScript();   // installs itself
  ~RecordingScript();
  RecordingScript(const RecordingScript&) = delete;
  RecordingScript& operator=(const RecordingScript&) = delete;

  std::vector<ScriptCall> calls;
  int Count(const std::string& name) const;
  // The script moves the 3D cursor by this much during every call (as the
  // real script's bindings may).
  Vec3 moveCursorBy = {0, 0, 0};

 private:
  static void Call(const char* name);
  static void Call3(const char* name, float a, float b, float c);
  static void Add(const char* name, int argCount, float a, float b, float c);
};
