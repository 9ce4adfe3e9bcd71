/*
 * Plays the start-up pages as a small state machine. Load picks the pages, loads their pictures
 * and draws the first one in a frame of its own; after that Play is called once a frame with the
 * elapsed time and moves m_phase from 0 to 5. Phases 0 to 2 show the publisher page and fade to
 * the developer page, 3 and 4 hold and fade that one, and 5 fades out the white. m_noPublisher
 * decides where the sequence starts and whether the first picture is loaded, drawn and released.
 */
#include "frontend/Splash.h"

#include <cstdio>

#include "engine/framework/Array.h"
#include "engine/framework/FileUtil.h"
#include "engine/framework/GameAppBase.h"
#include "engine/framework/Log.h"
#include "engine/framework/PerfClock.h"
#include "engine/render/Engine.h"
#include "engine/text/Fonts.h"
#include "engine/text/TextDraw.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

Splash g_splash;

const char kDeveloperSplashPicture[] = "_title\\harnskelSplashWhite.jpg";

namespace {

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

}  // namespace

// Everything zero but the fade, as in static storage before the load.
Splash::Splash()
    : m_phase(0),
      m_time(0.0f),
      m_startTime(0.0f),
      m_firstFrame(0),
      m_active(0),
      m_picturesLoaded(0),
      m_fade(1.0f),
      m_noPublisher(0) {}

// The line is checked before it is joined to the folder, and the file must exist. Every refusal is
// an empty string, which Load takes as "no publisher page".
String Splash::PublisherPicturePath(const char* line) {
  if (!line || !*line || !IsSafeDataPath(line)) return String();
  String path("_Title\\");
  path += line;
  if (!FileExists(path)) return String();
  return path;
}

void Splash::Load() {
  Array<String> folders;
  ListSubfolders("_Title", "*", folders);
  String publisher;
  m_noPublisher = 1;
  if (folders.GetSize() > 0) {
    g_log.Printf("%s\n", folders[0].c_str());
    // Only provisional: it goes back to 1 below when splash.txt cannot be opened or yields no
    // usable picture path.
    m_noPublisher = 0;
    String file = folders[0];
    file += "\\splash.txt";
    FILE* f = OpenFile(file, "rt");
    if (f) {
      String line;
      line.ReadLine(f);
      std::fclose(f);
      // A carriage return left at the end of the line would become part of the file name, and the
      // picture would not be found.
      if (!line.IsEmpty() && line.c_str()[line.GetLength() - 1] == '\r') line.DropLast(1);
      publisher = PublisherPicturePath(line);
      if (publisher.IsEmpty()) g_log.Printf("splash.txt: '%s' is no picture of _Title - no publisher page\n", line.c_str());
    }
    if (publisher.IsEmpty()) m_noPublisher = 1;
  }

  m_fade = 1.0f;
  m_captions[0] = "Presented by";
  m_captions[1] = "Developed by";
  m_picturesLoaded = 1;
  if (!m_noPublisher) m_pictures[0].Load(publisher);
  m_pictures[1].Load(kDeveloperSplashPicture);
  m_firstFrame = 1;
  m_active = 1;

  if (Engine* e = g_pEngine) {
    if (e->BeginFrame() == 1) {
      e->BeginSprites(0);
      if (m_noPublisher)
        DrawPage(m_pictures[1], m_captions[1], 1.0f, 1.0f);
      else
        DrawPage(m_pictures[0], m_captions[0], 1.0f, 1.0f);
      e->FlushSprites(0);
      e->EndFrame();
    }
  }
  // Phase 3 is the developer page at full strength, so without a publisher the first three phases
  // are skipped.
  m_phase = m_noPublisher ? 3 : 0;
  m_startTime = static_cast<float>(PerfClock::SecondsSinceInit());
  m_time = 0.0f;
}

