// Choosing the adapter, device and mode, and the hardware-check log lines,
// against scripted hardware.
#include <gtest/gtest.h>

#include "RenderFixture.h"

namespace {

// Starts the engine on scripted adapters and checks which adapter, device, mode and formats it
// settles on, and what it logs or shows when it can't. A test builds a script from these
// capabilities, changes the part under test and passes it to Start, which returns 0 on success.
// The outcome is then read from the adapter table in g_dx8, the device's own parameters, the log
// and the captured message boxes. A second Start in the same test follows a Shutdown and sees the
// script as changed in between.
D3DCAPS8 HardwareCaps() {
  D3DCAPS8 c = {};
  c.Caps2 = D3DCAPS2_CANRENDERWINDOWED;
  c.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE;
  c.TextureCaps = D3DPTEXTURECAPS_ALPHA;
  return c;
}

// One adapter with the given 800 x 600 (and other) modes.
D3DHardwareScript OneAdapter(std::vector<D3DDISPLAYMODE> modes, D3DFORMAT desktop = D3DFMT_X8R8G8B8) {
  D3DHardwareScript hw;
  D3DScriptAdapter a;
  a.desktop = {1280, 1024, 60, desktop};
  a.modes = std::move(modes);
  a.hal.caps = HardwareCaps();
  a.hal.depthFormats = {D3DFMT_D16};
  // The reference device is a copy made once the HAL entry is filled in. Later changes to hal in a
  // test don't reach ref.
  a.ref = a.hal;
  hw.adapters.push_back(a);
  return hw;
}

class DeviceChoiceTest : public HeadlessEngineTest {
 protected:
  // Puts off the start so that each test can prepare its script first and call Start itself.
  bool StartsAtOnce() override { return false; }
  // Follows the current indices through the global adapter table, so it has a meaning only after a
  // successful Start. It returns a reference into that table, not a copy.
  const DeviceRecord& CurrentDevice() {
    const AdapterRecord& a = g_dx8.adapters[g_dx8.currentAdapter];
    return a.devices[a.currentDevice];
  }
  const DisplayModeRecord& CurrentMode() { return CurrentDevice().modes[CurrentDevice().currentMode]; }
};

// Of the four scripted modes two survive: the 75 Hz entry repeats a format already listed and 1024
// x 768 is the wrong size. R5G6B5 is format 23 and X8R8G8B8 is 22, so the 16-bit mode sorts first
// and the 32-bit one is current at index 1.
TEST_F(DeviceChoiceTest, ModesAreSortedHigherFormatFirstAndTheFirst32BitModeIsCurrent) {
  D3DHardwareScript hw = OneAdapter({{800, 600, 60, D3DFMT_X8R8G8B8},
                                     {800, 600, 75, D3DFMT_X8R8G8B8},  // a second refresh rate
                                     {1024, 768, 60, D3DFMT_X8R8G8B8},
                                     {800, 600, 60, D3DFMT_R5G6B5}});
  ASSERT_EQ(Start(&hw, true), 0);
  const DeviceRecord& dev = CurrentDevice();
  ASSERT_EQ(dev.modeCount, 2u);  // one per format, 800 x 600 only
  EXPECT_EQ(dev.modes[0].format, D3DFMT_R5G6B5);
  EXPECT_EQ(dev.modes[1].format, D3DFMT_X8R8G8B8);
  EXPECT_EQ(dev.currentMode, 1u);
  EXPECT_EQ(dev.type, D3DDEVTYPE_HAL);
  // Full screen takes the current mode's size and format.
  EXPECT_EQ(Dev()->PresentParameters().BackBufferFormat, D3DFMT_X8R8G8B8);
  EXPECT_EQ(Dev()->PresentParameters().BackBufferWidth, 800u);
  EXPECT_FALSE(Dev()->PresentParameters().Windowed);
  EXPECT_EQ(Dev()->PresentParameters().AutoDepthStencilFormat, D3DFMT_D16);
}

// Both modes are 16-bit, so the search for a 32-bit one finds nothing and the choice falls on the
// end of the sorted list, index 1.
TEST_F(DeviceChoiceTest, WithoutA32BitModeTheLastModeIsTaken) {
  D3DHardwareScript hw =
      OneAdapter({{800, 600, 60, D3DFMT_R5G6B5}, {800, 600, 60, D3DFMT_X1R5G5B5}}, D3DFMT_R5G6B5);
  ASSERT_EQ(Start(&hw, true), 0);
  const DeviceRecord& dev = CurrentDevice();
  ASSERT_EQ(dev.modeCount, 2u);
  EXPECT_EQ(dev.modes[0].format, D3DFMT_X1R5G5B5);  // 24 sorts before 23
  EXPECT_EQ(CurrentMode().format, D3DFMT_R5G6B5);
}

// The desktop is 16-bit although a 32-bit mode is listed, which tells the two sources of the
// format apart. The size must come from the engine's 800 x 600, not from the 1280 x 1024 desktop.
TEST_F(DeviceChoiceTest, WindowedBackBufferUsesTheDesktopFormatAndTheGivenSize) {
  D3DHardwareScript hw = OneAdapter({{800, 600, 60, D3DFMT_X8R8G8B8}, {800, 600, 60, D3DFMT_R5G6B5}},
                                    D3DFMT_R5G6B5);
  ASSERT_EQ(Start(&hw, false), 0);
  const D3DPRESENT_PARAMETERS& pp = Dev()->PresentParameters();
  EXPECT_TRUE(pp.Windowed);
  EXPECT_EQ(pp.BackBufferFormat, D3DFMT_R5G6B5);
  EXPECT_EQ(pp.BackBufferWidth, 800u);
  EXPECT_EQ(pp.BackBufferHeight, 600u);
}

// The scripted caps offer a pure device as well as hardware transform and lighting. The flags are
// compared whole, so a pure device bit beside hardware vertex processing would fail here.
TEST_F(DeviceChoiceTest, APureDeviceIsRefusedSoHardwareVertexProcessingIsUsed) {
  D3DHardwareScript hw = OneAdapter({{800, 600, 60, D3DFMT_X8R8G8B8}});
  ASSERT_EQ(Start(&hw), 0);
  D3DDEVICE_CREATION_PARAMETERS cp;
  Dev()->GetCreationParameters(&cp);
  EXPECT_EQ(cp.BehaviorFlags, 0x40u);
  // Without hardware transform and lighting: software vertex processing.
  engine->Shutdown();
  hw.adapters[0].hal.caps.DevCaps = 0;
  ASSERT_EQ(Start(&hw), 0);
  Dev()->GetCreationParameters(&cp);
  EXPECT_EQ(cp.BehaviorFlags, 0x20u);
}

TEST_F(DeviceChoiceTest, AWindowedHardwareDeviceIsPreferredButAFullScreenOneStillServes) {
  D3DHardwareScript hw = OneAdapter({{800, 600, 60, D3DFMT_X8R8G8B8}});
  // Copied before the first adapter loses its windowed capability, so the second one keeps it.
  D3DScriptAdapter second = hw.adapters[0];
  second.description = "second";
  hw.adapters[0].hal.caps.Caps2 = 0;  // the first adapter cannot render windowed
  hw.adapters.push_back(second);
  ASSERT_EQ(Start(&hw), 0);
  EXPECT_EQ(g_dx8.currentAdapter, 1u);
  engine->Shutdown();
  // Now neither adapter can render windowed, and the choice goes back to the first one with its
  // windowed flag off.
  hw.adapters[1].hal.caps.Caps2 = 0;
  ASSERT_EQ(Start(&hw), 0);
  EXPECT_EQ(g_dx8.currentAdapter, 0u);
  EXPECT_FALSE(CurrentDevice().windowed);
}

TEST_F(DeviceChoiceTest, FormatsWithoutADepthBufferOrAlphaTexturesAreNotUsable) {
  D3DHardwareScript hw = OneAdapter({{800, 600, 60, D3DFMT_X8R8G8B8}});
  hw.adapters[0].hal.depthFormats = {D3DFMT_D24S8};  // not before D16, D15S1, D24X8 but still usable
  ASSERT_EQ(Start(&hw), 0);
  EXPECT_EQ(CurrentMode().depthStencilFormat, D3DFMT_D24S8);
  engine->Shutdown();
  hw.adapters[0].hal.depthFormats = {};
  // The reference device has its own copy of the depth formats, so both lists are emptied to leave
  // no compatible device at all. A missing HAL with a working reference device ends in a different
  // code, as the only_ref case shows.
  hw.adapters[0].ref.depthFormats = {};
  EXPECT_EQ(Start(&hw), int(0x82000003));
}

// One fatal start-up failure. The name both selects the change made to the script and becomes the
// suffix of the test's name; text is the message without the ending that fatal boxes add.
struct FatalCase {
  const char* name;
  int code;
  const char* text;
};

// Adds the parameter to the fixture with the delayed start, so the script can be spoiled according
// to the case before Start runs.
class DeviceChoiceFailureTest : public DeviceChoiceTest, public ::testing::WithParamInterface<FatalCase> {};

TEST_P(DeviceChoiceFailureTest, ShowsTheGameEngineBoxAndReturnsTheCode) {
  const FatalCase& c = GetParam();
  D3DHardwareScript hw = OneAdapter({{800, 600, 60, D3DFMT_X8R8G8B8}});
  // Compared as std::string, because == on two char pointers would compare addresses.
  if (std::string(c.name) == "no_direct3d") hw.failCreate = true;
  if (std::string(c.name) == "no_800x600") hw.adapters[0].modes = {{1024, 768, 60, D3DFMT_X8R8G8B8}};
  // The HAL device disappears while the reference device stays usable, which is reported
  // differently from finding no device.
  if (std::string(c.name) == "only_ref") hw.adapters[0].hal.present = false;
  EXPECT_EQ(Start(&hw), c.code);
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].caption, "Game Engine");
  EXPECT_EQ(boxes.Boxes()[0].text, std::string(c.text) + "\n\nThe game will now exit.");
  // The mask keeps the icon bits of the message box flags and ignores the button bits.
  EXPECT_EQ(boxes.Boxes()[0].flags & 0xF0u, unsigned(MB_ICONERROR));
  // A failed start must leave neither the Direct3D object nor a device behind.
  EXPECT_EQ(g_dx8.d3d, nullptr);
  EXPECT_EQ(g_dx8.dev, nullptr);
}

