// The arena objects of the prefab catalogue, each built as a shaped and
// textured model and fitted to its row's footprint and height (world
// units). The ring of id 90 keeps its own placement: it is centred on its
// spin axis, z, and not fitted to the floor.
#pragma once

#include "tools/common/PrefabCatalogue.h"
#include "tools/modelgen/lib/Shape.h"

namespace world {

// Half the height of the spinning ring: its centre is raised this much for
// its top to stand at the row's height.
const float kRingHalfHeight = 0.15f;

modelgen::Shape MakePrefab(const catalogue::PrefabRow& row);

}  // namespace world
