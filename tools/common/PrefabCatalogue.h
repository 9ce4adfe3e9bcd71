// The arena objects a level can place: one row per prefab, shared by the
// world generator (which makes each model and picture and writes the list
// file "gfx\objects\prefabs") and the level generator (which places them).
// Sizes are in world units after the game loads the model at scale 0.02:
// the footprint is the radius of the object on the floor, the height its top.
#pragma once

namespace catalogue {

struct PrefabRow {
  int id;
  const char* name;      // shown in the editor's object selector, no blanks
  const char* mesh;      // under gfx\objects\; a leading '_' keeps its own placement
  const char* picture;   // under gfx\objects\.
  float footprint;       // floor radius in world units
  float height;          // top above the floor in world units
};

// Looks the levels draw from, so each stage can dress its arena in kind.
enum Theme { kMeadow, kDesert, kStone, kIce, kLava, kForest, kRuins, kCrystal, kAny };

struct ThemedPrefab {
  int id;
  Theme theme;
};

inline constexpr PrefabRow kPrefabs[] = {
    {1, "Boulder", "rock_boulder.mkf", "rock_grey.png", 0.22f, 0.30f},
    {2, "Rock_Pile", "rock_pile.mkf", "rock_grey.png", 0.28f, 0.22f},
    {3, "Sand_Rock", "rock_sand.mkf", "rock_sand.png", 0.24f, 0.35f},
    {4, "Blue_Crystal", "crystal_blue.mkf", "crystal_blue.png", 0.14f, 0.45f},
    {5, "Pink_Crystal", "crystal_pink.mkf", "crystal_pink.png", 0.14f, 0.40f},
    {6, "Crystal_Cluster", "crystal_cluster.mkf", "crystal_green.png", 0.24f, 0.38f},
    {7, "Pine_Tree", "tree_pine.mkf", "tree_pine.png", 0.26f, 0.95f},
    {8, "Round_Tree", "tree_round.mkf", "tree_round.png", 0.32f, 0.85f},
    {9, "Palm_Tree", "tree_palm.mkf", "tree_palm.png", 0.34f, 0.90f},
    {10, "Dead_Tree", "tree_dead.mkf", "wood_dark.png", 0.24f, 0.75f},
    {11, "Bush", "bush_round.mkf", "bush.png", 0.18f, 0.20f},
    {12, "Flower_Bush", "bush_flower.mkf", "bush_flower.png", 0.18f, 0.22f},
    {13, "Ruin_Wall", "ruin_wall.mkf", "stone_old.png", 0.40f, 0.40f},
    {14, "Ruin_Arch", "ruin_arch.mkf", "stone_old.png", 0.42f, 0.60f},
    {15, "Column", "column.mkf", "marble.png", 0.12f, 0.80f},
    {16, "Broken_Column", "column_broken.mkf", "marble.png", 0.12f, 0.45f},
    {17, "Red_Mushroom", "mushroom_red.mkf", "mushroom_red.png", 0.14f, 0.25f},
    {18, "Mushroom_Group", "mushroom_group.mkf", "mushroom_brown.png", 0.22f, 0.20f},
    {19, "Totem", "totem.mkf", "totem.png", 0.13f, 0.75f},
    {20, "Fence", "fence.mkf", "wood_light.png", 0.40f, 0.22f},
    {21, "Lantern", "lantern.mkf", "lantern.png", 0.09f, 0.50f},
    {22, "Ice_Spike", "ice_spike.mkf", "ice.png", 0.18f, 0.55f},
    {23, "Cactus", "cactus.mkf", "cactus.png", 0.15f, 0.55f},
    {24, "Lava_Rock", "rock_lava.mkf", "rock_lava.png", 0.24f, 0.28f},
    {25, "Barrel", "barrel.mkf", "wood_light.png", 0.10f, 0.20f},
    {26, "Obelisk", "obelisk.mkf", "stone_dark.png", 0.13f, 0.85f},
    {27, "Well", "well.mkf", "stone_old.png", 0.22f, 0.40f},
    {28, "Signpost", "signpost.mkf", "wood_light.png", 0.10f, 0.45f},
    {29, "Snow_Pine", "tree_snowpine.mkf", "tree_snowpine.png", 0.26f, 0.90f},
    {30, "Stone_Lamp", "stone_lamp.mkf", "stone_dark.png", 0.10f, 0.40f},
    // The game spins id 90 about its own axis; its model keeps its own
    // placement (leading '_'), centred on its axis, and is placed raised.
    {90, "Spinning_Ring", "_ring_spin.mkf", "gold.png", 0.25f, 0.30f},
};

inline constexpr ThemedPrefab kThemes[] = {
    {1, kAny},      {2, kStone},    {3, kDesert},   {4, kCrystal}, {5, kCrystal}, {6, kCrystal},
    {7, kForest},   {8, kMeadow},   {9, kDesert},   {10, kLava},   {11, kMeadow}, {12, kMeadow},
    {13, kRuins},   {14, kRuins},   {15, kRuins},   {16, kRuins},  {17, kForest}, {18, kForest},
    {19, kDesert},  {20, kMeadow},  {21, kAny},     {22, kIce},    {23, kDesert}, {24, kLava},
    {25, kMeadow},  {26, kStone},   {27, kStone},   {28, kAny},    {29, kIce},    {30, kStone},
    {90, kCrystal},
};

}  // namespace catalogue
