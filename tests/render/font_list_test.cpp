// The font list's spacings are bounded as they are read: text widths add the
// spacing once a letter, and a wild value (fuzzing found them) overflowed.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/Fonts.h"
#include "game/app/GameFonts.h"
#include "tools/picgen/lib/PictureFiles.h"

namespace {

using FontListTest = HeadlessEngineTest;

TEST_F(FontListTest, SpacingsBeyondTheBoundAreHeldToIt) {
  m_dir.MakeDir("fonts");
  const std::string table("\x20\x01\x00\x00\x05\x00\x08\x0C", 8);  // one glyph
  for (const char* name : {"a", "b", "c"}) {
    m_dir.WriteFile(std::string("fonts/") + name + ".font", table);
    ASSERT_TRUE(picgen::WritePng(picgen::Picture(16, 16), m_dir.Join(std::string("fonts/") + name + ".png")));
  }
  m_dir.WriteFile("fonts/fonts.txt", "a.png 2147483647\nb.png -99999\nc.png 3\n");
  LoadGameFonts(engine.get());
  ASSERT_NE(g_fonts[0], nullptr);
  ASSERT_NE(g_fonts[2], nullptr);
  EXPECT_EQ(static_cast<BitmapFont*>(g_fonts[0])->m_spacing, kMaxFontSpacing);
  EXPECT_EQ(static_cast<BitmapFont*>(g_fonts[1])->m_spacing, -kMaxFontSpacing);
  EXPECT_EQ(static_cast<BitmapFont*>(g_fonts[2])->m_spacing, 3);
  EXPECT_NE(LogText().find("font list: spacing 2147483647 of 'a.png' is out of range, 64 used"), std::string::npos)
      << LogText();
  EXPECT_GT(static_cast<BitmapFont*>(g_fonts[0])->GetTextWidth("wide text"), 0);
  for (Font*& f : g_fonts) f = nullptr;
}

}  // namespace
