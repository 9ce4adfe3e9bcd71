// File and folder helpers, keyword search, the editor's dialogs and the
// on-screen message list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/framework/FileDialogs.h"
#include "engine/framework/FileUtil.h"
#include "engine/framework/GameAppBase.h"
#include "engine/framework/TimedMessageList.h"
#include "platform/FileSystem.h"
#include "platform/MessageQueue.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"

namespace {

// The message queue outlives a single test. Clearing it on both sides keeps a quit message posted
// by one test from being counted in the next.
class FilesTest : public TempDirTest {
 protected:
  void SetUp() override { ClearMessageQueue(); }
  void TearDown() override { ClearMessageQueue(); }
};

// The exit codes of the waiting quit messages, taken from the queue.
std::vector<int> TakeQuitCodes() {
  std::vector<int> codes;
  MSG msg;
  // Drains the whole queue: messages other than WM_QUIT are dropped, and a second call finds
  // nothing.
  while (PeekMessage(&msg))
    if (msg.message == WM_QUIT) codes.push_back(static_cast<int>(msg.wParam));
  return codes;
}

TEST_F(FilesTest, OpenFileCheckedReportsAMissingFileOnceAndPostsQuit) {
  MessageCapture boxes;
  EXPECT_EQ(OpenFileChecked("gfx\\missing.mkf", "rb"), nullptr);
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "ERROR: File 'gfx\\missing.mkf' couldn't opened !");
  EXPECT_EQ(boxes.Boxes()[0].caption, "Message");
  // Asked before TakeQuitCodes, which removes the message that QuitPosted looks for.
  EXPECT_TRUE(GameAppBase::QuitPosted());
  EXPECT_EQ(TakeQuitCodes(), std::vector<int>{1});  // a failed run
}

// On POSIX systems fopen can open a folder for reading and fail only at the first read, so a
// folder has to be recognised before the handle is given out.
TEST_F(FilesTest, OpenFileCheckedReportsAFolderInPlaceOfTheFile) {
  m_dir.MakeDir("levels/skill/skill.txt");
  MessageCapture boxes;
  EXPECT_EQ(OpenFileChecked("levels\\skill\\skill.txt", "rt"), nullptr);
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "ERROR: File 'levels\\skill\\skill.txt' couldn't opened !");
  EXPECT_EQ(TakeQuitCodes(), std::vector<int>{1});  // a failed run
}

// The third argument swaps the extension before opening: "creature.mkfo" opens creature.mkf, and
// "GFX" finds the folder "gfx". The error text still names "other.mkfo", the path the caller
// knows.
TEST_F(FilesTest, OpenFileCheckedReplacesTheExtensionButReportsThePathAsGiven) {
  m_dir.WriteFile("gfx/creature.mkf", "mkf1");
  MessageCapture boxes;
  FILE* f = OpenFileChecked("GFX\\creature.mkfo", "rb", "mkf");
  ASSERT_NE(f, nullptr);
  // One byte more than is read and zeroed, so the four characters are terminated.
  char tag[5] = {};
  EXPECT_EQ(fread(tag, 1, 4, f), 4u);
  EXPECT_STREQ(tag, "mkf1");
  fclose(f);
  EXPECT_EQ(OpenFileChecked("gfx\\other.mkfo", "rb", "mkf"), nullptr);
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "ERROR: File 'gfx\\other.mkfo' couldn't opened !");
  EXPECT_EQ(TakeQuitCodes(), std::vector<int>{1});  // a failed run
}

// Paths may use backslashes and any letter case, and a folder may end in a separator. Each
// function says no to the other kind, so neither can stand in for a plain "does this path exist".
TEST_F(FilesTest, FileAndDirectoryExistenceTellFilesFromFolders) {
  m_dir.WriteFile("data/version.txt", "1.0\n");
  EXPECT_TRUE(FileExists("data\\version.txt"));
  EXPECT_TRUE(FileExists("DATA\\Version.TXT"));
  EXPECT_FALSE(FileExists("data"));
  EXPECT_FALSE(FileExists("data\\missing.txt"));
  EXPECT_FALSE(FileExists(""));
  EXPECT_TRUE(DirectoryExists("data"));
  EXPECT_TRUE(DirectoryExists("Data\\"));
  EXPECT_FALSE(DirectoryExists("data\\version.txt"));
  EXPECT_FALSE(DirectoryExists("nothing"));
}

