// The settings file: its exact default bytes, what a read takes from a file,
// and damaged files.
#include <gtest/gtest.h>

#include <string>

#include "engine/framework/GameConfig.h"
#include "support/TempDir.h"

namespace {

// The leading 8 is the number of setting lines. Name, value and comment are separated by two tabs,
// an empty comment keeps its tabs, and floats have six decimals. bFullscreen is 1 here because
// StartUp presets it, while the constructor leaves it 0.
const char kDefaultFile[] =
    "8\n"
    "bFullscreen\t\t1\t\tfullscreen\n"
    "graphicsSettings\t\t3\t\tgraphics (1-low,3-high)\n"
    "soundVolume\t\t0.800000\t\t\n"
    "musicVolume\t\t1.000000\t\t\n"
    "gem_shine\t\t1\t\t\n"
    "gem_shadows\t\t1\t\t\n"
    "w\t\t800\t\tscreen resolution x\n"
    "h\t\t600\t\tscreen resolution y\n";

class ConfigTest : public TempDirTest {
 protected:
  // Save does not create a missing folder, so the tests need this one in place.
  void SetUp() override { m_dir.MakeDir("_save"); }

  // What the application does at every start: preset, read, write back.
  void StartUp(GameConfig& config) {
    // Set before Load, so these values remain wherever the file has no usable line.
    config.bFullscreen = 1;
    config.w = 800;
    config.h = 600;
    config.graphicsSettings = 3;
    config.Load();
    EXPECT_TRUE(config.Save());
  }

