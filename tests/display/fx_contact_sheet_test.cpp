// Every effect of the game's effect script, mid-flight, drawn through the real
// engine into one picture: each effect is run the way the game runs it (once,
// or again and again while its cursor moves), stepped, drawn with the game's
// additive particle pass over a dark backdrop, and a part of the frame around
// the effect is shrunk into one cell of a grid. The sheet is written to
// <build>/display-shots/FxContactSheet.png (cell names beside it in
// FxContactSheet.txt); each cell must show particles, and effects that carry a
// colour must show it.
#include "render_fixture.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/fx/EffectScript.h"
#include "engine/fx/Emitter2D.h"
#include "engine/fx/Emitter3D.h"
#include "engine/fx/RandFloat.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

namespace {

const int kCellW = 200, kCellH = 150, kColumns = 4;
const float kBackdrop[3] = {0.05f, 0.05f, 0.1f};

// The colour an effect must show on average over its lit pixels.
enum Tint { ANY, RED, FIRE, GOLD, ICE, GREEN, VIOLET, BLUE };

struct Shot {
  const char* name;
  bool screen;          // a "_2d" effect: cursor in pixels
  bool withColour;      // called with three numbers
  float colour[3];
  float interval;       // seconds between calls; 0: called once
  int burst;            // calls per firing, the cursor stepping by burstStep in x
  float burstStep;
  float duration;       // seconds run before the picture
  float start[3];       // cursor at the first call
  float velocity[3];    // cursor movement per second
  float distance;       // 3D: eye distance from the start point
  int zoom;             // the cell shows (zoom x cell) pixels of the frame
  Tint tint;
};

// Where and how the game starts each effect (heights as the game puts them).
const Shot kShots[] = {
    {"EF_BallExplosion", false, true, {1.0f, 0.15f, 0.1f}, 0, 1, 0, 0.15f, {0, 0.14f, 0}, {0, 0, 0}, 3, 2, RED},
    {"EF_BallExplosion", false, true, {0.2f, 0.9f, 0.2f}, 0, 1, 0, 0.15f, {0, 0.14f, 0}, {0, 0, 0}, 3, 2, GREEN},
    {"EF_BallExplosion", false, true, {0.2f, 0.4f, 1.0f}, 0, 1, 0, 0.15f, {0, 0.14f, 0}, {0, 0, 0}, 3, 2, BLUE},
    {"EF_BallExplosionFireball", false, false, {}, 0, 1, 0, 0.2f, {0, 0.14f, 0}, {0, 0, 0}, 3, 2, FIRE},
    {"EF_BallExplosionIce", false, false, {}, 0, 1, 0, 0.2f, {0, 0.14f, 0}, {0, 0, 0}, 3, 2, ICE},
    {"EF_BonusGem", false, false, {}, 0.05f, 1, 0, 1.0f, {0, 0.12f, 0}, {0, 0, 0}, 2, 1, GOLD},
    {"EF_LevelComplete", false, false, {}, 0.08f, 1, 0, 0.6f, {-0.9f, 0.1f, 0}, {3, 0, 0}, 4, 2, ANY},
    {"EF_IceRun", false, false, {}, 0.02f, 1, 0, 0.5f, {-0.7f, 0.124f, 0}, {3, 0, 0}, 3, 2, ICE},
    {"EF_FireballRun", false, false, {}, 0.05f, 1, 0, 1.0f, {0, 0.124f, 0}, {0, 0, 0}, 2, 1, FIRE},
    {"EF_FireballFly", false, false, {}, 0.02f, 1, 0, 0.5f, {-0.7f, 0.124f, 0}, {3, 0, 0}, 3, 2, FIRE},
    {"EF_RockFly", false, false, {}, 0.02f, 1, 0, 0.5f, {-0.7f, 0.124f, 0}, {3, 0, 0}, 3, 2, ANY},
    {"EF_FireballFlash", false, false, {}, 0, 1, 0, 0.2f, {0, 0.124f, 0}, {0, 0, 0}, 6, 2, FIRE},
    {"EF_Snow", false, false, {}, 0.1f, 1, 0, 6.0f, {0, 2.8f, 0}, {0, 0, 0}, 8, 4, ANY},
    {"EF_Warning", false, false, {}, 0.02f, 1, 0, 0.4f, {-1.2f, 0.14f, 0}, {6, 0, 0}, 4, 2, RED},
    {"EF_FillbarFlash_2d", true, false, {}, 0, 9, 20, 0.2f, {320, 10, 0}, {0, 0, 0}, 0, 2, GOLD},
    {"EF_Fireworks_2d", true, false, {}, 0, 1, 0, 0.5f, {400, 300, 0}, {0, 0, 0}, 0, 2, ANY},
    {"EF_MapPathFlash_2d", true, false, {}, 0.03f, 1, 0, 0.6f, {250, 260, 0}, {250, 60, 0}, 0, 2, GOLD},
    {"EF_SelectedStageFlash_2d", true, false, {}, 0, 1, 0, 0.4f, {400, 300, 0}, {0, 0, 0}, 0, 1, GOLD},
    {"EF_TowerRising_2d", true, false, {}, 0.1f, 1, 0, 1.5f, {400, 300, 0}, {0, 0, 0}, 0, 2, ANY},
    {"EF_ShopSmoke_2d", true, false, {}, 1.0f, 5, 50, 2.5f, {300, 590, 0}, {0, 0, 0}, 0, 2, VIOLET},
    {"EF_LevelDotFlash_2d", true, false, {}, 0.3f, 1, 0, 0.75f, {340, 300, 0}, {200, 0, 0}, 0, 2, GOLD},
    {"EF_ShopButtonShine_2d", true, false, {}, 0.1f, 5, 20, 0.5f, {270, 451, 0}, {0, 0, 0}, 0, 1, GOLD},
};
const int kShotCount = sizeof(kShots) / sizeof(kShots[0]);

bool HasTint(Tint t, float r, float g, float b) {
  switch (t) {
    case ANY: return true;
    case RED: return r > 1.6f * g && r > 1.6f * b;
    case FIRE: return r > 1.15f * g && g > 1.15f * b;
    case GOLD: return r > 1.1f * b && g > 1.05f * b && r >= 0.9f * g;
    case ICE: return b > 1.05f * r && b >= g;
    case GREEN: return g > 1.4f * r && g > 1.4f * b;
    case VIOLET: return b > 1.2f * g && r > g;
    case BLUE: return b > 1.4f * r && b > g;
  }
  return false;
}

const char* TintName(Tint t) {
  const char* names[] = {"any", "red", "fire", "gold", "ice", "green", "violet", "blue"};
  return names[t];
}

class FxContactSheetTest : public RenderDisplayTest {
 protected:
  void SetUp() override {
    RenderDisplayTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The game's own folder names, seen from the test's folder.
    ASSERT_EQ(symlink((std::string(QV_GAME_DIR) + "/effects").c_str(), m_dir.Join("effects").c_str()), 0);
    // Set up as the game's start-up does.
    m_texture = engine->LoadTexture("effects\\particles.png", 5, 0);
    ASSERT_NE(m_texture, nullptr);
    ASSERT_GT(m_texture->GetWidth(), 0) << "effects/particles.png did not load";
    engine->m_pEmitter3d->Init(4000, m_texture);
    engine->m_pEmitter3d->m_floor = 0.0f;
    engine->m_pEmitter3d->SetBox(Vec3{0.24f, 0.16f, 0.24f});
    engine->m_pEmitter2d->Init(4000, m_texture);
    ASSERT_EQ(RunScriptFile("effects\\effects.lua"), 0);
    SetRandFloatState(0x12345678u);
    srand(1);
  }