// EnsureFolder counts an existing folder as success, while CreateFolder returns non-zero for it.
// The lookup ignores case, so "_SAVE" does not add a second folder next to "_save". Neither makes
// missing parents.
TEST_F(FilesTest, EnsureFolderMakesOneLevel) {
  EXPECT_EQ(EnsureFolder("_save"), 0);
  EXPECT_TRUE(DirectoryExists("_save"));
  EXPECT_EQ(EnsureFolder("_save"), 0);  // already there
  EXPECT_EQ(EnsureFolder("_SAVE"), 0);  // in another spelling
  EXPECT_EQ(m_dir.List(), std::vector<std::string>{"_save"});
  EXPECT_NE(CreateFolder("a\\b"), 0);  // no parents
  EXPECT_NE(EnsureFolder("a\\b"), 0);
  EXPECT_NE(CreateFolder("_save"), 0);
}

// The folders are made in the order b, A, 10, so the expected order can only come from sorting.
// Results are appended after what the array already holds, and each carries its parent path. The
// file c.png and the dot folder are left out.
TEST_F(FilesTest, ListSubfoldersSortsAndSkipsDotFolders) {
  m_dir.MakeDir("gfx/arena/b");
  m_dir.MakeDir("gfx/arena/A");
  m_dir.MakeDir("gfx/arena/10");
  m_dir.MakeDir("gfx/arena/.svn");
  m_dir.WriteFile("gfx/arena/c.png", "");
  Array<String> out;
  out.Add(String("kept"));
  ListSubfolders("gfx\\arena", "*", out);
  ASSERT_EQ(out.GetSize(), 4);
  EXPECT_STREQ(out[0], "kept");
  EXPECT_STREQ(out[1], "gfx\\arena\\10");
  EXPECT_STREQ(out[2], "gfx\\arena\\A");
  EXPECT_STREQ(out[3], "gfx\\arena\\b");

  Array<String> none;
  // A missing parent and a pattern without a match both add nothing.
  ListSubfolders("gfx\\nothing", "*", none);
  ListSubfolders("gfx\\arena", "z*", none);
  EXPECT_EQ(none.GetSize(), 0);
}

// Opens a file holding `text` for reading.
FILE* TextFile(const TempDir& dir, const std::string& text) {
  // Every call overwrites the same t.txt, so close the previous handle first. The caller owns the
  // returned file.
  dir.WriteFile("t.txt", text);
  return OpenFile("t.txt", "rb");
}

std::string NextWord(FILE* f) {
  char word[64];
  // The marker gives the end of the file a printable value that can be compared like any word.
  return ReadWord(f, word, sizeof word) ? word : "<eof>";
}

// A hit leaves the file just behind the keyword, so the next word is its value. A miss puts the
// position back, which is why the next word is "#", the first in the text. "1.5" is present but
// not first on its line, "spee" is only part of a word, and "Speed" differs in case. Leading
// blanks, as before "gems", are skipped.
TEST_F(FilesTest, SeekToKeywordMatchesOnlyTheFirstWordOfALine) {
  const std::string text =
      "# skill table\r\n"
      "speed 1.5 gems\r\n"
      "\r\n"
      "colors 4 speed\r\n"
      "  gems\t\t12\r\n";
  struct Case {
    const char* key;
    bool found;
    const char* next;  // the word read after the search
  } cases[] = {
      {"speed", true, "1.5"},  {"colors", true, "4"}, {"gems", true, "12"},
      {"1.5", false, "#"},     {"spee", false, "#"},  {"Speed", false, "#"},
      {"missing", false, "#"},
  };
  for (const Case& c : cases) {
    FILE* f = TextFile(m_dir, text);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(SeekToKeyword(f, c.key), c.found) << c.key;
    EXPECT_EQ(NextWord(f), c.next) << c.key;
    fclose(f);
  }
}

