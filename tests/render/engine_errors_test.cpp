// The "Game Engine" boxes.
#include <gtest/gtest.h>

#include "RenderFixture.h"

namespace {

// Checks the text, caption and icon of the box shown for each engine error code, and that the code
// is handed back to the caller. The first argument picks the message and the second the ending: 0
// adds nothing, 1 says the game will exit and 2 announces the reference rasterizer. Only ending 1
// uses the error icon. The boxes are captured, so they can be read back without anyone closing
// them.
struct ErrorCase {
  uint32_t code;
  const char* message;
};

// The last entry is a code with no message of its own, which must fall back to the generic text.
const ErrorCase kCases[] = {
    {0x82000005, "No hardware-accelerated Direct3D devices\nwere found."},
    {0x82000006, "The game requires functionality that is\nnot available on your Direct3D hardware\naccelerator."},
    {0x82000007, "Your Direct3D hardware accelerator cannot\nrender into a window.\n"},
    {0x82000008,
     "Your Direct3D hardware accelerator cannot\nrender into a window with the current\ndesktop display settings.\n"},
    {0x82000009,
     "The game requires functionality that is\nnot available on your Direct3D hardware\naccelerator with the current "
     "desktop display\nsettings.\n"},
    {0x8200000A, "A D3D object has a non-zero reference\ncount (meaning things were not properly\ncleaned up)."},
    {0x8200000B, "Could not load required media."},
    {0x8200000C, "Could not reset the Direct3D device."},
    {0x8007000E, "Not enough memory."},
    {0x8876017C, "Not enough video memory."},
    {0x12345678, "Generic application error. Enable\ndebug output for detailed information."},
};

TEST(ShowEngineError, EachCodeItsMessageAndEachKindItsEnding) {
  MessageCapture boxes;
  // No engine is started here, so the boxes are given no owner window.
  g_dx8.hWnd = nullptr;
  for (const ErrorCase& c : kCases) {
    // The capture collects boxes, so it is emptied before each case for the count of one to hold.
    boxes.Clear();
    EXPECT_EQ(ShowEngineError(int(c.code), 0), int(c.code));
    ASSERT_EQ(boxes.Count(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, c.message) << std::hex << c.code;
    EXPECT_EQ(boxes.Boxes()[0].caption, "Game Engine");
    EXPECT_EQ(boxes.Boxes()[0].flags & 0xF0u, unsigned(MB_ICONEXCLAMATION));
  }
  boxes.Clear();
  // The same code is used for endings 1 and 2, so the differences in text and icon come from the
  // second argument alone.
  ShowEngineError(int(0x8200000B), 1);
  EXPECT_EQ(boxes.Boxes()[0].text, "Could not load required media.\n\nThe game will now exit.");
  EXPECT_EQ(boxes.Boxes()[0].flags & 0xF0u, unsigned(MB_ICONERROR));
  boxes.Clear();
  ShowEngineError(int(0x8200000B), 2);
  EXPECT_EQ(boxes.Boxes()[0].text,
            "Could not load required media.\n\nSwitching to the reference rasterizer,\na software device that "
            "implements the entire\nDirect3D feature set, but runs very slowly.");
  EXPECT_EQ(boxes.Boxes()[0].flags & 0xF0u, unsigned(MB_ICONEXCLAMATION));
}

}  // namespace
