/*
 * Picks a free name beside the file, renames it to that and logs the outcome. The path is resolved
 * once, so the search and the rename work in the same place.
 */
#include "frontend/DamagedFile.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "engine/framework/Log.h"
#include "platform/Paths.h"

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// ".damaged", then ".damaged.2", ".damaged.3" ...: an earlier kept copy is
// never replaced by a later one.
std::string FreeDamagedName(const std::string& from) {
  std::string to = from + ".damaged";
  for (int n = 2; Exists(to) && n < 1000; ++n) to = from + ".damaged." + std::to_string(n);
  return to;
}

}  // namespace

bool KeepDamagedFile(const char* path, const char* why) {
  std::string from = ResolvePath(path);
  std::string to = FreeDamagedName(from);
  // rename can replace an existing file, so the name is checked again: it is still taken when
  // every one up to ".damaged.999" is.
  bool moved = !Exists(to) && std::rename(from.c_str(), to.c_str()) == 0;
  if (moved)
    g_log.Printf("DAMAGED FILE '%s' (%s) - kept as '%s', defaults used\n", path, why, to.c_str());
  else
    g_log.Printf("DAMAGED FILE '%s' (%s) - could not be moved aside, defaults used\n", path, why);
  return moved;
}
