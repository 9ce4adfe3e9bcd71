// The text of the prefab list file gfx\objects\prefabs: one record a line,
// "id name mesh picture", in catalogue order.
#pragma once

#include <string>

namespace world {

std::string PrefabListText();

}  // namespace world