  void Call(const Shot& s) {
    for (int i = 0; i < s.burst; ++i) {
      if (s.withColour)
        CallScript3(s.name, s.colour[0], s.colour[1], s.colour[2]);
      else
        CallScript(s.name);
      if (s.screen)
        engine->m_efCursor2d[0] += s.burstStep;
      else
        engine->m_efCursor.x += s.burstStep;
    }
  }

  void PlaceCursor(const Shot& s, float t) {
    if (s.screen) {
      engine->m_efCursor2d[0] = s.start[0] + s.velocity[0] * t;
      engine->m_efCursor2d[1] = s.start[1] + s.velocity[1] * t;
    } else {
      engine->m_efCursor.Set(s.start[0] + s.velocity[0] * t, s.start[1] + s.velocity[1] * t,
                             s.start[2] + s.velocity[2] * t);
    }
  }

  // Runs the effect frame by frame as the game would, then draws it.
  void Run(const Shot& s) {
    engine->m_pEmitter3d->KillAll();
    engine->m_pEmitter2d->KillAll();
    const float dt = 1.0f / 60.0f;
    float next = 0.0f;
    for (float t = 0.0f; t < s.duration; t += dt) {
      if (t >= next - 1e-4f) {
        PlaceCursor(s, t);
        Call(s);
        next = s.interval > 0 ? next + s.interval : 1e9f;
      }
      engine->UpdateEmitters3D(dt);
      engine->UpdateEmitters2D(dt);
    }
    if (!s.screen) {
      // Looking down at the effect from the front, a little higher than level.
      const float at[3] = {s.start[0] + s.velocity[0] * s.duration * 0.5f, s.start[1], s.start[2]};
      const float eye[3] = {at[0], at[1] + 0.57f * s.distance, at[2] - 0.82f * s.distance};
      const float up[3] = {0, 1, 0};
      engine->m_pCamera->SetLookAt(eye, at, up);
    }
    ASSERT_EQ(engine->BeginFrame(), 1);
    engine->ClearToColor(kBackdrop[0], kBackdrop[1], kBackdrop[2]);
    // The game's particle pass.
    engine->SetState(ES_LIGHT0, 0);
    engine->SetState(ES_TEXTURE, 1);
    engine->SetRenderMode(ES_ADDITIVE);
    engine->RenderEmitters3D();
    engine->SetRenderMode(ES_ADDITIVE);
    engine->RenderEmitters2D();
    Grab();
    engine->EndFrame();
    // QV_SAVE_SHOTS=1 keeps every whole frame as well, for a closer look.
    if (std::getenv("QV_SAVE_SHOTS")) SaveShot((std::string(".") + std::to_string(m_frames++) + "." + s.name).c_str());
  }