// The two alphas are separate so that a picture can fade while the white behind it stays. The
// white is an untextured quad over the whole 800 x 600 screen, hence the texture state going off
// and on again. A picture 400 wide starts at x = 400 - 200 = 200.
void Splash::DrawPage(TiledPicture& picture, const char* caption, float pictureAlpha, float backgroundAlpha) {
  Engine* e = g_pEngine;
  if (!e) return;
  e->SetSpriteDepth(0.0f);
  e->SetState(ES_TEXTURE, 1);
  e->SetState(ES_LIGHT0, 0);
  e->SetRenderMode(ES_ALPHA_BLEND);
  e->SetState(ES_TEXTURE, 0);
  e->SetColor4f(1.0f, 1.0f, 1.0f, backgroundAlpha);
  e->DrawSprite(0.0f, 0.0f, 800.0f, 600.0f, 0.0f, 0.0f, 1.0f, 1.0f);
  e->SetState(ES_TEXTURE, 1);
  e->SetColor4f(1.0f, 1.0f, 1.0f, pictureAlpha);
  picture.Draw(400.0f - static_cast<float>(picture.m_nWidth / 2), 300.0f - static_cast<float>(picture.m_nHeight / 2));
  if (caption && *caption) {
    if (Font* font = FontOrDefault(3)) {
      font->Select();
      e->SetColor4f(1.0f, 1.0f, 1.0f, pictureAlpha);
      DrawPlainString(400.0f - static_cast<float>(CurrentTextWidth(caption) / 2), 100.0f, caption);
    }
  }
  e->SetColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

void Splash::ReleasePictures() {
  if (!m_picturesLoaded) return;
  if (!m_noPublisher) m_pictures[0].Release();
  m_pictures[1].Release();
  m_picturesLoaded = 0;
}

int Splash::Play(float dt) {
  // The frame that ends the sequence still returns 1; the pictures are released and 0 is returned
  // on the call after it.
  if (!m_active) {
    ReleasePictures();
    return 0;
  }
  if (m_firstFrame) {
    // The loading time counts towards the first page.
    m_time = static_cast<float>(PerfClock::SecondsSinceInit()) - m_startTime;
    m_firstFrame = 0;
  }
  m_time += dt;
  // From phase 1 on the clock runs at double speed: the 2.0 of a fade passes in one second and the
  // 5.0 of phase 3 in two and a half.
  if (m_phase >= 1) m_time += dt;

  auto next = [this](int phase) {
    m_phase = phase;
    m_time = 0.0f;
    return 1;
  };
  switch (m_phase) {
    case 0:
      DrawPage(m_pictures[0], m_captions[0], 1.0f, 1.0f);
      if (m_time > 3.0f) return next(1);
      break;
    case 1:
      m_fade = Clamp01(m_time / 2.0f);
      DrawPage(m_pictures[0], m_captions[0], 1.0f - m_fade, 1.0f);
      if (m_time >= 2.0f) return next(2);
      break;
    case 2:
      m_fade = Clamp01(m_time / 2.0f);
      DrawPage(m_pictures[1], m_captions[1], m_fade, 1.0f);
      if (m_time >= 2.0f) return next(3);
      break;
    case 3:
      DrawPage(m_pictures[1], m_captions[1], 1.0f, 1.0f);
      if (m_time > 5.0f) return next(4);
      break;
    case 4:
      m_fade = Clamp01(m_time);
      DrawPage(m_pictures[1], m_captions[1], 1.0f - m_fade, 1.0f);
      if (m_time >= 1.0f) return next(5);
      break;
    default:
      // The picture is already gone here; only the white fades, uncovering what was drawn before
      // it.
      m_fade = Clamp01(m_time / 2.0f);
      DrawPage(m_pictures[1], m_captions[1], 0.0f, 1.0f - m_fade);
      if (m_time >= 2.0f) {
        m_active = 0;
        SetCursorVisible(true);
      }
      break;
  }
  return 1;
}

// In a running sequence, a time of 10 is past the 2.0 limit of phase 5, so the next Play draws the
// white at alpha 0 and ends.
void Splash::Skip() {
  if (!m_active) return;
  m_phase = 5;
  m_time = 10.0f;
}

void Splash::Stop() {
  if (!m_active) return;
  SetCursorVisible(true);
  m_active = 0;
  ReleasePictures();
}
