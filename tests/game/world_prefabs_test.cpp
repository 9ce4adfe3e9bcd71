// The arena objects' catalogue and caches: reading the list, finding and
// stepping through prefabs, loading each mesh and picture once, purging what
// a new level no longer uses, binding objects, their matrices and spin, the
// object file's records and the object editor's keys.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/world/Arena.h"
#include "game/world/Matrix4.h"
#include "platform/MessageQueue.h"
#include "platform/VirtualKeys.h"
#include "support/Harness.h"
#include "support/MessageCapture.h"
#include "support/RecordingMesh.h"
#include "support/TempDir.h"

namespace {

// Works on an Arena alone, without a GameApp, so each step of the object caches can be called and
// checked by itself. The message queue is emptied before and after each test, because a failed
// list load posts a quit message that would otherwise reach the next one.
class PrefabsTest : public GameRulesTest {
 protected:
  void SetUp() override {
    GameRulesTest::SetUp();
    ClearMessageQueue();
  }
  void TearDown() override {
    ClearMessageQueue();
    GameRulesTest::TearDown();
  }
  // Goes through a real file opened in text mode, because ReadPrefabList takes an open FILE and
  // leaves closing it to the caller.
  void ReadList(const std::string& text) {
    m_dir.WriteFile("list.txt", text);
    FILE* f = std::fopen("list.txt", "rt");
    ASSERT_NE(f, nullptr);
    m_arena.ReadPrefabList(f);
    std::fclose(f);
  }
  // Replaces the objects with fresh ones that carry just an id; they get their mesh, picture and
  // matrices when Prepare binds them.
  void Place(std::vector<int> ids) {
    m_arena.m_objects.SetSize(0);
    for (int id : ids) {
      PlacedObject o;
      o.m_prefabId = id;
      m_arena.m_objects.Add(o);
    }
  }
  // The level-load order of the caches.
  void Prepare() {
    m_arena.PurgeUnused();
    m_arena.ResolvePrefabs();
    m_arena.BindObjects();
  }
  // Counts from the start of the test, since the recorded calls are not cleared in between; a mesh
  // kept across two levels therefore still counts 1.
  int MeshLoads(const std::string& path) const {
    int n = 0;
    for (const EngineCall& c : static_cast<RecordingEngine*>(g_pEngine)->calls)
      if (c.op == "LoadMesh" && c.text == path) ++n;
    return n;
  }
  TempDir m_dir;
  MessageCapture m_boxes;
  Arena m_arena;
};

// Ids 1 and 2 share their files, id 2 appears twice, and the fields of 7 are parted by several
// blanks and a tab. The tests below rely on this order as well as on the ids.
const char kList[] =
    "1 Boulder rock.mkf rock.png\n"
    "2 Pebble rock.mkf rock.png\n"
    "7   Tree\ttree.mkf  tree.png\n"
    "90 Ring _ring.mkf gold.png\n"
    "2 Again other.mkf other.png\n";

TEST_F(PrefabsTest, ListRecordsAreReadUntilAWordStandsForTheId) {
  // "end" cannot be read as a number, so reading stops there and the complete-looking rest of that
  // line adds no sixth prefab.
  ReadList(std::string(kList) + "end 5 x.mkf x.png\n");
  ASSERT_EQ(m_arena.m_prefabs.GetSize(), 5);
  const Prefab& tree = m_arena.m_prefabs[2];
  EXPECT_EQ(tree.m_id, 7);
  EXPECT_STREQ(tree.m_name.c_str(), "Tree");
  EXPECT_STREQ(tree.m_meshFile.c_str(), "tree.mkf");
  EXPECT_STREQ(tree.m_textureFile.c_str(), "tree.png");
  // Reading the list loads nothing; meshes and pictures wait for ResolvePrefabs.
  EXPECT_EQ(tree.m_resolved, 0);
  EXPECT_EQ(tree.m_used, 0);
  EXPECT_EQ(tree.m_pMesh, nullptr);
  // A repeated id is kept, but the first one is always found.
  EXPECT_EQ(m_arena.FindPrefab(2), &m_arena.m_prefabs[1]);
  // An unknown id falls back on the first prefab.
  EXPECT_EQ(m_arena.FindPrefab(55), &m_arena.m_prefabs[0]);
}

TEST_F(PrefabsTest, EmptyOrWordyListsLeaveNoPrefabsAndObjectsStillBind) {
  // Three ways to get no record: no text at all, a word where the id should be, and a record that
  // breaks off after its name and is dropped whole.
  for (const char* text : {"", "Boulder 1 rock.mkf rock.png\n", "3 Half"}) {
    Arena arena;
    m_dir.WriteFile("list.txt", text);
    FILE* f = std::fopen("list.txt", "rt");
    arena.ReadPrefabList(f);
    std::fclose(f);
    EXPECT_EQ(arena.m_prefabs.GetSize(), 0) << text;
    EXPECT_EQ(arena.FindPrefab(1), nullptr);
    PlacedObject o;
    o.m_prefabId = 4;
    arena.m_objects.Add(o);
    arena.PurgeUnused();
    arena.ResolvePrefabs();
    arena.BindObjects();
    EXPECT_EQ(arena.m_objects[0].m_pMesh, nullptr);
    // With no prefab to give a radius, just the margin of 0.004 is left; the ring further down has
    // the same margin on top of its 0.5.
    EXPECT_FLOAT_EQ(arena.m_objects[0].m_radius, 0.004f);
  }
}

TEST_F(PrefabsTest, NextAndPreviousIdsWrapInListOrder) {
  ReadList(kList);
  // Steps follow the list, but the id is looked up afresh on each call and a repeated one resumes
  // at its first entry. So 90 leads to the second 2, and the step after that goes on to 7.
  EXPECT_EQ(m_arena.NextPrefabId(1), 2);
  EXPECT_EQ(m_arena.NextPrefabId(90), 2);   // the last entry (a second 2) is never reached by id
  EXPECT_EQ(m_arena.PrevPrefabId(1), 2);    // wraps to the last entry
  EXPECT_EQ(m_arena.PrevPrefabId(7), 2);
  EXPECT_EQ(m_arena.NextPrefabId(555), 2);  // unknown counts as the first
}

TEST_F(PrefabsTest, TwoPrefabsSharingAMeshLoadItOnceAndPurgeKeepsItWhileEitherIsUsed) {
  ReadList(kList);
  Place({1, 2});
  Prepare();
  EXPECT_EQ(MeshLoads("gfx\\objects\\rock.mkf"), 1);
  // The caches go by file name and not by prefab, so two prefabs with one mesh file make one
  // entry, and both objects hold the same pointer.
  EXPECT_EQ(m_arena.m_meshCache.GetSize(), 1);
  EXPECT_EQ(m_arena.m_textures.GetSize(), 1);
  EXPECT_EQ(m_arena.m_objects[0].m_pMesh, m_arena.m_objects[1].m_pMesh);
  EXPECT_EQ(m_arena.m_objects[0].m_pTexture, m_arena.m_objects[1].m_pTexture);

  // The next level uses only the second of them: the mesh stays.
  Place({2, 7});
  Prepare();
  EXPECT_EQ(MeshLoads("gfx\\objects\\rock.mkf"), 1);
  EXPECT_EQ(E().Count("DeleteMesh"), 0);
  // Prefab 1 loses its resolved mark although its mesh stays cached for prefab 2; if a later level
  // uses it, it has to be resolved again.
  EXPECT_EQ(m_arena.m_prefabs[0].m_resolved, 0);  // resolved but unused: unresolved
  EXPECT_EQ(m_arena.m_prefabs[1].m_resolved, 1);
  EXPECT_EQ(m_arena.m_meshCache.GetSize(), 2);

  // A level with neither: the rock goes, the tree stays.
  Place({7});
  Prepare();
  // Exactly one deletion although two prefabs named the rock: it belongs to the cache entry, which
  // goes once no used prefab refers to it.
  ASSERT_EQ(E().Count("DeleteMesh"), 1);
  EXPECT_EQ(static_cast<const RecordingMesh*>(E().Calls("DeleteMesh")[0].object)->m_path, "gfx\\objects\\rock.mkf");
  EXPECT_EQ(E().Count("DeleteTexture"), 1);
  ASSERT_EQ(m_arena.m_meshCache.GetSize(), 1);
  EXPECT_STREQ(m_arena.m_meshCache[0].file.c_str(), "tree.mkf");
  EXPECT_EQ(m_arena.m_prefabs[1].m_resolved, 0);
  EXPECT_EQ(m_arena.m_prefabs[2].m_resolved, 1);
}

TEST_F(PrefabsTest, MeshesStandOnTheFloorUnlessTheirNameStartsWithAnUnderscore) {
  ReadList(kList);
  Place({7, 90});
  Prepare();
  RecordingMesh* tree = E().MeshLoadedAs("gfx\\objects\\tree.mkf", 0.02f);
  RecordingMesh* ring = E().MeshLoadedAs("gfx\\objects\\_ring.mkf", 0.02f);
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(ring, nullptr);
  // The flag depends on the underscore in the mesh file's name, "_ring.mkf"; the prefab itself is
  // called plain "Ring".
  EXPECT_EQ(tree->m_flags, 16);
  EXPECT_EQ(ring->m_flags, 0);
  EXPECT_NE(E().TextureLoadedAs("gfx\\objects\\gold.png"), nullptr);
}

TEST_F(PrefabsTest, RadiusTopAndSpinComeFromThePrefab) {
  ReadList(kList);
  // Set before Prepare, which loads the mesh and measures it. The first vertex lies sqrt(0.09 +
  // 0.16) = 0.5 from the upright axis and the second about 0.22, so the radius is the larger, 0.5.
  E().SetMeshVertices("gfx\\objects\\_ring.mkf", {{0.3f, 5.0f, 0.4f}, {-0.1f, 0.0f, 0.2f}});
  // The upper y of the box is 0.25 while a vertex reaches 5, so the check on m_topHeight shows
  // that the top comes from the box and not from the vertices.
  const float box[6] = {-1, 0, -1, 1, 0.25f, 1};
  E().SetMeshBounds("gfx\\objects\\_ring.mkf", box);
  Place({90, 7});
  Prepare();
  const PlacedObject& ring = m_arena.m_objects[0];
  EXPECT_FLOAT_EQ(m_arena.FindPrefab(90)->m_radius, 0.5f);  // height plays no part
  EXPECT_FLOAT_EQ(ring.m_radius, 0.504f);
  EXPECT_FLOAT_EQ(ring.m_topHeight, 0.25f);
  EXPECT_EQ(ring.m_spin, 1);
  EXPECT_EQ(ring.m_spinSpeed, 30.0f);
  EXPECT_EQ(m_arena.m_objects[1].m_spin, 0);
  // 30 degrees a second about z, wrapping above 360.
  m_arena.m_objects[0].m_rot.z = 350.0f;
  m_arena.Update(0.5f);
  // 350 + 30 * 0.5 = 365, which wraps to 5; one more second makes 35.
  EXPECT_FLOAT_EQ(m_arena.m_objects[0].m_rot.z, 5.0f);
  m_arena.Update(1.0f);
  EXPECT_FLOAT_EQ(m_arena.m_objects[0].m_rot.z, 35.0f);
  EXPECT_EQ(m_arena.m_objects[1].m_rot.z, 0.0f);
}

TEST_F(PrefabsTest, FileNamesOutsideTheGameFolderAreNeverLoaded) {
  // One name climbs out of the folder and the other starts at the root. The good record after them
  // shows that a refused prefab just stays without a mesh and does not stop the rest.
  ReadList("1 Bad ../../etc/x.mkf /etc/passwd\n2 Good rock.mkf rock.png\n");
  Place({1, 2});
  Prepare();
  EXPECT_EQ(MeshLoads("gfx\\objects\\../../etc/x.mkf"), 0);
  EXPECT_EQ(E().TextureLoadedAs("gfx\\objects\\/etc/passwd"), nullptr);
  EXPECT_EQ(m_arena.m_objects[0].m_pMesh, nullptr);
  EXPECT_NE(m_arena.m_objects[1].m_pMesh, nullptr);
}

TEST_F(PrefabsTest, MissingListShowsItsMessageAndQuitsWithCodeOne) {
  EXPECT_FALSE(m_arena.LoadPrefabs());
  ASSERT_EQ(m_boxes.Count(), 1u);
  EXPECT_EQ(m_boxes.Boxes()[0].text, "Could'not open gfx\\objects\\prefabs.txt");
  MSG msg;
  int code = -1;
  // Empties the whole queue and keeps the exit code, which travels in the quit message's wParam.
  while (PeekMessage(&msg))
    if (msg.message == WM_QUIT) code = static_cast<int>(msg.wParam);
  EXPECT_EQ(code, 1);
  // The list file has no extension.
  m_dir.WriteFile("gfx/objects/prefabs", kList);
  EXPECT_TRUE(m_arena.LoadPrefabs());
  EXPECT_EQ(m_arena.m_prefabs.GetSize(), 5);
}

TEST_F(PrefabsTest, MatricesFollowTheEngineLayout) {
  const Matrix4 ry = Matrix4::RotationY(0.5f);
  EXPECT_FLOAT_EQ(ry.At(0, 0), std::cos(0.5f));
  // Points are row vectors multiplied from the left, so the first row is where the x axis goes:
  // about y it turns to (cos, 0, -sin). The translation sits in elements 12 to 14.
  EXPECT_FLOAT_EQ(ry.At(0, 2), -std::sin(0.5f));
  EXPECT_FLOAT_EQ(ry.At(2, 0), std::sin(0.5f));
  const Matrix4 rx = Matrix4::RotationX(0.5f);
  EXPECT_FLOAT_EQ(rx.At(1, 2), std::sin(0.5f));
  EXPECT_FLOAT_EQ(rx.At(2, 1), -std::sin(0.5f));
  const Matrix4 rz = Matrix4::RotationZ(0.5f);
  EXPECT_FLOAT_EQ(rz.At(0, 1), std::sin(0.5f));
  EXPECT_FLOAT_EQ(rz.At(1, 0), -std::sin(0.5f));

  PlacedObject o;
  o.m_pos.Set(1, 2, 3);
  o.m_scale.Set(2, 3, 4);
  o.m_rot.Set(0, 90, 0);
  o.BuildMatrices();
  // Drawing: rotation about y by -90 degrees, scaled, then moved to (x, y, -z).
  Vec3 p = {1, 0, 0};
  p.TransformCoord(o.m_world);
  EXPECT_NEAR(p.x, 1.0f, 1e-5f);
  EXPECT_NEAR(p.y, 2.0f, 1e-5f);
  // Step by step: -90 degrees about y turns (1, 0, 0) into (0, 0, 1), the z scale of 4 makes it
  // (0, 0, 4), and the move by (1, 2, -3) ends at (1, 2, 1). Scaling before the turn would have
  // used the x scale of 2.
  EXPECT_NEAR(p.z, -3.0f + 4.0f, 1e-5f);  // x turned onto +z, scaled by 4
  // Picking: the angle as stored, and z as stored.
  Vec3 q = {1, 0, 0};
  q.TransformCoord(o.m_pick);
  EXPECT_NEAR(q.x, 1.0f, 1e-5f);
  // Here +90 degrees turns x onto -z: (0, 0, -1) scaled by 4 and moved by z = 3 gives -1.
  EXPECT_NEAR(q.z, 3.0f - 4.0f, 1e-5f);
}

TEST_F(PrefabsTest, ObjectRecordsRoundTripAndDamagedFilesAreRefused) {
  Place({3, 90});
  m_arena.m_objects[0].m_pos.Set(0.5f, -0.25f, 1.5f);
  m_arena.m_objects[0].m_rot.Set(10, 20, 30);
  m_arena.m_objects[0].m_scale.Set(1.5f, 2, 0.5f);
  m_arena.m_objects[1].m_spin = 1;
  FILE* f = std::fopen("a.map", "wb");
  ASSERT_TRUE(m_arena.WriteObjects(f));
  std::fclose(f);
  const std::string bytes = m_dir.ReadFile("a.map");
  // A count of 4 bytes, then 40 for each object: the id and nine floats for position, angles and
  // scale.
  ASSERT_EQ(bytes.size(), 4u + 2 * 40);
  EXPECT_EQ(std::memcmp(bytes.data(), "\x02\0\0\0\x03\0\0\0", 8), 0);

  Arena back;
  f = std::fopen("a.map", "rb");
  ASSERT_TRUE(back.ReadObjects(f));
  std::fclose(f);
  ASSERT_EQ(back.m_objects.GetSize(), 2);
  EXPECT_EQ(back.m_objects[0].m_prefabId, 3);
  EXPECT_EQ(back.m_objects[0].m_pos.z, 1.5f);
  EXPECT_EQ(back.m_objects[0].m_rot.y, 20.0f);
  EXPECT_EQ(back.m_objects[0].m_scale.x, 1.5f);
  EXPECT_EQ(back.m_objects[1].m_spin, 0);  // not stored
  EXPECT_EQ(back.m_objects[1].m_scale.y, 1.0f);

  const std::string body = bytes.substr(4);
  const struct {
    std::string name, file;
  } damaged[] = {
      {"count 2^31-1", std::string("\xff\xff\xff\x7f", 4) + body},
      {"count -1", std::string("\xff\xff\xff\xff", 4) + body},
      {"truncated body", bytes.substr(0, bytes.size() - 1)},
      {"short count", std::string("\x01\0", 2)},
      {"not a number", std::string("\x01\0\0\0", 4) + body.substr(0, 4) + std::string("\0\0\xc0\x7f", 4) +
                           body.substr(8, 32)},
  };
  for (const auto& d : damaged) {
    m_dir.WriteFile("bad.map", d.file);
    Arena arena;
    Place({1});
    f = std::fopen("bad.map", "rb");
    EXPECT_FALSE(arena.ReadObjects(f)) << d.name;
    std::fclose(f);
    // A refused file leaves no partial list, even when records before the damage could be read.
    EXPECT_EQ(arena.m_objects.GetSize(), 0) << d.name;
  }
  m_dir.WriteFile("empty.map", std::string("\0\0\0\0", 4));
  f = std::fopen("empty.map", "rb");
  // Zero objects is a valid file: the read succeeds and replaces the two objects that back held.
  EXPECT_TRUE(back.ReadObjects(f));
  std::fclose(f);
  EXPECT_EQ(back.m_objects.GetSize(), 0);
}

TEST_F(PrefabsTest, EditorKeysMoveTurnScaleSwapAndDeleteTheSelectedObject) {
  ReadList(kList);
  Place({1});
  Prepare();
  m_arena.m_selected = 0;
  // This reference stays valid while the list keeps its one object; it is not used again after the
  // deletion below.
  PlacedObject& o = m_arena.m_objects[0];
  // Pointers to members let one loop check every key: field picks position, angles or scale, and
  // axis the component within it.
  const struct {
    int key;
    float Vec3::*axis;
    Vec3 PlacedObject::*field;
    float change;
  } moves[] = {
      {VK_RIGHT, &Vec3::x, &PlacedObject::m_pos, 0.01f},  {VK_LEFT, &Vec3::x, &PlacedObject::m_pos, -0.01f},
      {VK_UP, &Vec3::z, &PlacedObject::m_pos, 0.01f},     {VK_DOWN, &Vec3::z, &PlacedObject::m_pos, -0.01f},
      {VK_PRIOR, &Vec3::y, &PlacedObject::m_pos, 0.01f},  {VK_NEXT, &Vec3::y, &PlacedObject::m_pos, -0.01f},
      {VK_NUMPAD9, &Vec3::x, &PlacedObject::m_rot, 1.0f}, {VK_NUMPAD7, &Vec3::x, &PlacedObject::m_rot, -1.0f},
      {VK_NUMPAD3, &Vec3::y, &PlacedObject::m_rot, 1.0f}, {VK_NUMPAD1, &Vec3::y, &PlacedObject::m_rot, -1.0f},
      {VK_NUMPAD6, &Vec3::z, &PlacedObject::m_rot, 1.0f}, {VK_NUMPAD4, &Vec3::z, &PlacedObject::m_rot, -1.0f},
      {VK_NUMPAD8, &Vec3::y, &PlacedObject::m_scale, 0.1f}, {VK_NUMPAD2, &Vec3::z, &PlacedObject::m_scale, -0.1f},
  };
  for (const auto& m : moves) {
    const float before = (o.*(m.field)).*(m.axis);
    m_arena.EditSelectedObject(m.key);
    EXPECT_FLOAT_EQ((o.*(m.field)).*(m.axis), before + m.change) << m.key;
  }
  // Every key ends in a rebind, so the drawing matrix follows.
  EXPECT_FLOAT_EQ(o.m_world[12], o.m_pos.x);
  // The loop above left the y scale at 1.1 and the z scale at 0.9; this key sets the scales back
  // to 1.
  m_arena.EditSelectedObject(VK_NUMPAD5);
  EXPECT_EQ(o.m_scale.x, 1.0f);
  EXPECT_EQ(o.m_scale.z, 1.0f);

  // M: the next prefab, resolved at once.
  m_arena.EditSelectedObject('M');
  EXPECT_EQ(o.m_prefabId, 2);
  EXPECT_EQ(m_arena.m_prefabs[1].m_used, 1);
  EXPECT_EQ(m_arena.m_prefabs[1].m_resolved, 1);
  m_arena.EditSelectedObject('M');
  EXPECT_EQ(o.m_prefabId, 7);
  EXPECT_NE(o.m_pMesh, nullptr);
  EXPECT_EQ(o.m_pMesh, m_arena.m_prefabs[2].m_pMesh);
  // Steps the other way, from 7 back to the entry before it in the list.
  m_arena.EditSelectedObject('N');
  EXPECT_EQ(o.m_prefabId, 2);

  // Delete on the only object leaves none and the selection at -1.
  m_arena.EditSelectedObject(VK_DELETE);
  EXPECT_EQ(m_arena.m_objects.GetSize(), 0);
  EXPECT_EQ(m_arena.m_selected, -1);
  m_arena.EditSelectedObject(VK_RIGHT);  // nothing selected: nothing happens
  EXPECT_EQ(m_arena.m_selected, -1);
}

TEST_F(PrefabsTest, ClearEmptiesEveryList) {
  ReadList(kList);
  Place({1, 7});
  Prepare();
  // Unlike PurgeUnused, which deletes the meshes it drops, this forgets the cached pointers
  // without a DeleteMesh call.
  m_arena.Clear();
  EXPECT_EQ(m_arena.m_prefabs.GetSize(), 0);
  EXPECT_EQ(m_arena.m_objects.GetSize(), 0);
  EXPECT_EQ(m_arena.m_meshCache.GetSize(), 0);
  EXPECT_EQ(m_arena.m_textures.GetSize(), 0);
  EXPECT_EQ(E().Count("DeleteMesh"), 0);  // the engine keeps the meshes
}

}  // namespace
