// Bitmap fonts: made by LoadFont, kept in the engine's font list until
// shut-down. Their glyph pictures are textures of the engine's own list, so
// they are given back with the other textures before the device goes.
#include "engine/text/BitmapFont.h"
#include "engine/render/DX8Engine.h"
#include "engine/render/DX8State.h"

Font* DX8Engine::LoadFont(const char* path) {
  BitmapFont* font = new BitmapFont;
  font->Load(path);
  g_dx8.fonts.Add(font);
  if (!m_pDefaultFont) m_pDefaultFont = font;
  return font;
}

void ReleaseListedFonts() {
  for (int i = 0; i < g_dx8.fonts.GetSize(); ++i) g_dx8.fonts[i]->Reserved2();
}

void DestroyListedFonts() {
  for (int i = 0; i < g_dx8.fonts.GetSize(); ++i) delete static_cast<BitmapFont*>(g_dx8.fonts[i]);
  g_dx8.fonts.SetSize(0);
  for (Font*& f : g_fonts) f = nullptr;
  if (g_pEngine) g_pEngine->m_pDefaultFont = nullptr;
}