  // The part of the frame around the effect, shrunk into cell `index`.
  void CopyIntoCell(const Shot& s, int index) {
    int w = kCellW * s.zoom, h = kCellH * s.zoom;
    float cx = 400, cy = 300;
    if (s.screen) {
      cx = s.start[0] + s.velocity[0] * s.duration * 0.5f + (s.burst - 1) * s.burstStep * 0.5f;
      cy = s.start[1] + s.velocity[1] * s.duration * 0.5f;
    }
    int left = std::max(0, std::min(800 - w, int(cx) - w / 2));
    int top = std::max(0, std::min(600 - h, int(cy) - h / 2));
    int cellX = (index % kColumns) * kCellW, cellY = (index / kColumns) * kCellH;
    for (int y = 0; y < kCellH; ++y) {
      for (int x = 0; x < kCellW; ++x) {
        int sum[3] = {0, 0, 0};
        for (int dy = 0; dy < s.zoom; ++dy)
          for (int dx = 0; dx < s.zoom; ++dx) {
            Pixel p = At(left + x * s.zoom + dx, top + y * s.zoom + dy);
            sum[0] += p.r;
            sum[1] += p.g;
            sum[2] += p.b;
          }
        uint8_t* out = &m_sheet[(size_t(cellY + y) * SheetWidth() + cellX + x) * 4];
        for (int c = 0; c < 3; ++c) out[c] = uint8_t(sum[c] / (s.zoom * s.zoom));
        out[3] = 255;
        // A faint line between cells, too faint to count as light.
        if (x == kCellW - 1 || y == kCellH - 1)
          for (int c = 0; c < 3; ++c) out[c] = uint8_t(kBackdrop[c] * 255 + 12);
      }
    }
  }