  std::string SettingsFile() { return m_dir.ReadFile("_save/Cfg.state"); }
};

TEST_F(ConfigTest, ConstructorDefaultsAndPath) {
  GameConfig config;
  EXPECT_EQ(config.w, 800);
  EXPECT_EQ(config.h, 600);
  // bpp has a default but no line in the file: the eight registered variables are the eight names
  // in kDefaultFile.
  EXPECT_EQ(config.bpp, 32);
  EXPECT_EQ(config.bFullscreen, 0);
  EXPECT_EQ(config.graphicsSettings, 3);
  EXPECT_EQ(config.gem_shine, 1);
  EXPECT_EQ(config.gem_shadows, 1);
  EXPECT_FLOAT_EQ(config.soundVolume, 0.8f);
  EXPECT_FLOAT_EQ(config.musicVolume, 1.0f);
  EXPECT_STREQ(config.m_strPath, "_save\\Cfg.state");
  EXPECT_EQ(config.m_vars.GetSize(), 8);
  config.RegisterVariables();  // idempotent
  EXPECT_EQ(config.m_vars.GetSize(), 8);
}

TEST_F(ConfigTest, FirstStartWritesTheDefaultFileExactly) {
  GameConfig config;
  StartUp(config);
  EXPECT_EQ(SettingsFile(), kDefaultFile);
  EXPECT_EQ(m_dir.List("_save"), std::vector<std::string>{"Cfg.state"});  // no temporary left
}

// With a count of 3 the read stops after soundVolume. The later lines hold other values
// (musicVolume 0.5, w 1024) that must not arrive, and the write-back then replaces them with the
// values in memory and a count of 8.
TEST_F(ConfigTest, ReadsOnlyAsManyLinesAsTheCountSays) {
  m_dir.WriteFile("_save/Cfg.state",
                  "3\n"
                  "bFullscreen\t\t0\t\tfullscreen\n"
                  "graphicsSettings\t\t1\t\tgraphics (1-low,3-high)\n"
                  "soundVolume\t\t0.250000\t\t\n"
                  "musicVolume\t\t0.500000\t\t\n"
                  "gem_shine\t\t0\t\t\n"
                  "gem_shadows\t\t0\t\t\n"
                  "w\t\t1024\t\tscreen resolution x\n"
                  "h\t\t768\t\tscreen resolution y\n");
  GameConfig config;
  StartUp(config);
  EXPECT_EQ(config.bFullscreen, 0);
  EXPECT_EQ(config.graphicsSettings, 1);
  EXPECT_FLOAT_EQ(config.soundVolume, 0.25f);
  EXPECT_FLOAT_EQ(config.musicVolume, 1.0f);
  EXPECT_EQ(config.gem_shine, 1);
  EXPECT_EQ(config.w, 800);
  std::string text = SettingsFile();
  // rfind with position 0 can match only at the very start, so this is a "begins with" test.
  EXPECT_EQ(text.rfind("8\nbFullscreen\t\t0\t\tfullscreen\n", 0), 0u) << text;
  EXPECT_NE(text.find("musicVolume\t\t1.000000\t\t\n"), std::string::npos);
}

// The h line stands after two unknown names and has no comment column, so reading 720 shows that
// neither stops the read.
TEST_F(ConfigTest, NamesAreMatchedExactlyAndUnknownLinesSkipped) {
  m_dir.WriteFile("_save/Cfg.state",
                  "5\n"
                  "gem_shine\t\t0\t\tany comment at all\n"
                  "W\t\t1280\t\tscreen resolution x\n"
                  "colourDepth\t\t16\t\tunknown\n"
                  "soundVolume\t\t1.5\t\t\n"
                  "h\t\t720\n");
  GameConfig config;
  StartUp(config);
  EXPECT_EQ(config.gem_shine, 0);
  EXPECT_EQ(config.w, 800);  // "W" is not "w"
  EXPECT_EQ(config.h, 720);
  EXPECT_FLOAT_EQ(config.soundVolume, 1.5f);  // kept as read
  EXPECT_NE(SettingsFile().find("soundVolume\t\t1.500000\t\t\n"), std::string::npos);
}

// Calls Load alone, without the presets, so a stray carriage return in the count or in a value
// would show up directly.
TEST_F(ConfigTest, CrlfAndLfFilesReadTheSame) {
  std::string lf = "2\nw\t\t1024\t\tscreen resolution x\nmusicVolume\t\t0.300000\t\t\n";
  std::string crlf = "2\r\nw\t\t1024\t\tscreen resolution x\r\nmusicVolume\t\t0.300000\t\t\r\n";
  for (const std::string& text : {lf, crlf}) {
    m_dir.WriteFile("_save/Cfg.state", text);
    GameConfig config;
    EXPECT_TRUE(config.Load());
    EXPECT_EQ(config.w, 1024);
    EXPECT_FLOAT_EQ(config.musicVolume, 0.3f);
  }
}

TEST_F(ConfigTest, MissingFileChangesNothing) {
  GameConfig config;
  config.w = 640;
  EXPECT_FALSE(config.Load());
  EXPECT_EQ(config.w, 640);
}

// Expected sizes follow from the presets of 800 x 600: a count that is not a positive int reads
// nothing, and a value that is missing, not a number or too large keeps the preset. A huge count
// simply reads to the end of the file. An overlong value must be refused as a whole, not cut to
// digits that would still parse.
TEST_F(ConfigTest, DamagedFilesAreReadWithoutHarmAndRewrittenWhole) {
  struct Case {
    const char* name;
    // A std::string with an explicit length, since the binary case contains zero bytes that would
    // end a plain C string early.
    std::string text;
    int w;  // what w holds afterwards
    int h;
  } cases[] = {
      {"empty", "", 800, 600},
      {"garbage count", "abc\nw\t\t1024\n", 800, 600},
      {"zero count", "0\nw\t\t1024\n", 800, 600},
      {"negative count", "-4\nw\t\t1024\n", 800, 600},
      {"count too big for int", "99999999999999\nw\t\t1024\n", 800, 600},
      {"huge count", "2000000000\nw\t\t1024\n", 1024, 600},
      {"binary", std::string("\x01\xff\x00\x7f\n\x00\x00", 7), 800, 600},
      {"missing value", "2\nw\nh\t\t720\n", 800, 720},  // never taken from the next line
      {"value not a number", "1\nw\t\twide\n", 800, 600},
      {"int overflow", "1\nw\t\t99999999999\n", 800, 600},
      {"negative int kept", "1\nw\t\t-5\n", -5, 600},
      {"overlong line", "2\n" + std::string(100000, 'x') + "\nw\t\t1024\n", 1024, 600},
      {"overlong value", "1\nw\t\t1024" + std::string(5000, '7') + "\n", 800, 600},
      {"blank lines do not count", "1\n\n\n  \nw\t\t1024\n", 1024, 600},
      {"no final line end", "1\nw\t\t1024", 1024, 600},
  };
  for (const Case& c : cases) {
    m_dir.WriteFile("_save/Cfg.state", c.text);
    GameConfig config;
    StartUp(config);
    EXPECT_EQ(config.w, c.w) << c.name;
    EXPECT_EQ(config.h, c.h) << c.name;
    // The rewrite always holds all eight lines with the values in memory.
    GameConfig written;
    // Builds the expected file from a fresh config saved under another name, then compares the
    // bytes. Only w, h and the full screen preset differ from the constructor's values.
    written.w = c.w;
    written.h = c.h;
    written.bFullscreen = 1;
    written.m_strPath = "_save\\expected";
    ASSERT_TRUE(written.Save());
    EXPECT_EQ(SettingsFile(), m_dir.ReadFile("_save/expected")) << c.name;
  }
}

// The C library's float parsing accepts "nan" and "inf", so a successful parse alone is not
// enough. Load is called without StartUp, which means the refused values fall back to the
// constructor's 0.8 and 1.0.
TEST_F(ConfigTest, FloatsThatAreNotNumbersAreRefused) {
  m_dir.WriteFile("_save/Cfg.state", "3\nsoundVolume\t\tnan\nmusicVolume\t\tinf\ngraphicsSettings\t\t2.9\n");
  GameConfig config;
  config.Load();
  EXPECT_FLOAT_EQ(config.soundVolume, 0.8f);
  EXPECT_FLOAT_EQ(config.musicVolume, 1.0f);
  EXPECT_EQ(config.graphicsSettings, 2);  // an integer field reads the leading digits
}

TEST_F(ConfigTest, FailedWriteLeavesTheOldFile) {
  GameConfig config;
  // The folder is missing: nothing is written, nothing is reported.
  config.m_strPath = "nowhere\\Cfg.state";
  // Save reports the failure by its result and must not create the folder on the way.
  EXPECT_FALSE(config.Save());
  EXPECT_FALSE(m_dir.Exists("nowhere"));
  // The target cannot be replaced (a folder stands in its place).
  m_dir.MakeDir("_save/Cfg.state/inside");
  config.m_strPath = "_save\\Cfg.state";
  EXPECT_FALSE(config.Save());
  // The failed save must leave the folder and its content as they were, with no temporary file
  // beside it.
  EXPECT_EQ(m_dir.List("_save"), std::vector<std::string>{"Cfg.state"});
  EXPECT_EQ(m_dir.List("_save/Cfg.state"), std::vector<std::string>{"inside"});
}

// The settings path says "Cfg.state" but the disk has "cfg.STATE". Load has to find it regardless
// of case, and Save has to write to that same name, or a case-sensitive disk would end up with two
// settings files.
TEST_F(ConfigTest, SaveReplacesTheFileInTheFoldersOwnSpelling) {
  m_dir.WriteFile("_save/cfg.STATE", "1\nw\t\t1024\n");
  GameConfig config;
  EXPECT_TRUE(config.Load());
  EXPECT_EQ(config.w, 1024);
  config.gem_shadows = 0;
  EXPECT_TRUE(config.Save());
  EXPECT_EQ(m_dir.List("_save"), std::vector<std::string>{"cfg.STATE"});
  EXPECT_NE(m_dir.ReadFile("_save/cfg.STATE").find("gem_shadows\t\t0\t\t\n"), std::string::npos);
}

}  // namespace
