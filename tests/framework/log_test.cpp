// The engine and game logs, the shared formatting buffer and the message box.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/framework/Log.h"
#include "engine/framework/Messages.h"
#include "engine/framework/PerfClock.h"
#include "platform/Clock.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"

namespace {

// Gives each log test a scratch folder and a clock the test moves by hand, so the time stamps can
// be compared exactly. The logs are opened by relative names with backslashes and read back
// through m_dir with forward slashes.
class LogTest : public TempDirTest {
 protected:
  // The fake clock goes in before PerfClock::Init, because the start time is read there and the
  // stamps count from it. The reset comes first so that this Init counts as the first start.
  void SetUp() override {
    SetFakeClock(&m_clock);
    PerfClock::ResetForTesting();
    PerfClock::Init();
  }
  // m_clock dies with the fixture, so the global pointer to it must be taken back here.
  void TearDown() override {
    SetFakeClock(nullptr);
    PerfClock::ResetForTesting();
  }
  FakeClock m_clock;
};

// Splits at line feeds and drops them. A tail without a line feed still counts as a line, but
// nothing is added after a final one: "a\nb" and "a\nb\n" both give two lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t p; (p = text.find('\n', start)) != std::string::npos; start = p + 1)
    lines.push_back(text.substr(start, p - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

TEST_F(LogTest, LinesCarryTheSecondsSinceTheFirstClockStart) {
  Log log("_save\\log.txt");
  log.Init(false);
  m_clock.Advance(1.5);
  PerfClock::Init();  // a second start does not move the log's zero
  log.Write("hello\n");
  log.Printf("%d gems, %s\n", 3, "red");
  std::string text = m_dir.ReadFile("_save/log.txt");
  // Searches instead of comparing the whole file, since Init has already written its header above
  // these lines.
  EXPECT_NE(text.find("[1.500000] : hello\n[1.500000] : 3 gems, red\n"), std::string::npos) << text;
}

TEST_F(LogTest, InitWritesHeaderDateAndSystemBlock) {
  Log log("_save\\log.txt");
  log.Init(false);  // makes _save as well
  std::vector<std::string> lines = Lines(m_dir.ReadFile("_save/log.txt"));
  // Stops the test here if the file is short, as the fixed indexes below would run past the
  // vector.
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "Log File: _save\\log.txt ");
  // " Date: MM/DD/YY, Time: HH:MM:SS "
  EXPECT_TRUE(std::regex_match(
      lines[1], std::regex(R"(\[0\.000000\] :  Date: \d\d/\d\d/\d\d, Time: \d\d:\d\d:\d\d )")))
      << lines[1];
  // The system block: each line through the timestamped writer.
  EXPECT_EQ(lines[2], "[0.000000] : ");
  EXPECT_EQ(lines[3], "--- SYSTEM INFO:");
  // rfind with position 0 is a prefix test; the rest of the line depends on the machine.
  EXPECT_EQ(lines[4].rfind("[0.000000] : Version:           ", 0), 0u) << lines[4];
  EXPECT_EQ(lines[5].rfind("[0.000000] : Additional info:   ", 0), 0u) << lines[5];
  EXPECT_EQ(lines.back(), "[0.000000] : Linux detected.");
}

TEST_F(LogTest, SecondStartTruncatesEngineLogButAppendsGameLog) {
  // Both logs are destroyed at the end of each pass, so the second pass meets only what the first
  // left on disk.
  for (int run = 0; run < 2; ++run) {
    Log engine("_save\\log.txt");
    Log game("_save\\GAME_LOG.txt");
    engine.Init(false);
    game.Start(true);
    engine.Write(run == 0 ? "first run\n" : "second run\n");
    game.WriteRaw(run == 0 ? "NEW GAME" : "LOAD GAME");
  }
  std::string engineText = m_dir.ReadFile("_save/log.txt");
  EXPECT_EQ(engineText.find("first run"), std::string::npos);
  EXPECT_NE(engineText.find("second run"), std::string::npos);
  EXPECT_EQ(engineText.rfind("Log File: ", 0), 0u);
  // Start(true) adds an empty line and the banner, and WriteRaw ends its line itself, which gives
  // the blank line between the two runs.
  EXPECT_EQ(m_dir.ReadFile("_save/GAME_LOG.txt"), "\n- START LOG -\nNEW GAME\n\n- START LOG -\nLOAD GAME\n");
}

TEST_F(LogTest, StartAfreshTruncates) {
  m_dir.WriteFile("_save/GAME_LOG.txt", "old\n");
  Log game("_save\\GAME_LOG.txt");
  game.Start(false);
  EXPECT_EQ(m_dir.ReadFile("_save/GAME_LOG.txt"), "\n- START LOG -\n");
}

TEST_F(LogTest, TextIsNeverAFormatAndLongTextIsCut) {
  // Nothing calls Init or Start here, so the test has to make the folder the log writes into.
  m_dir.MakeDir("_save");
  Log log("_save\\GAME_LOG.txt");
  // Used as a format, this text would make printf fetch arguments that were never passed.
  log.WriteRaw("100%s %n done");
  log.Write("%d%%\n");
  std::string longText(3000, 'x');
  log.PrintfRaw("%s", longText.c_str());
  log.Printf("%s", longText.c_str());
  std::vector<std::string> lines = Lines(m_dir.ReadFile("_save/GAME_LOG.txt"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "100%s %n done");
  EXPECT_EQ(lines[1], "[0.000000] : %d%%");
  EXPECT_EQ(lines[2], std::string(1023, 'x'));
  // The limit of 1023 characters covers the formatted text only; the stamp comes on top of it.
  EXPECT_EQ(lines[3], "[0.000000] : " + std::string(1023, 'x'));
}

TEST_F(LogTest, UnopenableLogLosesLinesSilently) {
  Log log("no_such_folder\\deeper\\log.txt");
  log.Init(false);
  log.Write("lost\n");
  log.WriteRaw("lost");
  log.Start(true);
  EXPECT_FALSE(m_dir.Exists("no_such_folder/deeper"));
}

TEST_F(LogTest, OverlongPathIsCut) {
  std::string path(600, 'p');
  Log log(path.c_str());
  // 511 characters and the terminator fill 512 bytes.
  EXPECT_EQ(std::string(log.m_szPath), std::string(511, 'p'));
}

TEST(FormatTempTest, FormatsIntoOneBufferCutAt511) {
  char* a = FormatTemp("%s_%d", "level", 7);
  EXPECT_STREQ(a, "level_7");
  std::string longText(700, 'y');
  char* b = FormatTemp("%s", longText.c_str());
  EXPECT_EQ(a, b);  // the same buffer
  EXPECT_EQ(std::string(b), std::string(511, 'y'));
  // Its own earlier result may be an argument.
  FormatTemp("abc");
  // The inner call leaves "x1" in the buffer that the outer call is about to fill. Formatting
  // straight into that buffer would overwrite the argument while it is being read.
  EXPECT_STREQ(FormatTemp("%s-%s", FormatTemp("x%d", 1), "z"), "x1-z");
}

TEST(ShowMessageTest, ShowsFormattedTextCaptionedMessageOverTheOwner) {
  MessageCapture boxes(IDOK);
  SetMessageBoxOwner(nullptr);
  EXPECT_EQ(ShowMessage("ERROR: File '%s' couldn't opened !", "a%sb.txt"), IDOK);
  // The value is only stored and compared, never used as a window, because the capture records the
  // box.
  HWND fakeOwner = reinterpret_cast<HWND>(0x1234);
  SetMessageBoxOwner(fakeOwner);
  ShowMessage("%s", std::string(900, 'm').c_str());
  SetMessageBoxOwner(nullptr);
  ASSERT_EQ(boxes.Count(), 2u);
  EXPECT_EQ(boxes.Boxes()[0].text, "ERROR: File 'a%sb.txt' couldn't opened !");
  EXPECT_EQ(boxes.Boxes()[0].caption, "Message");
  EXPECT_EQ(boxes.Boxes()[0].flags, static_cast<unsigned>(MB_OK | MB_ICONEXCLAMATION));
  EXPECT_EQ(boxes.Boxes()[0].owner, nullptr);
  EXPECT_EQ(boxes.Boxes()[1].text, std::string(511, 'm'));
  EXPECT_EQ(boxes.Boxes()[1].owner, fakeOwner);
}

TEST(ShowMessageTest, NestedCapturesRestoreTheOuterOne) {
  MessageCapture outer;
  {
    MessageCapture inner(IDCANCEL);
    EXPECT_EQ(ShowMessage("inner"), IDCANCEL);
    EXPECT_EQ(inner.Count(), 1u);
  }
  ShowMessage("outer");
  // A count of one also shows that the inner box did not reach the outer capture.
  ASSERT_EQ(outer.Count(), 1u);
  EXPECT_EQ(outer.Boxes()[0].text, "outer");
}

}  // namespace
