// The world generator's files on the real engine. Every prefab is drawn lit
// and textured, one at a time, and each shows as a solid, shaded, textured
// shape; the level scene (sky, floor, a road built from a bent track with the
// road picture, the start gate, the closed end gate over its hole, objects
// around) seen from the level camera; the top-down road picture lands in the
// floor picture where the floor maps it. Contact sheets of the prefabs and
// of the floor, road and sky pictures go to <build>/sheets/ to be looked at.
#include "render_fixture.h"

#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/D3DTexture.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "platform/MessageQueue.h"
#include "platform/d3d/Direct3DTexture8.h"
#include "tools/common/PrefabCatalogue.h"

namespace {

const float kPi = 3.14159265f;

// A picture assembled from parts of screenshots, written with DevIL.
class SheetImage {
 public:
  SheetImage(int w, int h) : m_w(w), m_h(h), m_px(size_t(w) * h * 4, 0) {
    for (size_t i = 0; i < m_px.size(); i += 4) m_px[i] = 40, m_px[i + 1] = 46, m_px[i + 2] = 56, m_px[i + 3] = 255;
  }
  // Copies the shot's rectangle (sx, sy, 2w x 2h) halved into (x, y).
  void PutHalved(const std::vector<uint8_t>& shot, int sx, int sy, int w, int h, int x, int y) {
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i)
        for (int c = 0; c < 4; ++c) {
          int sum = 0;
          for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) sum += shot[(size_t(sy + 2 * j + dy) * 800 + sx + 2 * i + dx) * 4 + c];
          m_px[(size_t(y + j) * m_w + x + i) * 4 + c] = uint8_t(sum / 4);
        }
  }
  void Put(const std::vector<uint8_t>& shot, int sx, int sy, int w, int h, int x, int y) {
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i)
        for (int c = 0; c < 4; ++c) m_px[(size_t(y + j) * m_w + x + i) * 4 + c] = shot[(size_t(sy + j) * 800 + sx + i) * 4 + c];
  }
  void Save(const std::string& name) const {
    std::string dir = std::string(QV_BINARY_DIR) + "/sheets";
    mkdir(dir.c_str(), 0755);
    static bool started = false;
    if (!started) ilInit(), started = true;
    ILuint image = ilGenImage();
    ilBindImage(image);
    std::vector<uint8_t> rows(m_px.size());
    for (int y = 0; y < m_h; ++y) std::copy_n(&m_px[size_t(m_h - 1 - y) * m_w * 4], m_w * 4, &rows[size_t(y) * m_w * 4]);
    ilTexImage(m_w, m_h, 1, 4, IL_RGBA, IL_UNSIGNED_BYTE, rows.data());
    ilEnable(IL_FILE_OVERWRITE);
    std::string path = dir + "/" + name;
    ilSaveImage(path.c_str());
    ilDeleteImage(image);
    std::printf("saved %s\n", path.c_str());
  }

 private:
  int m_w, m_h;
  std::vector<uint8_t> m_px;
};

class WorldDisplayTest : public RenderDisplayTest {
 protected:
  void SetUp() override {
    if (access((std::string(QV_GAME_DIR) + "/gfx/objects/prefabs").c_str(), R_OK) != 0)
      GTEST_SKIP() << "the world files are not generated";
    RenderDisplayTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    ASSERT_EQ(symlink((std::string(QV_GAME_DIR) + "/gfx").c_str(), m_dir.Join("gfx").c_str()), 0);
  }
  void TearDown() override {
    RenderDisplayTest::TearDown();
    ClearMessageQueue();
  }

  Mesh* LoadMesh(const std::string& path, float scale, int flags) {
    Mesh* m = engine->LoadMesh(path.c_str(), scale, flags);
    EXPECT_NE(m, nullptr) << path;
    EXPECT_GT(m ? m->GetFaceCount() : 0, 0) << path;
    return m;
  }
  Texture* LoadTexture(const std::string& path) {
    Texture* t = engine->LoadTexture(path.c_str(), 5, 0);
    EXPECT_NE(t, nullptr) << path;
    EXPECT_GT(t ? t->GetWidth() : 0, 0) << path;
    return t;
  }