// The last argument names each test after its case. GoogleTest needs such names to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceChoiceFailureTest,
    ::testing::Values(
        FatalCase{"no_direct3d", int(0x82000001),
                  "Could not initialize Direct3D. You may\nwant to check that the latest version of\nDirectX is "
                  "correctly installed on your\nsystem.  Also make sure that this program\nwas compiled with header "
                  "files that match\nthe installed DirectX DLLs."},
        FatalCase{"no_800x600", int(0x82000003), "Could not find any compatible Direct3D\ndevices."},
        FatalCase{"only_ref", int(0x82000004), "No HAL devices found\n"}),
    [](const ::testing::TestParamInfo<FatalCase>& i) { return std::string(i.param.name); });

// Here the choice of a device succeeds and its creation fails. That path gives the plain result 1
// instead of one of the 0x82 codes and shows the user nothing.
TEST_F(DeviceChoiceTest, ARefusedDeviceReturnsOneWithoutABox) {
  D3DHardwareScript hw = OneAdapter({{800, 600, 60, D3DFMT_X8R8G8B8}});
  hw.createDeviceResult = D3DERR_NOTAVAILABLE;
  EXPECT_EQ(Start(&hw), 1);
  EXPECT_EQ(boxes.Count(), 0u);
}

TEST_F(DeviceChoiceTest, TheAdapterTableHoldsTenAdapters) {
  D3DHardwareScript hw = OneAdapter({{800, 600, 60, D3DFMT_X8R8G8B8}});
  // Eleven copies join the original, so twelve adapters are offered and the last two must be
  // dropped without failing the start.
  for (int i = 0; i < 11; ++i) hw.adapters.push_back(hw.adapters[0]);
  ASSERT_EQ(Start(&hw), 0);
  EXPECT_EQ(g_dx8.adapterCount, 10u);
}

