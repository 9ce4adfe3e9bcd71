// LoadTextLines: the text-table reader the players list and the game share.
#include "engine/ui/TextLines.h"

#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

// Writes the bytes to a file in the test's folder, reads them back through LoadTextLines and
// copies the result into standard strings, so whole lists can be compared in one expectation.
std::vector<std::string> Read(TempDir& dir, const std::string& bytes, int minLength) {
  dir.WriteFile("t.txt", bytes);
  Array<String> lines;
  LoadTextLines(&lines, "t.txt", minLength);
  std::vector<std::string> out;
  for (int i = 0; i < lines.GetSize(); ++i) out.push_back(lines[i].c_str());
  return out;
}

using V = std::vector<std::string>;

}  // namespace

using TextLinesTest = TempDirTest;

TEST_F(TextLinesTest, LinesShorterThanTheMinimumAreSkipped) {
  EXPECT_EQ(Read(m_dir, "Ann\nB\nCid\n", 2), (V{"Ann", "Cid"}));
  // "Bo" counts as two characters, so the carriage return is gone before the length is checked;
  // with it the line would have three and be kept.
  EXPECT_EQ(Read(m_dir, "Ann\r\nBo\r\n", 3), (V{"Ann"}));
  EXPECT_EQ(Read(m_dir, "Ann\nBob", 0), (V{"Ann", "Bob"}));
  // The read that meets the end gives one last, empty line.
  EXPECT_EQ(Read(m_dir, "Ann\nBob\n", 0), (V{"Ann", "Bob", ""}));
  EXPECT_EQ(Read(m_dir, "", 0), (V{""}));
  EXPECT_EQ(Read(m_dir, "\n\n", 1), (V{}));
}

TEST_F(TextLinesTest, LongLinesComeInPiecesOf1023) {
  const std::string line(1500, 'x');
  // A minimum of 1 drops the empty last line, which leaves the two pieces, 1023 + 477 = 1500, and
  // "end".
  V got = Read(m_dir, line + "\nend\n", 1);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].size(), 1023u);
  EXPECT_EQ(got[1].size(), 477u);
  EXPECT_EQ(got[2], "end");
}

TEST_F(TextLinesTest, AMissingFileLeavesTheListAlone) {
  Array<String> lines;
  lines.Add(String("kept"));
  LoadTextLines(&lines, "missing.txt", 0);
  ASSERT_EQ(lines.GetSize(), 1);
  EXPECT_STREQ(lines[0], "kept");
}
