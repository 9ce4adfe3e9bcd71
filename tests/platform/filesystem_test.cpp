// Files and folders over POSIX.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "support/TempDir.h"

namespace {

// Exercises listing, path checks, folder creation, opening, copying and deleting on real files in
// a temporary folder. Relative names resolve inside that folder, and many are spelled with
// backslashes or the wrong case on purpose, since the calls must still find the entry. m_dir
// prepares the files and inspects the results independently of the functions under test.
class FileSystemTest : public TempDirTest {};

// Folders get a trailing slash, so one comparison checks names, kinds and order together.
std::vector<std::string> Names(const std::vector<FolderEntry>& entries) {
  std::vector<std::string> names;
  for (const FolderEntry& e : entries) names.push_back(e.name + (e.isDirectory ? "/" : ""));
  return names;
}

TEST_F(FileSystemTest, ListingMatchesMasksWithoutCaseAndSortsByName) {
  for (const char* name : {"b.curve", "A.CURVE", "c.txt", "noext", "D.curve.bak"}) m_dir.WriteFile(std::string("levels/") + name, "");
  // A folder whose name is the bare extension: "*" must list it, "*.curve" must not.
  m_dir.MakeDir("levels/curve");
  using V = std::vector<std::string>;
  EXPECT_EQ(Names(ListFolder("Levels", "*.curve")), (V{"A.CURVE", "b.curve"}));
  // The order ignores case; by plain bytes "D.curve.bak" would come before "b.curve".
  EXPECT_EQ(Names(ListFolder("levels", "*")), (V{"A.CURVE", "b.curve", "c.txt", "curve/", "D.curve.bak", "noext"}));
  // As on Windows, "*.*" also matches names without a dot, such as "noext".
  EXPECT_EQ(Names(ListFolder("levels", "*.*")), Names(ListFolder("levels", "*")));
  EXPECT_EQ(Names(ListFolder("levels", "?.txt")), (V{"c.txt"}));
  EXPECT_EQ(Names(ListFolder("levels", "c*")), (V{"c.txt", "curve/"}));
  EXPECT_TRUE(ListFolder("missing", "*").empty());
}

TEST_F(FileSystemTest, FilesFoldersAndCurrentFolder) {
  m_dir.WriteFile("ui/a.ui", "x");
  EXPECT_TRUE(PathIsFile("UI\\A.ui"));
  EXPECT_FALSE(PathIsFile("ui"));
  EXPECT_TRUE(PathIsDirectory("Ui\\"));
  EXPECT_FALSE(PathIsDirectory("ui\\a.ui"));
  EXPECT_EQ(MakeFolder("new"), 0);
  EXPECT_EQ(MakeFolder("new"), -1);
  // The parent "x" does not exist, and missing parents are not created.
  EXPECT_EQ(MakeFolder("x\\y"), -1);
  // This comes after the other checks because it moves the base that relative names start from.
  ASSERT_TRUE(SetCurrentFolder("UI"));
  EXPECT_EQ(GetCurrentFolder(), m_dir.Path() + "/ui");
  EXPECT_FALSE(SetCurrentFolder("nothing"));
}

// On POSIX a plain fopen for reading can succeed on a folder and fail only at the first read, so
// the refusal has to come from OpenFile.
TEST_F(FileSystemTest, AFolderNeverOpensAsAFile) {
  m_dir.MakeDir("levels/01.path");
  for (const char* mode : {"rb", "rt", "r"}) {
    SCOPED_TRACE(mode);
    FILE* f = OpenFile("levels\\01.path", mode);
    EXPECT_EQ(f, nullptr);
    if (f) fclose(f);
  }
  m_dir.WriteFile("levels/02.path", "x");
  FILE* f = OpenFile("LEVELS\\02.path", "rb");
  ASSERT_NE(f, nullptr);
  fclose(f);
}

TEST_F(FileSystemTest, CopyAndDelete) {
  // The length is given because the zero byte would otherwise end the string after "bin".
  std::string bytes("bin\0ary\r\n", 9);
  m_dir.WriteFile("_save/a.sav", bytes);
  EXPECT_TRUE(CopyFile("_save\\A.sav", "_save\\b.sav", false));
  EXPECT_EQ(m_dir.ReadFile("_save/b.sav"), bytes);
  m_dir.WriteFile("_save/b.sav", "other");
  // With true as the last argument an existing target makes the copy fail and keeps its content.
  EXPECT_FALSE(CopyFile("_save\\a.sav", "_save\\b.sav", true));
  EXPECT_EQ(m_dir.ReadFile("_save/b.sav"), "other");
  EXPECT_FALSE(CopyFile("_save\\none.sav", "_save\\c.sav", false));
  EXPECT_FALSE(m_dir.Exists("_save/c.sav"));
  EXPECT_TRUE(DeleteFile("_save\\B.SAV"));
  EXPECT_FALSE(DeleteFile("_save\\b.sav"));
  EXPECT_EQ(m_dir.List("_save"), std::vector<std::string>{"a.sav"});
}

TEST(ProgramFolderTest, IsTheFolderOfTheRunningProgram) {
  std::string folder = GetProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), '/');
  struct stat st;
  // Finding the test binary there proves the folder is right; the check depends on the program's
  // name.
  EXPECT_EQ(stat((folder + "/test_platform").c_str(), &st), 0) << folder;
}

}  // namespace
