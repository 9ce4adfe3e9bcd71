// Bitmap fonts. Placeholders until the font module lands: no font is made.
#include "engine/render/DX8Engine.h"
#include "engine/render/DX8State.h"

Font* DX8Engine::LoadFont(const char*) { return nullptr; }
void ReleaseListedFonts() {}
void DestroyListedFonts() { g_dx8.fonts.SetSize(0); }