// --- The hardware check and its log lines ----------------------------------

TEST_F(DeviceChoiceTest, TheHardwareCheckLogsEveryCandidateUpToTheOneTaken) {
  D3DHardwareScript hw = OneAdapter({{800, 600, 60, D3DFMT_X8R8G8B8}});
  ASSERT_EQ(Start(&hw), 0);
  std::string log = LogText();
  const char* expected[] = {
      "Init DX8 engine:\n",
      "\n-------- CHECKING HARDWARE CAPABILITIES ---\n",
      "CHECKING 8 FORMATS FOR RENDER TARGET SUPPORT...\n",
      "... D3DFMT_X8R8G8B8 \n",
      "OK HARDWARE SUPPORTS RENDER TARGET\n",
      "CHECKING 8 FORMATS FOR SIMPLE TREXTURE SUPPORT...\n",
      "... D3DFMT_X8R8G8B8 \n",
      "..OK HARDWARE SUPPORTS THIS TEXTURE FORMAT\n",
      "CHECKING 8 FORMATS FOR ALPHA TEXTURE SUPPORT...\n",
      "... D3DFMT_A8R8G8B8 \n",
      "..OK HARDWARE SUPPORTS THIS TEXTURE FORMAT\n",
      "\n--------------------------------------------\n",
  };
  // Each search begins just after the start of the previous match. The lines must therefore appear
  // in this order, other lines may stand between them, and the repeated X8R8G8B8 line has to be
  // found twice. The assertion stops the loop on a miss, as npos + 1 would wrap to 0 and search
  // from the top again.
  size_t at = 0;
  for (const char* line : expected) {
    size_t found = log.find(std::string(" : ") + line, at);
    ASSERT_NE(found, std::string::npos) << "missing after offset " << at << ": " << line << "\nlog:\n" << log;
    at = found + 1;
  }
  EXPECT_EQ(engine->m_bRenderTargets, 1);
  EXPECT_EQ(g_dx8.renderTargetFormat, D3DFMT_X8R8G8B8);
  EXPECT_EQ(g_dx8.alphaTextureFormat, D3DFMT_A8R8G8B8);
}

