// A real window for the menu screens: one menu frame drawn as the game draws
// it, and a count of the captions' orange inside a widget.
#pragma once

#include "render_fixture.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiManager.h"

class MenuDisplayTest : public RenderDisplayTest {
 protected:
  // One menu frame on the dark backdrop: the screen, then its dialog.
  void DrawMenuFrame() {
    ASSERT_EQ(engine->BeginFrame(), 1);
    engine->ClearToColor(0.05f, 0.05f, 0.1f);
    engine->SetState(ES_OVERLAY, 1);
    engine->SetState(ES_BLEND, 1);
    engine->SetRenderMode(ES_ALPHA_BLEND);
    engine->BeginSprites(0);
    engine->SetSpriteDepth(0.2f);
    g_uiManager.DrawScreen();
    engine->SetSpriteDepth(0.0f);
    g_uiManager.DrawDialog();
    engine->FlushSprites(0);
    Grab();
    engine->EndFrame();
  }
  // Pixels in the widget's rectangle that look like the captions' orange.
  int OrangePixels(const UiElement* e) {
    if (!e) return 0;
    int n = 0;
    for (int y = e->m_top; y < e->m_bottom; ++y)
      for (int x = e->m_left; x < e->m_right; ++x) {
        Pixel p = At(x, y);
        if (p.r > 170 && p.g > 90 && p.g < p.r - 40 && p.b < p.g - 30) ++n;
      }
    return n;
  }
};
