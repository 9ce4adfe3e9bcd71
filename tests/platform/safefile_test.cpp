// Safe replacement of files: a write that does not finish leaves the old file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/SafeFile.h"
#include "support/TempDir.h"

namespace {

class SafeFileTest : public TempDirTest {};

TEST_F(SafeFileTest, CommitReplacesTheFile) {
  m_dir.WriteFile("_save/records_0.rec", "old");
  SafeFileWriter writer;
  FILE* f = writer.Open("_save\\RECORDS_0.rec", "wb");
  ASSERT_NE(f, nullptr);
  fputs("new content", f);
  EXPECT_EQ(m_dir.ReadFile("_save/records_0.rec"), "old");  // untouched until committed
  EXPECT_TRUE(writer.Commit());
  EXPECT_EQ(m_dir.ReadFile("_save/records_0.rec"), "new content");
  EXPECT_EQ(m_dir.List("_save"), std::vector<std::string>{"records_0.rec"});
  EXPECT_FALSE(writer.Commit());  // nothing open any more
}

TEST_F(SafeFileTest, AbandonedWriteLeavesTheOldFileIntact) {
  m_dir.WriteFile("_save/game.cfg", "the old players list\n");
  {
    SafeFileWriter writer;
    FILE* f = writer.Open("_save\\game.cfg", "wt");
    ASSERT_NE(f, nullptr);
    fputs("half of a new", f);
    fflush(f);
    EXPECT_EQ(m_dir.List("_save").size(), 2u);  // the temporary beside it
  }  // given up midway
  EXPECT_EQ(m_dir.ReadFile("_save/game.cfg"), "the old players list\n");
  EXPECT_EQ(m_dir.List("_save"), std::vector<std::string>{"game.cfg"});

  SafeFileWriter writer;
  ASSERT_NE(writer.Open("_save\\game.cfg", "w"), nullptr);
  fputs("x", writer.File());
  writer.Abort();
  EXPECT_EQ(m_dir.ReadFile("_save/game.cfg"), "the old players list\n");
  EXPECT_EQ(m_dir.List("_save"), std::vector<std::string>{"game.cfg"});
}

TEST_F(SafeFileTest, NewFileAppearsOnlyOnCommit) {
  m_dir.MakeDir("_save");
  SafeFileWriter writer;
  ASSERT_NE(writer.Open("_save\\Bob.pla", "wb"), nullptr);
  EXPECT_FALSE(m_dir.Exists("_save/Bob.pla"));
  EXPECT_TRUE(writer.Commit());
  EXPECT_EQ(m_dir.ReadFile("_save/Bob.pla"), "");
  struct stat st;
  ASSERT_EQ(stat(m_dir.Join("_save/Bob.pla").c_str(), &st), 0);
  EXPECT_NE(st.st_mode & 0044, 0u);  // made like any other file, not private
}

TEST_F(SafeFileTest, RefusesWhatItCannotWriteSafely) {
  m_dir.MakeDir("_save/taken/inside");
  SafeFileWriter writer;
  EXPECT_EQ(writer.Open("nowhere\\x.cfg", "w"), nullptr);
  EXPECT_EQ(writer.Open("_save\\x.cfg", "a"), nullptr);
  EXPECT_EQ(writer.Open("_save\\x.cfg", "r"), nullptr);
  EXPECT_EQ(writer.Open("_save\\x.cfg", "w+"), nullptr);
  EXPECT_EQ(writer.Open("_save\\", "w"), nullptr);
  // A target that cannot be replaced: the commit fails and cleans up.
  ASSERT_NE(writer.Open("_save\\taken", "w"), nullptr);
  EXPECT_FALSE(writer.Commit());
  EXPECT_EQ(m_dir.List("_save"), std::vector<std::string>{"taken"});
  EXPECT_EQ(m_dir.List("_save/taken"), std::vector<std::string>{"inside"});
}

// What an interrupted save leaves: temporary files of a writer that is gone.
// They are removed; those of a running process, and every other file, stay.
TEST_F(SafeFileTest, StaleTemporaryFilesOfInterruptedSavesAreRemoved) {
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  const std::string dead = std::to_string(gone), alive = std::to_string(getppid());
  m_dir.MakeDir("_save");
  SafeFileWriter writer;
  ASSERT_NE(writer.Open("_save\\Cfg.state", "wb"), nullptr);  // this run's own unfinished save
  const std::vector<std::string> stale = {"Cfg.state.tmp" + dead + "_1", "Ann.pla.tmp" + dead + "_12"};
  const std::vector<std::string> kept = {"records_0.rec", "Ann.pla", "notes.tmp", "a.tmp" + dead + "_",
                                         "a.tmp" + dead + "_3x", "a.tmpfile", "Bob.pla.tmp" + alive + "_2"};
  for (const std::string& n : stale) m_dir.WriteFile("_save/" + n, "half");
  for (const std::string& n : kept) m_dir.WriteFile("_save/" + n, "keep");
  EXPECT_EQ(RemoveStaleSaveTemps("_save"), 3);
  std::vector<std::string> left = m_dir.List("_save");
  for (const std::string& n : stale) EXPECT_EQ(std::count(left.begin(), left.end(), n), 0) << n;
  for (const std::string& n : kept) EXPECT_EQ(std::count(left.begin(), left.end(), n), 1) << n;
  EXPECT_EQ(left.size(), kept.size());
  EXPECT_FALSE(writer.Commit());  // its temporary file went with the others
}

}  // namespace