TEST_F(DeviceChoiceTest, RefusedRenderTargetsTurnThemOff) {
  D3DHardwareScript hw = OneAdapter({{800, 600, 60, D3DFMT_X8R8G8B8}});
  // Refuses all eight candidates. The start still succeeds, since render targets are optional.
  hw.adapters[0].hal.refusedRenderTargetFormats = {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R8G8B8,
                                                   D3DFMT_R5G6B5,   D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5,
                                                   D3DFMT_X4R4G4B4, D3DFMT_A4R4G4B4};
  ASSERT_EQ(Start(&hw), 0);
  std::string log = LogText();
  // The bracket opens the next log entry, so the eighth and last candidate was tried and its line
  // is complete.
  EXPECT_NE(log.find(" : ... D3DFMT_A4R4G4B4 \n[" ), std::string::npos);
  EXPECT_NE(log.find(" : HARDWARE NOT SUPPORTS RENDER TARGET\n"), std::string::npos);
  EXPECT_EQ(log.find("OK HARDWARE SUPPORTS RENDER TARGET"), std::string::npos);
  EXPECT_EQ(engine->m_bRenderTargets, 0);
}

TEST_F(DeviceChoiceTest, AnAlphaFormatFromTheFourthOnWarnsAndNoneKeepsTheDefaults) {
  D3DHardwareScript hw = OneAdapter({{800, 600, 60, D3DFMT_X8R8G8B8}});
  // With the three formats that carry alpha refused, the fourth candidate, X8R8G8B8, is taken and
  // the warning replaces the OK line.
  hw.adapters[0].hal.refusedTextureFormats = {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5};
  ASSERT_EQ(Start(&hw), 0);
  std::string log = LogText();
  EXPECT_NE(log.find("... D3DFMT_X8R8G8B8 \n"), std::string::npos);
  EXPECT_NE(log.find(" : ..WARNING! HARDWARE DOES NOT SUPPORT ALPHA TEXTURES, USING ANOTHER TEXTURE FORMAT\n"),
            std::string::npos);
  EXPECT_EQ(g_dx8.alphaTextureFormat, D3DFMT_X8R8G8B8);
  engine->Shutdown();

  // Nothing usable at all: defaults, and no verdict lines.
  hw.adapters[0].hal.refusedTextureFormats = {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R8G8B8,
                                              D3DFMT_R5G6B5,   D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5,
                                              D3DFMT_X4R4G4B4, D3DFMT_A4R4G4B4};
  // Empties the log of the first start, whose OK line for plain textures would otherwise be found
  // by the last check.
  m_dir.WriteFile("_save/log.txt", "");
  ASSERT_EQ(Start(&hw), 0);
  EXPECT_EQ(g_dx8.textureFormat, D3DFMT_X8R8G8B8);
  EXPECT_EQ(g_dx8.alphaTextureFormat, D3DFMT_A8R8G8B8);
  // The plain and the alpha check use this phrase in their OK lines, so one search covers both.
  EXPECT_EQ(LogText().find("THIS TEXTURE FORMAT"), std::string::npos);
}

// A format code without an entry is shown by its number, while an unlisted result code gets one
// fixed text. The result codes have the top bit set, hence the casts to int.
TEST(FormatNames, KnownCodesAndOthers) {
  EXPECT_STREQ(GetFormatName(20), "D3DFMT_R8G8B8");
  EXPECT_STREQ(GetFormatName(31), "D3DFMT_A2B10G10R10");
  EXPECT_STREQ(GetFormatName(50), "FMT#_50");
  EXPECT_STREQ(GetHResultName(int(0x8876086C)), "D3DERR_INVALIDCALL");
  EXPECT_STREQ(GetHResultName(int(0x8876017C)), "D3DERR_OUTOFVIDEOMEMORY");
  EXPECT_STREQ(GetHResultName(int(0x8007000E)), "E_OUTOFMEMORY");
  EXPECT_STREQ(GetHResultName(5), "unknown error");
}

}  // namespace
