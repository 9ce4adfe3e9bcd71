// A headless world for UI tests: its own folder as the current folder, a
// recording engine, recorded glyphs and message boxes, and seven fonts made in
// memory whose glyphs are all 10 x 20 pixels (font 5: 20 x 20).
#pragma once

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "support/MessageCapture.h"
#include "support/RecordingEngine.h"
#include "support/RecordingSprites.h"
#include "support/TempDir.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/TextDraw.h"
#include "engine/ui/UiManager.h"
#include "tools/picgen/lib/PictureFiles.h"

inline FontGlyphTable UniformGlyphs(int w, int h) {
  FontGlyphTable t;
  t.Clear();
  t.first = 32;
  t.count = 96;
  for (int i = 0; i < t.count; ++i) {
    t.x[i] = static_cast<uint16_t>(i * w);
    t.y[i] = 0;
    t.w[i] = static_cast<uint8_t>(w);
    t.h[i] = static_cast<uint8_t>(h);
  }
  return t;
}

class UiTest : public ::testing::Test {
 protected:
  UiTest() : m_sprites(m_engine) {
    m_dir.MakeDir("ui");
    m_dir.MakeDir("_save");
    for (int i = 0; i < 7; ++i) {
      m_fonts[i].reset(new BitmapFont);
      m_fonts[i]->SetGlyphs(UniformGlyphs(i == 5 ? 20 : 10, 20), 1024, 32);
      g_fonts[i] = m_fonts[i].get();
    }
  }
  ~UiTest() override {
    g_uiManager.Clear();
    g_uiManager.ReleaseButtonImages();
    g_uiManager.m_enterControl = "";
    g_uiManager.m_escapeControl = "";
    g_uiManager.m_textR = g_uiManager.m_textG = g_uiManager.m_textB = 1.0f;
    for (Font*& f : g_fonts) f = nullptr;
    SetCurrentFont(nullptr);
  }

  // A plain picture file of w x h pixels ("ui/b.png").
  void Picture(const std::string& path, int w, int h) {
    picgen::Picture pic(w, h, picgen::MakeRgba(90, 60, 30));
    ASSERT_TRUE(picgen::WritePng(pic, m_dir.Join(path)));
  }
  // A screen file "ui/<name>" holding `body` after a BEGIN line.
  std::string Screen(const std::string& name, const std::string& body) {
    m_dir.WriteFile("ui/" + name, "BEGIN\n" + body);
    return "ui\\" + name;
  }
  // The four built-in button slots: 120 x 40 (slot 3: 180 x 40).
  void ButtonSlots() {
    for (int s = 0; s < 4; ++s) {
      Picture("ui/button" + std::to_string(s) + ".png", s == 3 ? 180 : 120, 40);
      Picture("ui/button" + std::to_string(s) + "_h.png", s == 3 ? 180 : 120, 40);
    }
    g_uiManager.LoadButtonImages();
  }
  UiElement* W(const char* name) { return g_uiManager.Find(name); }
  template <class T>
  T* As(const char* name) {
    return dynamic_cast<T*>(g_uiManager.Find(name));
  }
  bool AllFinite(const EngineCall& c) {
    for (float v : c.args)
      if (!std::isfinite(v)) return false;
    return true;
  }

  TempDir m_dir;
  MessageCapture m_boxes;
  RecordingEngine m_engine;
  RecordingSprites m_sprites;
  std::unique_ptr<BitmapFont> m_fonts[7];
};