  struct CellLook {
    int lit = 0;  // pixels clearly above the backdrop
    float r = 0, g = 0, b = 0;  // their mean light over the backdrop
  };
  CellLook Look(int index) {
    CellLook look;
    int cellX = (index % kColumns) * kCellW, cellY = (index / kColumns) * kCellH;
    int bg[3];
    for (int c = 0; c < 3; ++c) bg[c] = int(kBackdrop[c] * 255);
    double sum[3] = {0, 0, 0};
    for (int y = 0; y < kCellH; ++y)
      for (int x = 0; x < kCellW; ++x) {
        const uint8_t* p = &m_sheet[(size_t(cellY + y) * SheetWidth() + cellX + x) * 4];
        int d[3] = {p[0] - bg[0], p[1] - bg[1], p[2] - bg[2]};
        if (std::max(d[0], std::max(d[1], d[2])) < 24) continue;
        ++look.lit;
        for (int c = 0; c < 3; ++c) sum[c] += std::max(0, d[c]);
      }
    if (look.lit) {
      look.r = float(sum[0] / look.lit);
      look.g = float(sum[1] / look.lit);
      look.b = float(sum[2] / look.lit);
    }
    return look;
  }

  static int SheetWidth() { return kCellW * kColumns; }
  static int SheetHeight() { return kCellH * ((kShotCount + kColumns - 1) / kColumns); }

  void SaveSheet() {
    std::string dir = std::string(QV_BINARY_DIR) + "/display-shots";
    mkdir(dir.c_str(), 0755);
    std::string path = dir + "/FxContactSheet.png";
    ilInit();
    ILuint image = ilGenImage();
    ilBindImage(image);
    int w = SheetWidth(), h = SheetHeight();
    // DevIL stores the rows the other way up.
    std::vector<uint8_t> rows(m_sheet.size());
    for (int y = 0; y < h; ++y)
      std::copy_n(&m_sheet[size_t(h - 1 - y) * w * 4], w * 4, &rows[size_t(y) * w * 4]);
    ilTexImage(w, h, 1, 4, IL_RGBA, IL_UNSIGNED_BYTE, rows.data());
    ilEnable(IL_FILE_OVERWRITE);
    ilSaveImage(path.c_str());
    ilDeleteImage(image);
    std::ofstream names(dir + "/FxContactSheet.txt");
    for (int i = 0; i < kShotCount; ++i)
      names << "row " << i / kColumns << " column " << i % kColumns << ": " << kShots[i].name << "\n";
    std::printf("saved %s\n", path.c_str());
  }

  Texture* m_texture = nullptr;
  std::vector<uint8_t> m_sheet;
  int m_frames = 0;
};

TEST_F(FxContactSheetTest, EveryEffectShowsItsParticlesInItsColour) {
  m_sheet.assign(size_t(SheetWidth()) * SheetHeight() * 4, 255);
  for (size_t i = 0; i < m_sheet.size(); i += 4)
    for (int c = 0; c < 3; ++c) m_sheet[i + c] = uint8_t(kBackdrop[c] * 255);
  for (int i = 0; i < kShotCount; ++i) {
    const Shot& s = kShots[i];
    Run(s);
    if (HasFatalFailure()) return;
    CopyIntoCell(s, i);
  }
  m_shot.clear();  // the sheet is the picture of this test
  SaveSheet();
  for (int i = 0; i < kShotCount; ++i) {
    const Shot& s = kShots[i];
    CellLook look = Look(i);
    std::printf("%-26s lit %5d  mean (%5.1f %5.1f %5.1f)\n", s.name, look.lit, look.r, look.g, look.b);
    EXPECT_GE(look.lit, 150) << s.name << " shows too few particles";
    EXPECT_TRUE(HasTint(s.tint, look.r, look.g, look.b))
        << s.name << " is not " << TintName(s.tint) << ": mean (" << look.r << ", " << look.g << ", " << look.b
        << ")";
  }
}

}  // namespace