  void Material(float ambient, float diffuse) {
    const float a[4] = {ambient, ambient, ambient, 1}, d[4] = {diffuse, diffuse, diffuse, 1};
    engine->SetMaterialColors(a, d);
  }
  void Begin(float r, float g, float b) {
    ASSERT_EQ(engine->BeginFrame(), 1);
    engine->ClearToColor(r, g, b);
    engine->SetDefaultLighting(0);
    engine->SetState(ES_LIGHT0, 1);
    engine->SetState(ES_TEXTURE, 1);
    engine->SetState(ES_SPECULAR, 0);
  }
  // The level camera: field of view 35, elevation 50, azimuth -30.
  void LevelCamera(float distance) {
    engine->SetFieldOfView(35);
    engine->m_pCamera->SetMode(CAM_GAME);
    engine->m_pCamera->SetElevation(50);
    engine->m_pCamera->SetAzimuth(-30);
    engine->m_pCamera->SetDistance(-distance);
  }
  void Project(Vec3 p, int* sx, int* sy) {
    MatrixStack::ApplyModelview();
    D3DMATRIX world, proj;
    Dev()->GetTransform(D3DTS_WORLD, &world);
    Dev()->GetTransform(D3DTS_PROJECTION, &proj);
    float v[4] = {p.x, p.y, p.z, 1}, e[4] = {0, 0, 0, 0}, c[4] = {0, 0, 0, 0};
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) e[j] += v[i] * world.m[i * 4 + j];
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) c[j] += e[i] * proj.m[i * 4 + j];
    *sx = int((c[0] / c[3] + 1) * 400);
    *sy = int((1 - c[1] / c[3]) * 300);
  }
  Pixel ScreenAt(Vec3 p) {
    int sx, sy;
    Project(p, &sx, &sy);
    return At(std::min(799, std::max(0, sx)), std::min(599, std::max(0, sy)));
  }
};

int Luma(const Pixel& p) { return (p.r * 3 + p.g * 6 + p.b) / 10; }

TEST_F(WorldDisplayTest, EveryPrefabShowsAsALitTexturedShape) {
  const int n = sizeof catalogue::kPrefabs / sizeof catalogue::kPrefabs[0];
  const int cols = 8, cell = 200;
  SheetImage sheet(cols * cell, ((n + cols - 1) / cols) * cell);
  const float clear[3] = {0.16f, 0.18f, 0.22f};
  for (int i = 0; i < n; ++i) {
    const auto& row = catalogue::kPrefabs[i];
    SCOPED_TRACE(row.mesh);
    const bool own = row.mesh[0] == '_';
    Mesh* mesh = LoadMesh(std::string("gfx\\objects\\") + row.mesh, 0.02f, own ? 0 : MESH_ALIGN_ON_FLOOR);
    Texture* tex = LoadTexture(std::string("gfx\\objects\\") + row.picture);
    ASSERT_TRUE(mesh && tex);
    ASSERT_EQ(boxes.Count(), 0u) << boxes.Boxes()[0].text;
    // Framed from a little above, as the level camera sees objects.
    const float size = std::max(row.height, 2 * row.footprint);
    const float distance = size * 2.4f;
    Begin(clear[0], clear[1], clear[2]);
    engine->SetFieldOfView(35);
    MatrixStack::MatrixMode(MM_MODELVIEW);
    MatrixStack::LoadIdentity();
    MatrixStack::Translate(0, 0, -distance);
    MatrixStack::RotateX(25);
    MatrixStack::RotateY(35);
    MatrixStack::Translate(0, own ? 0 : -row.height * 0.5f, 0);
    if (own) MatrixStack::RotateZ(20);
    Material(0.5f, 0.99f);
    tex->Bind();
    mesh->Draw();
    Grab();
    engine->EndFrame();
    // The shape fills a fair part of the frame, is shaded (light and dark
    // sides) and textured (many different colours).
    int covered = 0, minLuma = 255, maxLuma = 0;
    std::vector<int> colours;
    for (int y = 100; y < 500; y += 2)
      for (int x = 200; x < 600; x += 2) {
        Pixel p = At(x, y);
        if (Near(p, int(clear[0] * 255), int(clear[1] * 255), int(clear[2] * 255), 3)) continue;
        ++covered;
        minLuma = std::min(minLuma, Luma(p));
        maxLuma = std::max(maxLuma, Luma(p));
        colours.push_back((p.r / 16) << 8 | (p.g / 16) << 4 | (p.b / 16));
      }
    std::sort(colours.begin(), colours.end());
    const int distinct = int(std::unique(colours.begin(), colours.end()) - colours.begin());
    EXPECT_GT(covered, 200 * 200 / 15) << "too small in its frame";
    EXPECT_GT(maxLuma - minLuma, 60) << "flat, unshaded";
    EXPECT_GT(distinct, 25) << "one colour";
    sheet.PutHalved(m_shot, 200, 100, cell, cell, (i % cols) * cell, (i / cols) * cell);
  }
  sheet.Save("prefabs.png");
}