TEST_F(FilesTest, SeekToKeywordSearchesFromTheCurrentPosition) {
  FILE* f = TextFile(m_dir, "a 1\nb 2\na 3\n");
  ASSERT_TRUE(SeekToKeyword(f, "a"));
  EXPECT_EQ(NextWord(f), "1");
  ASSERT_TRUE(SeekToKeyword(f, "a"));
  EXPECT_EQ(NextWord(f), "3");
  EXPECT_FALSE(SeekToKeyword(f, "b"));  // only earlier
  // The failed search went back to just after "3", where only a line end is left.
  EXPECT_EQ(NextWord(f), "<eof>");
  fclose(f);
}

// Both long lines contain "key" far behind their first word. A search that reads lines in
// fixed-size pieces could take the start of a later piece for the start of a line and stop there,
// giving "9" for example. Only the last line really begins with "key".
TEST_F(FilesTest, SeekToKeywordSurvivesOverlongWordsAndLines) {
  std::string longWord(5000, 'w');
  std::string text = longWord + " key\n" + "x " + std::string(3000, 'y') + " key 9\n" + "key 7\n";
  FILE* f = TextFile(m_dir, text);
  ASSERT_TRUE(SeekToKeyword(f, "key"));
  EXPECT_EQ(NextWord(f), "7");  // never a word from the middle of a long line
  fclose(f);

  // Seven characters and the terminator fit. The rest of the long word is skipped, so the next
  // read gives "next" and not "hijkl".
  char word[8];
  f = TextFile(m_dir, "abcdefghijkl next");
  ASSERT_TRUE(ReadWord(f, word, sizeof word));
  EXPECT_STREQ(word, "abcdefg");
  EXPECT_EQ(NextWord(f), "next");
  fclose(f);
}

// Only the last dot of the file name counts: "loop.a.b" loses just ".b", while the dots in
// "levels.old" and "./" belong to the folder part and stay.
TEST(ForceExtensionTest, ReplacesOrAppendsTheFileNameExtension) {
  struct Case {
    const char* in;
    const char* pattern;
    const char* out;
  } cases[] = {
      {"levels\\curve\\loop", "*.curve", "levels\\curve\\loop.curve"},
      {"levels\\curve\\loop.txt", "*.curve", "levels\\curve\\loop.curve"},
      {"loop.a.b", "*.curve", "loop.a.curve"},
      {"levels.old\\loop", "*.curve", "levels.old\\loop.curve"},
      {"./levels/loop", "*.curve", "./levels/loop.curve"},
      {"loop.curve", "*.curve", "loop.curve"},
  };
  for (const Case& c : cases) {
    char buf[512];
    snprintf(buf, sizeof buf, "%s", c.in);
    ForceExtension(buf, sizeof buf, c.pattern);
    EXPECT_STREQ(buf, c.out) << c.in;
  }
  // "abcdef.curve" needs 13 bytes with its terminator. Eight leave room for seven characters, so
  // only the dot is added.
  char small[8] = "abcdef";
  ForceExtension(small, sizeof small, "*.curve");
  EXPECT_STREQ(small, "abcdef.");  // cut to fit, still terminated
}

