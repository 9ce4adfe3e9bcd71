/*
 * Checks the String class: its handling of null and empty text, searching and editing in place,
 * splitting of paths, and reading from C files. Text and length sit in m_pText and m_nLength, and
 * the tests read both directly because a null text and an empty one both have length 0. Most edits
 * change the string itself and return a count or an index, while the path getters return new
 * strings. The path rules run as a table of cases, and the file tests work on temporary files
 * whose bytes are given exactly.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/framework/String.h"

namespace {

TEST(StringTest, DefaultNullAndCopySemantics) {
  String empty;
  EXPECT_EQ(empty.m_nLength, 0);
  ASSERT_NE(empty.m_pText, nullptr);
  EXPECT_STREQ(empty.m_pText, "");

  String s("abc");
  s = static_cast<const char*>(nullptr);
  EXPECT_EQ(s.m_pText, nullptr);
  EXPECT_EQ(s.m_nLength, 0);

  String assigned("x");
  assigned = s;  // null text stays null on assignment
  EXPECT_EQ(assigned.m_pText, nullptr);

  String copied(s);  // but a copy of it is the empty text
  ASSERT_NE(copied.m_pText, nullptr);
  EXPECT_STREQ(copied.m_pText, "");

  s.Free();
  s.Free();  // harmless twice
  EXPECT_EQ(s.m_pText, nullptr);
}

TEST(StringTest, AssigningOwnTextOrAPartOfItIsSafe) {
  String s("hello world");
  s = s.m_pText;  // the same pointer: nothing changes
  EXPECT_STREQ(s.c_str(), "hello world");
  // The new text has to be copied before the old buffer is released, or "world" would be read from
  // freed memory.
  s = s.m_pText + 6;  // points into the buffer that the assignment frees
  EXPECT_STREQ(s.c_str(), "world");
  EXPECT_EQ(s.m_nLength, 5);
  s = s;
  EXPECT_STREQ(s.c_str(), "world");
}

TEST(StringTest, ComparisonAndSearch) {
  String s("Play.png");
  // The result is 1 for equal, the reverse of strcmp, where equal gives 0.
  EXPECT_EQ(s.Equals("Play.png"), 1);
  EXPECT_EQ(s.Equals("play.png"), 0);  // case-sensitive
  EXPECT_EQ(s.Equals(static_cast<const char*>(nullptr)), 0);
  EXPECT_EQ(s.Find(".png"), 4);
  EXPECT_EQ(s.Find("jpg"), -1);
}

TEST(StringTest, BuildingAndCutting) {
  String a("ui\\");
  String b = a + "menu" + String("\\") + "x";
  EXPECT_STREQ(b.c_str(), "ui\\menu\\x");
  EXPECT_STREQ(("pre" + String("fix")).c_str(), "prefix");

  String c("abc");
  // Each text comes with its length in front, and the lengths decide how much is joined.
  c.Concat(0, "", 0, "");
  EXPECT_STREQ(c.c_str(), "abc");  // both lengths 0: unchanged
  c += "def";
  EXPECT_EQ(c.m_nLength, 6);
  c.Truncate(6);
  EXPECT_STREQ(c.c_str(), "abcdef");
  c.Truncate(4);
  EXPECT_STREQ(c.c_str(), "abcd");
  c.DropLast(2);
  EXPECT_STREQ(c.c_str(), "ab");

  String d("name=value");
  // Returns the index of the separator and cuts there, so the "=" goes too. When nothing is found
  // it returns -1 and leaves the text alone.
  EXPECT_EQ(d.CutAt("="), 4);
  EXPECT_STREQ(d.c_str(), "name");
  EXPECT_EQ(d.CutAt("?"), -1);
  EXPECT_STREQ(d.c_str(), "name");

  String e(".png");
  e.CutAtLast('.');
  EXPECT_STREQ(e.c_str(), ".png");  // index 0 is not considered
  String f("a.b.c");
  f.CutAtLast('.');
  EXPECT_STREQ(f.c_str(), "a.b");
}

TEST(StringTest, ReplaceFirstAndAll) {
  String s("a b c");
  EXPECT_EQ(s.ReplaceAll(" ", "_"), 2);
  EXPECT_STREQ(s.c_str(), "a_b_c");
  EXPECT_EQ(s.ReplaceAll(" ", "_"), 0);
  EXPECT_EQ(s.ReplaceFirst("_", "--"), 1);
  EXPECT_STREQ(s.c_str(), "a--b_c");
  EXPECT_EQ(s.ReplaceFirst("zz", "y"), 0);

  // A replacement that contains the searched text must still finish.
  String t("aXa");
  // The search goes on behind the inserted text. Starting again at the front would find the new
  // "a" each time and never end; here "aXa" takes two replacements and becomes five characters.
  EXPECT_EQ(t.ReplaceAll("a", "aa"), 2);
  EXPECT_STREQ(t.c_str(), "aaXaa");
  String u("__");
  EXPECT_EQ(u.ReplaceAll("_", ""), 2);
  EXPECT_STREQ(u.c_str(), "");
}

// One path and what each operation makes of it. The folder keeps its closing separator, so folder
// and file name can be joined directly.
struct PathCase {
  const char* text;
  const char* extension;
  const char* folder;
  const char* name;
  const char* replaced;  // with extension "mkfo"
};

class StringPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(StringPathTest, PathOperations) {
  const PathCase& c = GetParam();
  String s(c.text);
  EXPECT_STREQ(s.GetExtension().c_str(), c.extension);
  EXPECT_STREQ(s.GetFolder().c_str(), c.folder);
  EXPECT_STREQ(s.GetFileNameWithoutExtension().c_str(), c.name);
  // A second string, because ReplaceExtension changes the text in place.
  String r(c.text);
  r.ReplaceExtension("mkfo");
  EXPECT_STREQ(r.c_str(), c.replaced);
}

// The name ends at the first dot of the file name, but the extension starts after the last dot
// that is not the final character. So "a.b.mkf" gives "a" and "mkf", and replacing the extension
// drops the "b" as well. In "x.y." the final dot is passed over and the extension is "y.".
INSTANTIATE_TEST_SUITE_P(
    Paths, StringPathTest,
    ::testing::Values(PathCase{"a.b.mkf", "mkf", "", "a", "a.mkfo"},
                      PathCase{"models\\a.mkf", "mkf", "models\\", "a", "models\\a.mkfo"},
                      PathCase{"x.y.", "y.", "", "x", "x.mkfo"},
                      PathCase{"x.", "", "", "x", "x.mkfo"},
                      PathCase{"play.png", "png", "", "play", "play.mkfo"},
                      PathCase{"ui\\menu\\play.png", "png", "ui\\menu\\", "play", "ui\\menu\\play.mkfo"},
                      PathCase{"gfx/a.mkf", "mkf", "gfx/", "a", "gfx/a.mkfo"},
                      // a dot in a folder name is no extension separator
                      PathCase{"data.v2\\noext", "", "data.v2\\", "noext", "data.v2\\noext.mkfo"},
                      PathCase{"x", "", "", "x", "x.mkfo"}));

TEST(StringTest, ExtensionPointerEdges) {
  EXPECT_EQ(String("a").GetExtensionPtr(), nullptr);
  EXPECT_EQ(String("ab").GetExtensionPtr(), nullptr);
  String s("a.b");
  ASSERT_NE(s.GetExtensionPtr(), nullptr);
  // The pointer leads into the string's own buffer, just behind the dot.
  EXPECT_EQ(s.GetExtensionPtr(), s.m_pText + 2);
  EXPECT_STREQ(GetFileExtension("levels\\01.path").c_str(), "path");
  EXPECT_EQ(SafeStrLen(nullptr), 0);
}

class StringFileTest : public ::testing::Test {
 protected:
  // Writes the bytes by count, so they may contain NULs, and rewinds so that reading starts at the
  // front. The caller closes the file, which also deletes it.
  FILE* Make(const std::string& bytes) {
    FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    return f;
  }
};

TEST_F(StringFileTest, ReadLineSplitsLongLinesAndEndsEmpty) {
  std::string longLine(1500, 'x');
  FILE* f = Make("abc\nlast" + std::string("\n") + longLine + "\nend");
  String s;
  s.ReadLine(f);
  EXPECT_STREQ(s.c_str(), "abc");
  EXPECT_EQ(s.m_nLength, 3);
  s.ReadLine(f);
  EXPECT_STREQ(s.c_str(), "last");
  s.ReadLine(f);
  EXPECT_EQ(s.m_nLength, 1023);  // a long line comes in two parts
  s.ReadLine(f);
  // The remaining 477 characters come without any mark that they continue the line before.
  EXPECT_EQ(s.m_nLength, 1500 - 1023);
  s.ReadLine(f);
  EXPECT_STREQ(s.c_str(), "end");  // the last line without a line feed
  s.ReadLine(f);
  EXPECT_STREQ(s.c_str(), "");
  std::fclose(f);
}

TEST_F(StringFileTest, ReadFromFileNeedsATerminator) {
  // The count of 9 is needed: four letters, the NUL and four more. Without it the std::string
  // would end at the NUL.
  FILE* f = Make(std::string("name\0rest", 9));
  String s("old");
  s.ReadFromFile(f);
  EXPECT_STREQ(s.c_str(), "name");
  // A failed read leaves the earlier text as it was.
  s.ReadFromFile(f);  // "rest" has no NUL before the end
  EXPECT_STREQ(s.c_str(), "name");
  std::fclose(f);

  // 5000 bytes without a NUL, to show that a long unterminated text is refused whole and not
  // stored in part.
  FILE* g = Make(std::string(5000, 'a'));
  String t("kept");
  t.ReadFromFile(g);
  EXPECT_STREQ(t.c_str(), "kept");
  std::fclose(g);
}

}  // namespace
