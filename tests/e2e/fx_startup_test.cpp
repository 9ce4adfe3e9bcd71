// The real program starts its particle systems and runs the effect script at
// start-up; a broken script is logged and the game goes on.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "E2eHarness.h"

namespace {

const char* kCaption = "Quorvish  by Harnskel Entertainment";

class FxStartupTest : public ::testing::Test {
 protected:
  FxStartupTest() : m_folder(std::string(QV_BINARY_DIR) + "/game", "quorvish") {}

  void SetUp() override {
    ASSERT_TRUE(m_display.Ok()) << "no private X server";
    ASSERT_FALSE(m_folder.Path().empty());
  }

  // Starts the program, waits for its window, closes it and expects a clean end.
  void StartAndClose() {
    RunningProgram run(m_folder.Program(), m_display.Name());
    Window w = FindWindow(m_display.X(), kCaption, 20);
    ASSERT_NE(w, 0u) << run.Stderr();
    CloseWindow(m_display.X(), w);
    EXPECT_EQ(run.WaitExit(20), 0) << run.Stderr();
  }

  PrivateDisplay m_display;
  ProgramFolder m_folder;
};

TEST_F(FxStartupTest, LoadsTheParticlePictureAndRunsTheEffectScript) {
  StartAndClose();
  std::string log = m_folder.Read("_save/log.txt");
  EXPECT_NE(log.find("] : FILE_TEXTURE effects\\particles.png  "), std::string::npos) << log;
  EXPECT_EQ(log.find("LUA"), std::string::npos) << log;
}

TEST_F(FxStartupTest, ABrokenEffectScriptIsLoggedAndTheGameGoesOn) {
  // A folder of our own in place of the link to the game's effects: the
  // game's other effect files, and a broken script.
  ASSERT_EQ(unlink(m_folder.Join("effects").c_str()), 0);
  ASSERT_EQ(mkdir(m_folder.Join("effects").c_str(), 0755), 0);
  const std::filesystem::path effects = std::string(QV_BINARY_DIR) + "/game/effects";
  for (const auto& entry : std::filesystem::directory_iterator(effects)) {
    const std::string name = entry.path().filename().string();
    if (name == "effects.lua") continue;
    ASSERT_EQ(symlink(entry.path().c_str(), m_folder.Join("effects/" + name).c_str()), 0) << name;
  }
  m_folder.Write("effects/effects.lua", "function EF_Snow(\n");
  StartAndClose();
  std::string log = m_folder.Read("_save/log.txt");
  EXPECT_NE(log.find("] : LUA ERROR: script 'effects\\effects.lua': "), std::string::npos) << log;
}

}  // namespace
