// Picture names in screen files are files inside the game folder: one that
// climbs out with ".." is no picture.
#include "UiFixture.h"
#include "engine/ui/UiBackground.h"
#include "engine/ui/UiButton.h"

using ReviewScreenPathsTest = UiTest;

// Both pictures really exist on disk, so an empty path can only come from the check on the name
// and not from a missing file. The button names them once with a forward slash and once with a
// backslash, so both separators are covered.
TEST_F(ReviewScreenPathsTest, PicturesOutsideTheGameFolderAreNotLoaded) {
  Picture("ui/p.png", 64, 32);
  Picture("outside.png", 48, 16);
  const std::string path = Screen("s.ui",
                                  "bg inside p.png 10 10 0 0\n"
                                  "bg out ..\\outside.png 10 50 0 0\n"
                                  "button_g btn ../outside.png ..\\outside.png 10 90 0 0\n"
                                  "end\n");
  ASSERT_EQ(g_uiManager.LoadScreen(path.c_str()), 1);
  UiBackground* inside = As<UiBackground>("inside");
  UiBackground* out = As<UiBackground>("out");
  UiButton* btn = As<UiButton>("btn");
  ASSERT_TRUE(inside && out && btn);
  // The picture inside the folder gives its width: 10 + 64 = 74.
  EXPECT_EQ(inside->m_right, 10 + 64);
  EXPECT_TRUE(out->m_picturePath.IsEmpty());
  // The refused background is still a widget, but without a picture its width is 0 and right stays
  // at left.
  EXPECT_EQ(out->m_right, 10);
  EXPECT_FALSE(out->m_picture.Loaded());
  EXPECT_TRUE(btn->m_picturePath.IsEmpty());
  EXPECT_TRUE(btn->m_hoverPath.IsEmpty());
  EXPECT_FALSE(btn->m_hoverPicture.Loaded());
}
