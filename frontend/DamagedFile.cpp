#include "frontend/DamagedFile.h"

#include <cstdio>
#include <string>

#include "engine/framework/Log.h"
#include "platform/Paths.h"

bool KeepDamagedFile(const char* path, const char* why) {
  std::string from = ResolvePath(path);
  std::string to = from + ".damaged";
  bool moved = std::rename(from.c_str(), to.c_str()) == 0;
  if (moved)
    g_log.Printf("DAMAGED FILE '%s' (%s) - kept as '%s', defaults used\n", path, why, to.c_str());
  else
    g_log.Printf("DAMAGED FILE '%s' (%s) - could not be moved aside, defaults used\n", path, why);
  return moved;
}
