// The one path resolver and the check on paths from data and players.
#include <gtest/gtest.h>

#include <string>

#include "platform/Paths.h"
#include "support/TempDir.h"

namespace {

// Checks how ResolvePath turns backslashes, repeated separators and wrong case into the spelling
// found on disk, and which paths IsSafeDataPath refuses. The resolver tests need the tree built in
// SetUp, while the safety test works on strings alone.
class PathsTest : public TempDirTest {
 protected:
  void SetUp() override {
    m_dir.MakeDir("fonts");
    m_dir.MakeDir("_title/01");
    m_dir.MakeDir("ui/menu");
    m_dir.WriteFile("ui/map.ui", "");
    m_dir.WriteFile("_save/players.cfg", "");
    // Two folders that differ only in case, which needs a case-sensitive file system. For "DATA"
    // neither is exact, and "Data" wins because 'D' (0x44) sorts before 'd' (0x64).
    m_dir.MakeDir("Data");
    m_dir.MakeDir("data");
  }
};

TEST_F(PathsTest, ResolvesTheGamesSpellingsOntoTheTree) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Fonts\\", "fonts/"},
      {"_Title", "_title"},
      {"_TITLE\\01\\", "_title/01/"},
      {"ui\\Map.ui", "ui/map.ui"},
      {"UI\\MENU\\play.png", "ui/menu/play.png"},  // missing file, found folders
      {"_save//players.cfg", "_save/players.cfg"},
      {"_save\\\\\\PLAYERS.CFG", "_save/players.cfg"},
      {"_save\\Bob_Smith.pla", "_save/Bob_Smith.pla"},  // new file kept as spelled
      {"NewDir\\Sub\\New.txt", "NewDir/Sub/New.txt"},
      {"Data\\x", "Data/x"},  // an exact spelling wins
      {"data\\x", "data/x"},
      {"DATA\\x", "Data/x"},  // several matches: the byte-wise smallest
      {"./ui\\map.UI", "./ui/map.ui"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolvePath(c.in), c.out) << c.in;
}

TEST_F(PathsTest, AbsolutePathsAreResolvedFromTheRoot) {
  // Only the part below the temporary folder is misspelled.
  std::string upper = m_dir.Path() + "/UI/Map.UI";
  EXPECT_EQ(ResolvePath(upper.c_str()), m_dir.Path() + "/ui/map.ui");
}

// A path is refused for a step that is exactly "..", with either separator; "a..b" and "..."
// merely contain dots and pass.
TEST(SafeDataPathTest, RefusesAbsolutePathsAndParentSteps) {
  struct Case {
    const char* path;
    bool safe;
  } cases[] = {
      {"levels\\01.path", true},  {"levels/curve/a.curve", true}, {"a..b", true},
      {"...", true},              {".\\ui\\x.ui", true},           {"/etc/passwd", false},
      {"\\windows\\x", false},    {"C:\\x", false},                {"..", false},
      {"..\\x", false},           {"a/../b", false},               {"a\\..\\..\\b", false},
      {"a\\..", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSafeDataPath(c.path), c.safe) << c.path;
  EXPECT_FALSE(IsSafeDataPath(nullptr));
}

}  // namespace