TEST_F(WorldDisplayTest, NumberedPicturesSheet) {
  // Floors, roads and skies, each at 128 x 128, drawn as the game's sprites.
  SheetImage sheet(8 * 128, 4 * 128);
  struct Row {
    const char* folder;
    const char* ext;
    int count;
    int y;
  } rows[] = {{"gfx\\arena", "jpg", 16, 0}, {"gfx\\road", "png", 8, 2}, {"gfx\\bg", "jpg", 4, 3}};
  std::vector<Texture*> textures;
  for (const Row& r : rows)
    for (int k = 1; k <= r.count; ++k) {
      char name[64];
      std::snprintf(name, sizeof name, "%s\\%02d.%s", r.folder, k, r.ext);
      textures.push_back(LoadTexture(name));
      EXPECT_EQ(textures.back() ? textures.back()->GetWidth() : 0, 512) << name;
    }
  ASSERT_EQ(boxes.Count(), 0u) << boxes.Boxes()[0].text;
  for (int page = 0; page * 12 < int(textures.size()); ++page) {
    Begin(0, 0, 0);
    engine->SetState(ES_LIGHT0, 0);
    engine->SetColor4f(1, 1, 1, 1);
    engine->BeginSprites(0);
    for (int i = 0; i < 12; ++i) {
      int t = page * 12 + i;
      if (t >= int(textures.size()) || !textures[t]) continue;
      textures[t]->Bind();
      engine->DrawSprite(float((i % 4) * 200), float((i / 4) * 200), 200, 200, 0, 0, 1, 1);
    }
    engine->FlushSprites(0);
    Grab();
    engine->EndFrame();
    for (int i = 0; i < 12; ++i) {
      int t = page * 12 + i;
      if (t >= int(textures.size())) continue;
      // Each picture shows, neither black nor one flat colour.
      int lo = 255, hi = 0;
      for (int y = 10; y < 190; y += 9)
        for (int x = 10; x < 190; x += 9) {
          int l = Luma(At((i % 4) * 200 + x, (i / 4) * 200 + y));
          lo = std::min(lo, l), hi = std::max(hi, l);
        }
      EXPECT_GT(hi, 40) << "picture " << t;
      EXPECT_GT(hi - lo, 20) << "picture " << t;
      // Halved into the sheet: floors in two rows, then roads, then skies.
      int sx = (i % 4) * 200, sy = (i / 4) * 200;
      sheet.PutHalved(m_shot, sx, sy, 100, 100, (t % 8) * 128 + 14, (t / 8) * 128 + 14);
    }
  }
  sheet.Save("pictures.png");
}

// A bent track around the creature, as the level generator makes them.
std::vector<Vec3> Track() {
  std::vector<Vec3> pts;
  for (int i = 0; i <= 60; ++i) {
    float t = i / 60.0f, a = -2.6f + 4.6f * t, r = 2.6f - 1.2f * t;
    pts.push_back(Vec3{r * std::cos(a), 0.012f, r * std::sin(a)});
  }
  return pts;
}