// A chooser for the dialog tests: records the request and answers as told.
struct ChooserScript {
  // All static, because Choose is installed as a plain function with no object behind it. Values
  // therefore carry over between tests unless SetUp resets them.
  static FileDialogRequest lastRequest;
  static std::string lastPattern, lastDir;
  static const char* answer;  // null: cancel
  static bool wander;         // change folder while choosing
  static int calls;
  static bool Choose(const FileDialogRequest& request, char* out, size_t size) {
    ++calls;
    lastRequest = request;
    lastPattern = request.pattern;
    lastDir = request.initialDir;
    // The chooser must be handed an empty name, not one left from an earlier dialog.
    EXPECT_EQ(out[0], '\0');
    if (wander) {
      // Acts like a file dialog that leaves the process in another folder, which would break every
      // relative path used afterwards.
      EXPECT_EQ(chdir("/"), 0);
    }
    if (!answer) return false;
    snprintf(out, size, "%s", answer);
    return true;
  }
};
FileDialogRequest ChooserScript::lastRequest;
std::string ChooserScript::lastPattern, ChooserScript::lastDir;
const char* ChooserScript::answer = nullptr;
bool ChooserScript::wander = false;
int ChooserScript::calls = 0;

class DialogTest : public TempDirTest {
 protected:
  void SetUp() override {
    ChooserScript::answer = nullptr;
    ChooserScript::wander = false;
    ChooserScript::calls = 0;
    // The earlier chooser is kept so TearDown can put it back, even after a test has installed a
    // null one.
    m_previous = SetFileChooser(&ChooserScript::Choose);
  }
  void TearDown() override { SetFileChooser(m_previous); }
  FileChooser m_previous = nullptr;
};

TEST_F(DialogTest, WithoutAChooserEveryDialogIsCancelled) {
  SetFileChooser(nullptr);
  EXPECT_EQ(OpenFileDialog("levels\\curve", "*.curve", nullptr), nullptr);
  EXPECT_EQ(SaveFileDialog("levels\\curve", "*.curve", nullptr), nullptr);
}

TEST_F(DialogTest, ChosenNameGetsThePatternsExtensionAndTheFolderIsKept) {
  std::string before = GetCurrentFolder();
  ChooserScript::answer = "levels\\curve\\spiral";
  ChooserScript::wander = true;
  const char* chosen = SaveFileDialog("levels\\curve", "*.curve", nullptr);
  ASSERT_NE(chosen, nullptr);
  EXPECT_STREQ(chosen, "levels\\curve\\spiral.curve");
  EXPECT_EQ(GetCurrentFolder(), before);
  EXPECT_TRUE(ChooserScript::lastRequest.save);
  EXPECT_EQ(ChooserScript::lastPattern, "*.curve");
  EXPECT_EQ(ChooserScript::lastDir, "levels\\curve");
  EXPECT_EQ(ChooserScript::lastRequest.flags,
            static_cast<unsigned>(OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST));

  ChooserScript::answer = nullptr;
  // wander is still on, so this also checks that the folder is restored when the dialog is
  // cancelled.
  EXPECT_EQ(OpenFileDialog("levels\\curve", "*.curve", nullptr), nullptr);
  EXPECT_FALSE(ChooserScript::lastRequest.save);
  EXPECT_EQ(GetCurrentFolder(), before);
  EXPECT_EQ(ChooserScript::calls, 2);
}

// 1.5 + 1.5 = 3.0 removes nothing, and 3.01 removes one message. The timer then restarts from 0,
// so "second" gets three seconds of its own and does not leave together with "first".
TEST(TimedMessageListTest, OldestMessageLeavesOnceThreeSecondsHavePassed) {
  TimedMessageList list;
  // If the timer kept these five seconds, the first message added would vanish at the next update.
  list.Update(5.0f);  // empty: only the timer restarts
  EXPECT_EQ(list.m_fTimer, 0.0f);
  list.m_messages.Add(String("first"));
  list.m_messages.Add(String("second"));
  list.Update(1.5f);
  list.Update(1.5f);  // exactly 3.0 is not past
  EXPECT_EQ(list.m_messages.GetSize(), 2);
  list.Update(0.01f);
  ASSERT_EQ(list.m_messages.GetSize(), 1);
  EXPECT_STREQ(list.m_messages[0], "second");
  EXPECT_EQ(list.m_fTimer, 0.0f);
  EXPECT_EQ(g_messages.m_messages.GetSize(), 0);  // nothing adds to the global list
}

}  // namespace
