/*
 * Reads a name and a spacing per font from the list, loads each picture and stores it in the
 * g_fonts slot of its position. A bad entry stops the reading, while a refused path skips only its
 * own slot. The session's font is set from slot 0 at the end, even when the list could not be
 * opened.
 */
#include "game/app/GameFonts.h"

#include <cstdio>

#include "engine/framework/FileUtil.h"
#include "engine/framework/Log.h"
#include "engine/text/BitmapFont.h"
#include "engine/render/Engine.h"
#include "engine/text/FontTable.h"
#include "game/session/GameSession.h"
#include "platform/Paths.h"

void LoadGameFonts(Engine* engine, String* names) {
  FILE* list = OpenFileChecked("fonts\\fonts.txt", "rt");
  if (list) {
    for (int i = 0; i < kGameFontCount; ++i) {
      char name[256];
      int spacing = 0;
      if (!ReadWord(list, name, sizeof name) || std::fscanf(list, "%d", &spacing) != 1) break;
      // Stored before the path check, so a refused font still shows up in names.
      if (names) names[i] = name;
      String path = String("Fonts\\") + name;
      if (!IsSafeDataPath(path)) {
        g_log.Printf("font list: '%s' is outside the game folder, not loaded\n", name);
        continue;
      }
      // Text widths add the spacing once a letter; a wild one would overflow.
      if (spacing < -kMaxFontSpacing || spacing > kMaxFontSpacing) {
        g_log.Printf("font list: spacing %d of '%s' is out of range, %d used\n", spacing, name,
                     spacing < 0 ? -kMaxFontSpacing : kMaxFontSpacing);
        spacing = spacing < 0 ? -kMaxFontSpacing : kMaxFontSpacing;
      }
      Font* font = engine->LoadFont(path);
      // The cast is unchecked, so LoadFont has to return a BitmapFont here.
      if (font) static_cast<BitmapFont*>(font)->m_spacing = spacing;
      g_fonts[i] = font;
    }
    std::fclose(list);
  }
  g_session.m_pFont = g_fonts[0];
}
