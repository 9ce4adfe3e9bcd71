/*
 * Turns the prefab catalogue's rows, in table order, into lines of text, each formatted through
 * one fixed buffer.
 */
#include "tools/world/PrefabList.h"

#include <cstdio>

#include "tools/common/PrefabCatalogue.h"

namespace world {

std::string PrefabListText() {
  std::string text;
  char line[256];
  for (const auto& row : catalogue::kPrefabs) {
    std::snprintf(line, sizeof line, "%d %s %s %s\n", row.id, row.name, row.mesh, row.picture);
    text += line;
  }
  return text;
}

}  // namespace world