// The road as the arena builds it: 0.2 wide, its top at the point's height,
// the picture's upper half on the top and its lower half on the sides.
Mesh* BuildRoad(Engine* engine, const std::vector<Vec3>& pts) {
  Mesh* road = engine->CreateMesh();
  int c = 0;
  auto quad = [&](Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u, float v, float du, float dv) {
    Vec3 a{p1.x - p0.x, p1.y - p0.y, p1.z - p0.z}, b{p2.x - p0.x, p2.y - p0.y, p2.z - p0.z};
    Vec3 n{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    float l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (l > 1e-6f) n = Vec3{n.x / l, n.y / l, n.z / l};
    for (Vec3 p : {p0, p1, p2, p3}) road->AddVertex(p.x, p.y, p.z, n.x, n.y, n.z);
    road->AddFace(c, c + 1, c + 3, u, v + dv, u + du, v + dv, u + du, v);
    road->AddFace(c, c + 3, c + 2, u, v + dv, u + du, v, u, v);
    c += 4;
  };
  auto corners = [&](size_t k, Vec3* l0, Vec3* l1, Vec3* r0, Vec3* r1) {
    Vec3 d{pts[k + 1].x - pts[k - 1].x, 0, pts[k + 1].z - pts[k - 1].z};
    float len = std::sqrt(d.x * d.x + d.z * d.z);
    float nx = d.z / len, nz = -d.x / len;
    float x = pts[k].x, z = pts[k].z, h = pts[k].y;
    *l0 = Vec3{x + 0.1f * nx, 0, z + 0.1f * nz};
    *l1 = Vec3{x + 0.1f * nx, h, z + 0.1f * nz};
    *r0 = Vec3{x - 0.1f * nx, 0, z - 0.1f * nz};
    *r1 = Vec3{x - 0.1f * nx, h, z - 0.1f * nz};
  };
  for (size_t k = 1; k + 2 < pts.size(); ++k) {
    Vec3 a0, a1, b0, b1, c0, c1, d0, d1;
    corners(k, &a0, &a1, &b0, &b1);
    corners(k + 1, &c0, &c1, &d0, &d1);
    quad(c0, a0, c1, a1, 0, 0.5f, 1, 0.5f);
    quad(b1, d1, a1, c1, 0, 0, 1, 0.5f);
    quad(b0, d0, b1, d1, 0, 0.5f, 1, 0.5f);
  }
  road->BuildVertexBuffer();
  return road;
}

TEST_F(WorldDisplayTest, LevelSceneFromTheLevelCamera) {
  Mesh* sky = LoadMesh("gfx\\skybox\\skybox_sphere.mkf", 0.39999998f, 0);
  Mesh* floor = LoadMesh("gfx\\objects\\arena.mkf", 0.02f, 0);
  Mesh* start = LoadMesh("gfx\\start.mkf", 0.02f, 0);
  Mesh* endGate = LoadMesh("gfx\\endGate.mkf", 0.016f, 0);
  Mesh* hole = LoadMesh("gfx\\endGateFloor.mkf", 0.016f, 0);
  Mesh* leaves[4];
  for (int i = 0; i < 4; ++i) leaves[i] = LoadMesh("gfx\\gate" + std::to_string(i + 1) + ".mkf", 0.016f, 0);
  Texture* skyPic = LoadTexture("gfx\\bg\\01.jpg");
  Texture* floorPic = LoadTexture("gfx\\arena\\01.jpg");
  Texture* roadPic = LoadTexture("gfx\\road\\01.png");
  Texture* gatePic = LoadTexture("gfx\\start.jpg");
  const std::vector<Vec3> track = Track();
  Mesh* road = BuildRoad(engine.get(), track);
  struct Placed {
    int id;
    Vec3 pos;
    float rotY;
  } objects[] = {{8, {-2.4f, 0, 1.6f}, 0},  {7, {-2.9f, 0, 0.4f}, 20}, {1, {2.6f, 0, -1.9f}, 40},
                 {12, {0.2f, 0, 2.9f}, 0},  {15, {2.9f, 0, 1.0f}, 0},  {21, {-0.9f, 0, -2.9f}, 0},
                 {4, {3.2f, 0, -0.2f}, 30}, {20, {-1.2f, 0, 2.9f}, 15}, {11, {1.6f, 0, 3.0f}, 0}};
  std::vector<Mesh*> objMesh;
  std::vector<Texture*> objTex;
  for (const Placed& o : objects) {
    const catalogue::PrefabRow* row = nullptr;
    for (const auto& r : catalogue::kPrefabs)
      if (r.id == o.id) row = &r;
    ASSERT_NE(row, nullptr);
    objMesh.push_back(LoadMesh(std::string("gfx\\objects\\") + row->mesh, 0.02f, MESH_ALIGN_ON_FLOOR));
    objTex.push_back(LoadTexture(std::string("gfx\\objects\\") + row->picture));
  }
  ASSERT_EQ(boxes.Count(), 0u) << boxes.Boxes()[0].text;

  const Vec3 gate = track.back();
  const Vec3 startAt = track[1];
  const float heading = std::atan2(track[2].x - track[1].x, track[2].z - track[1].z) * 57.29578f;
  auto draw = [&](bool open) {
    LevelCamera(6.2f);
    Begin(0, 0, 0);
    engine->SetState(ES_LIGHT0, 0);
    skyPic->Bind();
    sky->Draw();
    engine->SetState(ES_LIGHT0, 1);
    floorPic->Bind();
    Material(0.4f, 1);
    floor->Draw();
    roadPic->Bind();
    Material(0.5f, 1);
    road->Draw();
    gatePic->Bind();
    start->DrawRotY(Vec3{startAt.x, 0, startAt.z}, Vec3{0, heading, 0});
    engine->SetState(ES_SPECULAR, 1);
    const float a[4] = {0.4f, 0.4f, 0.4f, 1}, d[4] = {0.6f, 0.6f, 0.99f, 1};
    engine->SetMaterialColors(a, d);
    endGate->DrawRotY(Vec3{gate.x, 0, gate.z}, Vec3{0, -15, 0});
    if (!open)
      for (int i = 0; i < 4; ++i) {
        float ang = (i * 90 + 45) * kPi / 180;
        Vec3 axis{std::cos(ang), 0, std::sin(ang)};
        leaves[i]->DrawAxisRotated(Vec3{gate.x + std::cos(ang) * 0.152f, 0.018f, gate.z + std::sin(ang) * 0.152f}, 0, axis,
                                   0);
      }
    engine->SetState(ES_SPECULAR, 0);
    engine->SetColor4f(0, 0, 0, 1);
    engine->SetState(ES_LIGHT0, 0);
    hole->DrawAt(Vec3{gate.x, 0, gate.z});
    engine->SetState(ES_LIGHT0, 1);
    Material(0.5f, 0.99f);
    for (size_t i = 0; i < objMesh.size(); ++i) {
      objTex[i]->Bind();
      objMesh[i]->DrawRotY(objects[i].pos, Vec3{0, objects[i].rotY, 0});
    }
    Grab();
    engine->EndFrame();
  };
  draw(true);
  // Open: the dark hole shows at the gate's middle.
  Pixel openMiddle = ScreenAt(Vec3{gate.x, 0.01f, gate.z});
  EXPECT_LT(Luma(openMiddle), 30) << openMiddle.r << " " << openMiddle.g << " " << openMiddle.b;
  draw(false);
  SaveShot();
  {
    SheetImage scene(800, 600);
    scene.Put(m_shot, 0, 0, 800, 600, 0, 0);
    scene.Save("level_scene.png");
  }
  // Closed: the leaves cover it, gold in the light.
  for (int i = 0; i < 4; ++i) {
    float ang = (i * 90 + 45) * kPi / 180;
    Pixel p = ScreenAt(Vec3{gate.x + std::cos(ang) * 0.12f, 0.024f, gate.z + std::sin(ang) * 0.12f});
    EXPECT_GT(Luma(p), 60) << "leaf " << i + 1;
    EXPECT_GT(p.r, p.b) << "leaf " << i + 1 << " not gold";
  }
  // The meadow floor is green where nothing stands on it.
  Pixel grass = ScreenAt(Vec3{0.8f, 0, -0.6f});
  EXPECT_GT(grass.g, grass.r);
  EXPECT_GT(grass.g, grass.b);
  // The road top takes the upper half of its picture (grey stone), not green.
  Vec3 mid = track[30];
  Pixel stone = ScreenAt(Vec3{mid.x, mid.y, mid.z});
  EXPECT_LT(std::abs(stone.g - stone.r), 30) << stone.r << " " << stone.g << " " << stone.b;

  // Other stages' looks: floor and road pairs side by side, to be looked at.
  const int looks[][2] = {{3, 3}, {9, 5}, {13, 4}, {8, 7}, {2, 8}, {16, 6}};
  SheetImage looksSheet(3 * 400, 2 * 300);
  for (int k = 0; k < 6; ++k) {
    char name[64];
    std::snprintf(name, sizeof name, "gfx\\arena\\%02d.jpg", looks[k][0]);
    floorPic = LoadTexture(name);
    std::snprintf(name, sizeof name, "gfx\\road\\%02d.png", looks[k][1]);
    roadPic = LoadTexture(name);
    ASSERT_TRUE(floorPic && roadPic);
    draw(false);
    looksSheet.PutHalved(m_shot, 0, 0, 400, 300, (k % 3) * 400, (k / 3) * 300);
  }
  looksSheet.Save("level_looks.png");
}

// The sky seen from the arena: looking out towards the horizon from the
// camera's height, the sphere's inside fills the view, blue above the
// horizon and lighter towards it.
TEST_F(WorldDisplayTest, SkySurroundsTheArenaSeenFromInside) {
  Mesh* sky = LoadMesh("gfx\\skybox\\skybox_sphere.mkf", 0.39999998f, 0);
  Texture* pic = LoadTexture("gfx\\bg\\01.jpg");
  ASSERT_EQ(boxes.Count(), 0u) << boxes.Boxes()[0].text;
  for (float yaw : {0.0f, 90.0f, 200.0f}) {
    SCOPED_TRACE(yaw);
    Begin(1, 0, 1);  // magenta shows wherever the sky is missing
    engine->SetState(ES_LIGHT0, 0);
    engine->SetFieldOfView(35);
    MatrixStack::MatrixMode(MM_MODELVIEW);
    MatrixStack::LoadIdentity();
    MatrixStack::RotateX(-10);  // looking a little up
    MatrixStack::RotateY(yaw);
    MatrixStack::Translate(0, -4, 0);
    pic->Bind();
    sky->Draw();
    Grab();
    engine->EndFrame();
    int missing = 0;
    for (int y = 0; y < 600; y += 10)
      for (int x = 0; x < 800; x += 10) missing += Near(At(x, y), 255, 0, 255, 10);
    EXPECT_EQ(missing, 0);
    const Pixel top = At(400, 5);
    EXPECT_GT(top.b, top.r) << "not a blue sky";
  }
  SaveShot();
}

// The gates up close: the start gate, and the end gate closed, half open and
// open, its leaves placed and tilted as a gate opening puts them.
TEST_F(WorldDisplayTest, GatesUpClose) {
  Mesh* start = LoadMesh("gfx\\start.mkf", 0.02f, 0);
  Mesh* endGate = LoadMesh("gfx\\endGate.mkf", 0.016f, 0);
  Mesh* hole = LoadMesh("gfx\\endGateFloor.mkf", 0.016f, 0);
  Mesh* leaves[4];
  for (int i = 0; i < 4; ++i) leaves[i] = LoadMesh("gfx\\gate" + std::to_string(i + 1) + ".mkf", 0.016f, 0);
  Texture* gatePic = LoadTexture("gfx\\start.jpg");
  ASSERT_EQ(boxes.Count(), 0u) << boxes.Boxes()[0].text;
  SheetImage sheet(800, 400);
  const float openings[] = {-1, 0, 0.5f, 1};  // -1: the start gate
  for (int k = 0; k < 4; ++k) {
    Begin(0.16f, 0.18f, 0.22f);
    engine->SetFieldOfView(35);
    MatrixStack::MatrixMode(MM_MODELVIEW);
    MatrixStack::LoadIdentity();
    MatrixStack::Translate(0, -0.05f, -1.6f);
    MatrixStack::RotateX(35);
    MatrixStack::RotateY(25);
    gatePic->Bind();
    Material(0.4f, 1);
    if (openings[k] < 0) {
      start->DrawRotY(Vec3{0, 0, 0}, Vec3{0, 0, 0});
    } else {
      engine->SetState(ES_SPECULAR, 1);
      const float a[4] = {0.4f, 0.4f, 0.4f, 1}, d[4] = {0.6f, 0.6f, 0.99f, 1};
      engine->SetMaterialColors(a, d);
      endGate->DrawRotY(Vec3{0, 0, 0}, Vec3{0, -15, 0});
      const float t = openings[k];
      if (t <= 0.95f)
        for (int i = 0; i < 4; ++i) {
          float ang = (i * 90 + 45) * kPi / 180, r = t * 0.02f * 4.9f + 0.152f;
          Vec3 pos{std::cos(ang) * r, 0.018f - std::min(t, 0.8f) * 0.02f * 7.1f, std::sin(ang) * r};
          float tilt = std::min(t, 0.23f) * 200 * ((i % 2) ? -1 : 1);
          leaves[i]->DrawAxisRotated(pos, 0, Vec3{std::cos(ang), 0, std::sin(ang)}, tilt);
        }
      engine->SetState(ES_SPECULAR, 0);
      engine->SetColor4f(0, 0, 0, 1);
      engine->SetState(ES_LIGHT0, 0);
      hole->DrawAt(Vec3{0, 0, 0});
      engine->SetState(ES_LIGHT0, 1);
    }
    Grab();
    engine->EndFrame();
    int drawn = 0;
    for (int y = 100; y < 500; y += 4)
      for (int x = 200; x < 600; x += 4) drawn += !Near(At(x, y), 40, 46, 56, 3);
    EXPECT_GT(drawn, 100 * 100 / 10) << "gate " << k;
    sheet.PutHalved(m_shot, 200, 0, 200, 300, k * 200, 50);
  }
  sheet.Save("gates.png");
}

// The level load renders the road from straight above into a 512 x 512
// picture that darkens the floor picture: a dark mark drawn at a floor point
// must land in the texel the floor model maps to that point.
TEST_F(WorldDisplayTest, TopDownRoadPictureLandsWhereTheFloorMapsIt) {
  Texture* target = engine->CreateRenderTarget(512, 512);
  if (!engine->m_bRenderTargets) GTEST_SKIP() << "no render targets";
  engine->SetRenderTarget(target);
  ASSERT_TRUE(engine->m_bRenderTargets);
  engine->SetPerspective(0, 0, 512, 512);
  engine->BeginFrame();
  engine->ClearToColor(1, 1, 1);
  engine->SetFieldOfView(3.5f);
  const float eye[3] = {0, 98, 0}, at[3] = {0, 0, 0}, up[3] = {1, 0, 0};
  engine->m_pCamera->SetLookAt(eye, at, up);
  // A dark square at (1.5, -2) on the floor.
  engine->SetState(ES_TEXTURE, 0);
  engine->SetState(ES_LIGHT0, 0);
  engine->SetRenderMode(ES_CULL_NONE);
  engine->SetQuadColor(0, 0, 0, 1);
  engine->SetColor4f(0, 0, 0, 1);
  const float x = 1.5f, z = -2.0f, s = 0.08f;
  engine->DrawQuad(Vec3{x - s, 0, z - s}, Vec3{x - s, 0, z + s}, Vec3{x + s, 0, z - s}, Vec3{x + s, 0, z + s});
  engine->SetRenderMode(ES_CULL_CW);
  engine->EndScene();
  engine->SetRenderTarget(nullptr);
  engine->SetPerspective(0, 0, 800, 600);
  Texture* copy = engine->CreateTextureFromPart(target, 0, 0, 512, 512, 0);
  ASSERT_NE(copy, nullptr);
  IDirect3DTexture8* dev = static_cast<D3DTexture*>(copy)->DeviceTexture();
  ASSERT_NE(dev, nullptr);
  D3DLOCKED_RECT locked;
  ASSERT_TRUE(SUCCEEDED(dev->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)));
  ASSERT_GE(locked.Pitch, 512 * 4);
  auto dark = [&](int tx, int ty) {
    const uint8_t* p = static_cast<const uint8_t*>(locked.pBits) + ty * locked.Pitch + tx * 4;
    return p[0] < 100 && p[1] < 100 && p[2] < 100;
  };
  // Where the floor model puts that point in its picture.
  Mesh* floor = LoadMesh("gfx\\objects\\arena.mkf", 0.02f, 0);
  ASSERT_NE(floor, nullptr);
  const double tile = 2 * 98 * std::tan(1.75 * kPi / 180);
  const int tx = int((0.5 + z / tile) * 512), ty = int((0.5 - x / tile) * 512);
  EXPECT_TRUE(dark(tx, ty)) << "texel " << tx << ", " << ty;
  // And nowhere else far from it.
  int elsewhere = 0, found = 0;
  for (int j = 0; j < 512; j += 4)
    for (int i = 0; i < 512; i += 4)
      if (dark(i, j)) {
        ++found;
        if (std::abs(i - tx) > 12 || std::abs(j - ty) > 12) ++elsewhere;
      }
  dev->UnlockRect(0);
  EXPECT_GT(found, 0);
  EXPECT_EQ(elsewhere, 0);
}

}  // namespace
