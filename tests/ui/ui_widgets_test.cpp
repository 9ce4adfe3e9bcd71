// Widgets through the manager: hit edges, buttons, check boxes, sliders,
// scrollers, the text input, the players list, Enter and Escape, the
// question box and screens replaced from callbacks.
#include <tuple>

#include "UiFixture.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCheck.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiPlayersList.h"
#include "engine/ui/UiScroller.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

namespace {

// Callbacks are plain functions without arguments, so what they do is recorded in globals. They
// outlive a single test, and the fixture's constructor resets the counters.
int g_clicks = 0;
int g_other = 0;
// -1 means that the callback has not run, since a check box value is 0 or 1.
int g_checkSeen = -1;
// Must point at the bound value before the check box is pressed, because SeeCheck reads through it
// without a test for null.
int* g_checkValue = nullptr;
void Click() { ++g_clicks; }
void OtherClick() { ++g_other; }
void SeeCheck() { g_checkSeen = *g_checkValue; }
// Loads another screen from inside a callback, which destroys the very widget that is being
// clicked. The test that uses it has to write ui/empty.ui first.
void ReplaceScreen() {
  ++g_clicks;
  g_uiManager.LoadScreen("ui\\empty.ui");
}

class WidgetTest : public UiTest {
 protected:
  // Runs after the UiTest constructor, so the folder, the engine and the fonts are ready when the
  // slot pictures are written and loaded.
  WidgetTest() {
    g_clicks = g_other = 0;
    g_checkSeen = -1;
    ButtonSlots();
  }
};

}  // namespace

// The picture of 50 x 30 at 100, 200 covers 100 to 150 and 200 to 230 with both ends included, so
// one pixel further out on any side is a miss.
TEST_F(WidgetTest, EveryEdgeOfAWidgetBelongsToIt) {
  Picture("ui/b.png", 50, 30);
  const std::string path = Screen("e.ui", "button_g b b.png b.png 100 200 0 0\nend\n");
  ASSERT_EQ(g_uiManager.LoadScreen(path.c_str()), 1);
  g_uiManager.SetCallback("b", Click);
  struct Point {
    int x, y;
    bool inside;
  };
  const Point points[] = {{100, 200, true},  {150, 230, true},  {100, 230, true}, {150, 200, true},
                          {99, 215, false},  {151, 215, false}, {125, 199, false}, {125, 231, false}};
  for (const Point& p : points) {
    g_clicks = 0;
    // OnMouse gives 1 when a widget took the event and 0 when nobody did, which is how a caller
    // can tell whether the click is still free.
    EXPECT_EQ(g_uiManager.OnMouse(MOUSE_LBUTTON_DOWN, p.x, p.y), p.inside ? 1 : 0) << p.x << "," << p.y;
    EXPECT_EQ(g_clicks, p.inside ? 1 : 0) << p.x << "," << p.y;
  }
}

// A button_g3 names one picture and finds the other two by the endings _h and _s, which is why
// three files are written for it.
TEST_F(WidgetTest, ButtonsFireOnThePressAndHoverOnMoves) {
  Picture("ui/b.png", 50, 30);
  Picture("ui/b_h.png", 50, 30);
  Picture("ui/b_s.png", 50, 30);
  const std::string path = Screen("b.ui",
                                  "button_t 1 1 t Caption 10 10 0 0 0 0\n"
                                  "button_g3 g3 b.png 300 10 0 0\n"
                                  "end\n");
  ASSERT_EQ(g_uiManager.LoadScreen(path.c_str()), 1);
  g_uiManager.SetCallback("t", Click);
  g_uiManager.SetCallback("g3", OtherClick);
  UiButton* t = As<UiButton>("t");
  // A move updates the hover state but is not taken, so the result is 0 even over a button.
  EXPECT_EQ(g_uiManager.OnMouse(MOUSE_MOVE, 20, 20), 0);
  EXPECT_EQ(t->m_hovered, 1);
  // The release does nothing; the callback belongs to the press.
  EXPECT_EQ(g_uiManager.OnMouse(MOUSE_LBUTTON_UP, 20, 20), 0);
  EXPECT_EQ(g_clicks, 0);
  EXPECT_EQ(g_uiManager.OnMouse(MOUSE_LBUTTON_DOWN, 20, 20), 1);
  EXPECT_EQ(g_clicks, 1);
  EXPECT_EQ(g_uiManager.OnMouse(MOUSE_MOVE, 500, 500), 0);
  // Leaving the button is noticed only through a move that arrives elsewhere, so moves must reach
  // the widgets even when the pointer is over none of them.
  EXPECT_EQ(t->m_hovered, 0);
  EXPECT_EQ(g_uiManager.OnMouse(MOUSE_LBUTTON_DOWN, 310, 20), 1);
  EXPECT_EQ(g_other, 1);
  // Hidden widgets take nothing.
  g_uiManager.SetVisible("t", false);
  // The place is the same as before, but a hidden button neither takes the press nor calls back,
  // so the count stays at 1.
  EXPECT_EQ(g_uiManager.OnMouse(MOUSE_LBUTTON_DOWN, 20, 20), 0);
  EXPECT_EQ(g_clicks, 1);
  // The three-picture kind keeps its pressed picture and gives all three back.
  UiButton* g3 = As<UiButton>("g3");
  EXPECT_TRUE(g3->m_pressedPicture.Loaded());
  // Close gives the pictures back without destroying the widget, so its fields can still be read
  // here.
  g3->Close();
  EXPECT_FALSE(g3->m_picture.Loaded());
  EXPECT_FALSE(g3->m_hoverPicture.Loaded());
  EXPECT_FALSE(g3->m_pressedPicture.Loaded());
}

TEST_F(WidgetTest, TextButtonsCentreTheirCaptionInTheSlotPicture) {
  // The last two numbers, 2 and -4, move the caption away from its centred place; the button
  // itself stays at 10, 100.
  const std::string path = Screen("b.ui", "button_t 1 1 t Play 10 100 0 0 2 -4\nend\n");
  ASSERT_EQ(g_uiManager.LoadScreen(path.c_str()), 1);
  m_engine.Clear();
  g_uiManager.DrawScreen();
  std::vector<RecordedRun> runs = GlyphRuns(m_engine);
  ASSERT_EQ(runs.size(), 1u);
  // Slot 1 is 120 x 40, the caption 40 x 20: x = 10 + 2 + (120 - 40) / 2,
  // y = 100 - 4 + (40 - 20) / 2.
  EXPECT_FLOAT_EQ(runs[0].x[0], 52);
  EXPECT_FLOAT_EQ(runs[0].y[0], 106);
  // The loop runs to the end and so keeps the last colour set. The pointer leads into the recorded
  // calls and holds only while nothing more is recorded.
  const EngineCall* c = nullptr;
  for (const EngineCall& call : m_engine.calls)
    if (call.op == "SetColor4f") c = &call;
  ASSERT_NE(c, nullptr);
  EXPECT_FLOAT_EQ(c->args[1], 0.7f);
}

TEST_F(WidgetTest, CheckBoxesFlipTheirValueBeforeTheCallback) {
  Picture("ui/off.png", 20, 20);
  Picture("ui/on.png", 20, 20);
  const std::string path = Screen("c.ui", "check c 10 10 off.png on.png on.png\nend\n");
  ASSERT_EQ(g_uiManager.LoadScreen(path.c_str()), 1);
  // Unbound: drawn as nothing and deaf to the mouse.
  EXPECT_EQ(g_uiManager.OnMouse(MOUSE_LBUTTON_DOWN, 15, 15), 0);
  int value = 1;
  g_checkValue = &value;
  ASSERT_NE(g_uiManager.BindCheck("c", &value), nullptr);
  g_uiManager.SetCallback("c", SeeCheck);
  EXPECT_EQ(g_uiManager.OnMouse(MOUSE_LBUTTON_DOWN, 15, 15), 1);
  EXPECT_EQ(value, 0);
  // The callback read the value as 0, so the flip comes first and a callback can act on the new
  // state.
  EXPECT_EQ(g_checkSeen, 0);
  // 30, 30 is the far corner, 10 + 20 both ways, and still belongs to the box.
  EXPECT_EQ(g_uiManager.OnMouse(MOUSE_LBUTTON_DOWN, 30, 30), 1);
  EXPECT_EQ(value, 1);
  // A value is bound only to a check box.
  EXPECT_EQ(g_uiManager.BindSlider("c", nullptr), nullptr);
  EXPECT_EQ(g_uiManager.BindCheck("nothing", &value), nullptr);
}

// The margin of 10 is taken off both ends of the track, so the travel is 200 - 2 * 10 = 180
// pixels, from x 110 to 290. Presses in the margins count as the nearer end.
TEST_F(WidgetTest, SlidersMapTheirTravelOntoZeroToOne) {
  Picture("ui/track.png", 200, 20);
  Picture("ui/knob.png", 16, 16);
  const std::string path = Screen("s.ui", "slider s track.png - 100 50 10 knob.png -5 0\nend\n");
  ASSERT_EQ(g_uiManager.LoadScreen(path.c_str()), 1);
  // Lies outside 0 to 1, so the first press has to write the value for its check to pass.
  float value = -1;
  ASSERT_NE(g_uiManager.BindSlider("s", &value), nullptr);
  g_uiManager.SetCallback("s", Click);
  struct Press {
    int x;
    float value;
  };
  for (Press p : {Press{110, 0.0f}, Press{290, 1.0f}, Press{200, 0.5f}, Press{100, 0.0f}, Press{300, 1.0f}}) {
    EXPECT_EQ(g_uiManager.OnMouse(MOUSE_LBUTTON_DOWN, p.x, 60), 1);
    // For example x 200 is 90 pixels into the travel, and 90 / 180 = 0.5.
    EXPECT_FLOAT_EQ(value, p.value) << p.x;
    EXPECT_EQ(g_uiManager.OnMouse(MOUSE_LBUTTON_UP, p.x, 60), 1);
  }
  // The callback runs for the press and again for the release, so five rounds make ten calls.
  EXPECT_EQ(g_clicks, 10);
  // A drag goes on outside the track until the button comes up.
  g_uiManager.OnMouse(MOUSE_LBUTTON_DOWN, 200, 60);
  // The pointer is far below the track, but the slider still holds it and only x matters: (155 -
  // 110) / 180 = 0.25.
  EXPECT_EQ(g_uiManager.OnMouse(MOUSE_MOVE, 155, 400), 1);
  EXPECT_FLOAT_EQ(value, 0.25f);
  // The release also sets the value once more, here limited to 0, and ends the drag; the move
  // after it is no longer taken although it is over the track.
  EXPECT_EQ(g_uiManager.OnMouse(MOUSE_LBUTTON_UP, 0, 400), 1);
  EXPECT_FLOAT_EQ(value, 0.0f);
  EXPECT_EQ(g_uiManager.OnMouse(MOUSE_MOVE, 250, 60), 0);
  EXPECT_FLOAT_EQ(value, 0.0f);
  // The knob stands at left + margin + knob offset + travel x value.
  value = 0.5f;
  m_engine.Clear();
  g_uiManager.DrawScreen();
  std::vector<EngineCall> sprites = m_engine.Calls("DrawSprite");
  ASSERT_FALSE(sprites.empty());
  // The knob is drawn after the track, so it is the last sprite. The 90 is the travel of 180 times
  // 0.5, and the knob offset of -5 moves only the picture, not the mapping.
  EXPECT_FLOAT_EQ(sprites.back().args[0], 100 + 10 - 5 + 90);
}

// The track of 20 loses 10 at both ends, so the travel is 0 and the usual division would have
// nothing to divide by. The press is still taken and replaces 0.7 with 0.
TEST_F(WidgetTest, ASliderWithoutTravelGivesZero) {
  Picture("ui/track.png", 20, 20);
  const std::string path = Screen("s.ui", "slider s track.png - 100 50 10 - 0 0\nend\n");
  ASSERT_EQ(g_uiManager.LoadScreen(path.c_str()), 1);
  float value = 0.7f;
  g_uiManager.BindSlider("s", &value);
  EXPECT_EQ(g_uiManager.OnMouse(MOUSE_LBUTTON_DOWN, 110, 60), 1);
  EXPECT_EQ(value, 0.0f);
}

TEST_F(WidgetTest, ScrollerThumbShowsTheVisibleShare) {
  const std::string path = Screen("s.ui", "scroller sc 500 100 10 200 20 20 80 90 90 90\nend\n");
  ASSERT_EQ(g_uiManager.LoadScreen(path.c_str()), 1);
  // Both values stay with the caller: the scroller reads the total length and writes the position
  // through the bound pointers.
  float position = 0, total = 800;
  ASSERT_NE(g_uiManager.BindScroller("sc", &position, &total), nullptr);
  m_engine.Clear();
  g_uiManager.DrawScreen();
  std::vector<EngineCall> rects = m_engine.Calls("DrawSprite");
  ASSERT_EQ(rects.size(), 2u);
  // A content four times the track: a thumb of a quarter, outline then fill.
  EXPECT_EQ(rects[0].args, (std::vector<float>{500, 100, 10, 50, 0, 0, 1, 1}));
  EXPECT_EQ(rects[1].args, (std::vector<float>{501, 101, 8, 48, 0, 0, 1, 1}));
  // The rectangles are plain colour, so texturing is switched off first. It has to be on again at
  // the end, or whatever is drawn next would lose its picture.
  EXPECT_EQ(m_engine.Calls("SetState").front().args, (std::vector<float>{ES_TEXTURE, 0}));
  EXPECT_EQ(m_engine.Calls("SetState").back().args, (std::vector<float>{ES_TEXTURE, 1}));

  // Grabbing the thumb keeps the grab point under the pointer.
  EXPECT_EQ(g_uiManager.OnMouse(MOUSE_LBUTTON_DOWN, 505, 110), 1);
  g_uiManager.OnMouse(MOUSE_MOVE, 505, 160);
  // One pixel of the track stands for 800 / 200 = 4 of the content, so a drag of 50 pixels gives
  // 200.
  EXPECT_FLOAT_EQ(position, 200);
  g_uiManager.OnMouse(MOUSE_MOVE, 505, 1000);
  // The drag stops where the last 200 of the content fill the track: 800 - 200.
  EXPECT_FLOAT_EQ(position, 600);  // total - track length
  g_uiManager.OnMouse(MOUSE_LBUTTON_UP, 505, 1000);
  g_uiManager.OnMouse(MOUSE_MOVE, 505, 100);
  // After the release a move changes nothing, even over the bar.
  EXPECT_FLOAT_EQ(position, 600);
  // A press elsewhere on the bar jumps there (the thumb is where it was
  // last drawn).
  g_uiManager.DrawScreen();
  EXPECT_EQ(g_uiManager.OnMouse(MOUSE_LBUTTON_DOWN, 505, 150), 1);
  // The thumb now stands at 250 to 300, so the press at 150 is outside it. Its top jumps to the
  // pointer: (150 - 100) * 4 = 200.
  EXPECT_FLOAT_EQ(position, 200);
  g_uiManager.OnMouse(MOUSE_LBUTTON_UP, 505, 150);

  // Content no longer than the track takes no input, and an empty one
  // draws a full thumb without dividing by nothing.
  for (float t : {200.0f, 0.0f}) {
    total = t;
    position = 0;
    EXPECT_EQ(g_uiManager.OnMouse(MOUSE_LBUTTON_DOWN, 505, 150), 0) << t;
    m_engine.Clear();
    g_uiManager.DrawScreen();
    rects = m_engine.Calls("DrawSprite");
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_TRUE(AllFinite(rects[0]));
    // In both cases the thumb fills the whole track of 200, for a total of 0 as well as for one
    // equal to the track.
    EXPECT_EQ(rects[0].args[3], 200) << t;
  }
}

// Both inputs receive every key, and OnKey gives 1 as soon as one of them takes it. To test one
// field's limit the other is therefore filled or emptied first, so that it cannot hide the result.
TEST_F(WidgetTest, TheInputTakesLettersDigitsAndBlanksWithinItsLimits) {
  Picture("ui/field.png", 260, 40);
  const std::string path = Screen("i.ui", "input name 1 field.png 10 10\ninput wide 5 field.png 10 100\nend\n");
  ASSERT_EQ(g_uiManager.LoadScreen(path.c_str()), 1);
  for (int key : {'A', 'Z', '0', '9', ' '}) EXPECT_EQ(g_uiManager.OnKey(key), 1) << key;
  EXPECT_STREQ(g_uiManager.GetInputText("name"), "AZ09 ");
  // Keypad and function keys type nothing, nor do other codes.
  for (int key : {0x61, 0x70, 0x7A, 0x2E + 1, 0xBA, 13, 27}) EXPECT_EQ(g_uiManager.OnKey(key), 0) << key;
  EXPECT_STREQ(g_uiManager.GetInputText("name"), "AZ09 ");
  // Fifteen characters at most (font 1: 10 pixels a glyph)...
  g_uiManager.SetInputText("wide", "ABCDEFGHIJKL");
  g_uiManager.SetInputText("name", "ABCDEFGHIJKLMN");
  // Makes the fifteenth character; at 150 pixels the width limit is still far away, so the refusal
  // of the next key is due to the count.
  EXPECT_EQ(g_uiManager.OnKey('O'), 1);
  EXPECT_EQ(g_uiManager.OnKey('P'), 0);
  EXPECT_STREQ(g_uiManager.GetInputText("name"), "ABCDEFGHIJKLMNO");
  // ...and nothing more once the text is 240 pixels wide (font 5: 20 a glyph).
  g_uiManager.SetInputText("wide", "ABCDEFGHIJK");
  g_uiManager.SetInputText("name", "");
  // The width is tested before the character is added: 220 is below 240, so the key is accepted
  // and the text ends at exactly 240.
  EXPECT_EQ(g_uiManager.OnKey('L'), 1);  // 220 pixels before it
  EXPECT_STREQ(g_uiManager.GetInputText("wide"), "ABCDEFGHIJKL");
  g_uiManager.OnKey('M');
  EXPECT_STREQ(g_uiManager.GetInputText("wide"), "ABCDEFGHIJKL");
  // The narrow field accepted both keys, the one the wide field refused included.
  EXPECT_STREQ(g_uiManager.GetInputText("name"), "LM");
  // Backspace and Delete take the last character; on an empty field, nothing.
  g_uiManager.SetInputText("wide", "");
  // 8 is Backspace and 46 Delete. "wide" is empty, so the two keys take away the M and the L of
  // "name", and the third finds nothing left to remove.
  EXPECT_EQ(g_uiManager.OnKey(8), 1);
  EXPECT_EQ(g_uiManager.OnKey(46), 1);
  EXPECT_EQ(g_uiManager.OnKey(8), 0);
  EXPECT_STREQ(g_uiManager.GetInputText("name"), "");
  // SetInputText keeps at most 127 characters.
  std::string big(300, 'Q');
  g_uiManager.SetInputText("name", big.c_str());
  // Text set by the program is not held to the fifteen characters that apply to typing, only to
  // this larger limit.
  EXPECT_EQ(std::string(g_uiManager.GetInputText("name")), std::string(127, 'Q'));
  // An unknown name gives null, not an empty text, so the caller can tell the two apart; setting
  // such a name changes nothing.
  EXPECT_EQ(g_uiManager.GetInputText("none"), nullptr);
  g_uiManager.SetInputText("none", "x");
}

// The time of the updates adds up until the caret changes: 0.2 is not enough, 0.4 in total shows
// it, and a further 0.6 hides it again.
TEST_F(WidgetTest, TheCaretBlinksAndShowsAfterEveryKey) {
  Picture("ui/field.png", 260, 40);
  const std::string path = Screen("i.ui", "input name 1 field.png 10 10\nend\n");
  ASSERT_EQ(g_uiManager.LoadScreen(path.c_str()), 1);
  UiInput* in = As<UiInput>("name");
  EXPECT_EQ(in->m_caretVisible, 0);
  g_uiManager.Update(0.2f);
  EXPECT_EQ(in->m_caretVisible, 0);
  g_uiManager.Update(0.2f);
  EXPECT_EQ(in->m_caretVisible, 1);
  g_uiManager.Update(0.6f);
  EXPECT_EQ(in->m_caretVisible, 0);
  g_uiManager.OnKey(0x70);
  // 0x70 types nothing, yet the caret appears: a key makes it visible whether or not it changes
  // the text.
  EXPECT_EQ(in->m_caretVisible, 1);
  g_uiManager.SetInputText("name", "AB");
  m_engine.Clear();
  g_uiManager.DrawScreen();
  std::vector<RecordedRun> runs = GlyphRuns(m_engine);
  ASSERT_EQ(runs.size(), 2u);
  // The text starts 10 pixels inside the field, whose left edge is at 10.
  EXPECT_FLOAT_EQ(runs[0].x[0], 20);
  EXPECT_FLOAT_EQ(runs[0].y[0], 20);
  // Two glyphs of 10 pixels after the start at 20. The caret is a run of its own, which makes two
  // runs for one field.
  EXPECT_FLOAT_EQ(runs[1].x[0], 40);  // the caret after the text
}

// Pressing a row that is not selected only selects it; pressing the selected row again runs the
// callback. The first name is selected from the start, so a single press on it would already
// confirm.
TEST_F(WidgetTest, ThePlayersListSelectsFirstAndConfirmsSecond) {
  Picture("ui/row.png", 200, 23);
  m_dir.WriteFile("_save/players.cfg", "Ann\nBob\nX\nCid\n");
  const std::string path = Screen("p.ui", "playersList 1 100 100 row.png row.png\nend\n");
  ASSERT_EQ(g_uiManager.LoadScreen(path.c_str()), 1);
  g_uiManager.SetCallback("playersList", Click);
  UiPlayersList* list = As<UiPlayersList>("playersList");
  // Lines shorter than two characters are no players.
  ASSERT_EQ(list->m_rows.GetSize(), 3);
  EXPECT_STREQ(g_uiManager.GetSelectedPlayerName(), "Ann");
  // The list's top, 5 of border, two rows of 23 and then 10 pixels into the third row: 161.
  const int rowY = 100 + 5 + 23 * 2 + 10;  // Cid
  EXPECT_EQ(g_uiManager.OnMouse(MOUSE_MOVE, 150, rowY), 0);
  EXPECT_EQ(list->m_hovered, 2);
  // The press is taken, but it only changes the selection, so the callback has not run yet.
  EXPECT_EQ(g_uiManager.OnMouse(MOUSE_LBUTTON_DOWN, 150, rowY), 1);
  EXPECT_EQ(g_clicks, 0);
  EXPECT_STREQ(g_uiManager.GetSelectedPlayerName(), "Cid");
  EXPECT_EQ(g_uiManager.OnMouse(MOUSE_LBUTTON_DOWN, 150, rowY), 1);
  EXPECT_EQ(g_clicks, 1);
  g_uiManager.SelectPlayer("Bob");
  EXPECT_STREQ(g_uiManager.GetSelectedPlayerName(), "Bob");
  // Names are compared with their case, and a name that is not found leaves the selection as it
  // was.
  g_uiManager.SelectPlayer("bob");
  EXPECT_STREQ(g_uiManager.GetSelectedPlayerName(), "Bob");
  // A name gone from the file takes its row with it.
  m_dir.WriteFile("_save/players.cfg", "Ann\nBob\n");
  // The file is read again and the selection is kept by name. Afterwards the third row is gone, so
  // a press at its old place is no longer taken.
  g_uiManager.ReloadPlayers();
  EXPECT_EQ(list->m_rows.GetSize(), 2);
  EXPECT_STREQ(g_uiManager.GetSelectedPlayerName(), "Bob");
  EXPECT_EQ(g_uiManager.OnMouse(MOUSE_LBUTTON_DOWN, 150, rowY), 0);
  // Names are drawn centred on row left + 180.
  m_engine.Clear();
  g_uiManager.DrawScreen();
  std::vector<RecordedRun> runs = GlyphRuns(m_engine);
  ASSERT_EQ(runs.size(), 2u);
  // The row's left edge is 109, so the centre is at 289. "Ann" is 30 pixels wide and starts 15 to
  // the left of that, at 274.
  EXPECT_FLOAT_EQ(runs[0].x[0], 109 + 180 - 15);
}

TEST_F(WidgetTest, PlayerOperationsWithoutAListAreHarmless) {
  const std::string path = Screen("p.ui", "text 1 playersList 0 0 10 10 not a list\nend\n");
  // The first round has no widgets at all. The second finds the name playersList on a text widget,
  // so looking up the name is not enough and the type has to be checked too.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(g_uiManager.GetSelectedPlayerName(), nullptr);
    g_uiManager.SelectPlayer("Ann");
    g_uiManager.ReloadPlayers();
    ASSERT_EQ(g_uiManager.LoadScreen(path.c_str()), 1);
  }
  // An empty players file: a list without rows.
  m_dir.WriteFile("_save/players.cfg", "");
  const std::string list = Screen("l.ui", "playersList 1 100 100 - -\nend\n");
  ASSERT_EQ(g_uiManager.LoadScreen(list.c_str()), 1);
  // A list exists here but has no rows, so there is no selected name to give and the answer is
  // null, as without a list.
  EXPECT_EQ(g_uiManager.GetSelectedPlayerName(), nullptr);
  EXPECT_EQ(g_uiManager.OnMouse(MOUSE_LBUTTON_DOWN, 110, 110), 0);
  g_uiManager.DrawScreen();
}

// The control names are looked up when the key is pressed, so they may be set after the screen is
// loaded. The fixture empties them again, since the manager outlives the test.
TEST_F(WidgetTest, EnterAndEscapeFireTheirControls) {
  Picture("ui/field.png", 260, 40);
  const std::string path = Screen("k.ui",
                                  "button_t 1 1 ok Ok 10 10 0 0 0 0\n"
                                  "button_t 1 1 back Back 10 100 0 0 0 0\n"
                                  "input name 1 field.png 10 300\n"
                                  "end\n");
  ASSERT_EQ(g_uiManager.LoadScreen(path.c_str()), 1);
  g_uiManager.SetCallback("ok", Click);
  g_uiManager.SetCallback("back", OtherClick);
  // The input on this screen gets the key as well, but Enter types nothing, so the result stays 0.
  EXPECT_EQ(g_uiManager.OnKey(13), 0);  // no Enter control yet
  g_uiManager.m_enterControl = "ok";
  g_uiManager.m_escapeControl = "back";
  EXPECT_EQ(g_uiManager.OnKey(13), 1);
  EXPECT_EQ(g_uiManager.OnKey(27), 1);
  EXPECT_EQ(g_clicks, 1);
  EXPECT_EQ(g_other, 1);
  // A control without a callback passes the key on to the widgets.
  g_uiManager.m_enterControl = "name";
  UiInput* in = As<UiInput>("name");
  // Hidden by hand, so that a visible caret afterwards proves the key did reach the input.
  in->m_caretVisible = 0;
  EXPECT_EQ(g_uiManager.OnKey(13), 0);
  EXPECT_EQ(in->m_caretVisible, 1);
  g_uiManager.m_escapeControl = "missing";
  // A name that matches no widget is treated like no control at all.
  EXPECT_EQ(g_uiManager.OnKey(27), 0);
}

TEST_F(WidgetTest, EveryInputOfTheActiveLayerGetsTheKey) {
  Picture("ui/field.png", 260, 40);
  const std::string path = Screen("k.ui", "input a 1 field.png 10 10\ninput b 1 field.png 10 100\nend\n");
  ASSERT_EQ(g_uiManager.LoadScreen(path.c_str()), 1);
  // There is no focus: one key is typed into both fields.
  EXPECT_EQ(g_uiManager.OnKey('Q'), 1);
  EXPECT_STREQ(g_uiManager.GetInputText("a"), "Q");
  EXPECT_STREQ(g_uiManager.GetInputText("b"), "Q");
  g_uiManager.AskDialog("Title", "Text", ASK_OK);
  // The dialog is a new active layer without an input, so the key finds no taker and the fields on
  // the screen below keep their text.
  EXPECT_EQ(g_uiManager.OnKey('R'), 0);
  EXPECT_STREQ(g_uiManager.GetInputText("a"), "Q");
}

// One kind of question box with the answers it should build. The expected buttons are listed in
// the order in which they are created, from left to right.
struct AskCase {
  const char* name;
  int kind;
  // Null in both captions asks for the built-in words such as "Yes" and "No".
  const char* caption1;
  const char* caption2;
  // name, caption, left, slot width of each button
  std::vector<std::tuple<std::string, std::string, int, int>> buttons;
};

// Takes the counters and slot pictures from WidgetTest and adds the case as a parameter.
class AskDialogTest : public WidgetTest, public ::testing::WithParamInterface<AskCase> {};

TEST_P(AskDialogTest, BuildsTheBoxAndItsAnswers) {
  const AskCase& c = GetParam();
  Picture("ui/ask_dialog.png", 400, 240);
  // This button covers 380 to 500 and 330 to 358, so it lies under the box, and a press at 385,
  // 335 is above the answers, which start at 350.
  const std::string path = Screen("s.ui", "button_t 1 1 play Play 380 330 0 0 0 0\nend\n");
  ASSERT_EQ(g_uiManager.LoadScreen(path.c_str()), 1);
  g_uiManager.SetCallback("play", Click);

  g_uiManager.AskDialog("Quit", "Really leave the game now?", c.kind, c.caption1, c.caption2);
  // The four are the screen's button, the box, its title and its message; the answers follow from
  // index 4.
  ASSERT_EQ(g_uiManager.WidgetCount(), 4 + static_cast<int>(c.buttons.size()));
  EXPECT_EQ(g_uiManager.m_activeLayer, 1);
  UiElement* box = g_uiManager.Widget(1);
  EXPECT_STREQ(box->m_name, "topBase");
  // The 400 x 240 picture is in the middle of the screen: (800 - 400) / 2 = 200 and (600 - 240) /
  // 2 = 180.
  EXPECT_EQ(box->m_left, 200);
  EXPECT_EQ(box->m_top, 180);
  EXPECT_EQ(box->m_right, 600);
  EXPECT_EQ(box->m_bottom, 420);
  UiText* title = dynamic_cast<UiText*>(g_uiManager.Widget(2));
  ASSERT_NE(title, nullptr);
  // "Quit" is 40 pixels wide in a font of 10 a glyph, so a title centred on 395 reaches from 375
  // to 415.
  EXPECT_EQ(title->m_left, 395 - 20);
  EXPECT_EQ(title->m_right, 395 - 20 + 40);
  EXPECT_EQ(title->m_font, 3);
  UiText* message = dynamic_cast<UiText*>(g_uiManager.Widget(3));
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->m_left, 235);
  EXPECT_EQ(message->m_right, 235 + 310);
  for (size_t i = 0; i < c.buttons.size(); ++i) {
    UiButton* b = dynamic_cast<UiButton*>(g_uiManager.Widget(4 + static_cast<int>(i)));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(std::string(b->m_name), std::get<0>(c.buttons[i]));
    EXPECT_EQ(std::string(b->m_caption), std::get<1>(c.buttons[i]));
    EXPECT_EQ(b->m_left, std::get<2>(c.buttons[i]));
    EXPECT_EQ(b->m_top, 350);
    EXPECT_EQ(b->m_right - b->m_left, std::get<3>(c.buttons[i]));
    EXPECT_EQ(b->m_bottom, 350 + 40 - 12);
    EXPECT_EQ(b->m_layer, 1);
  }
  for (int i = 1; i < g_uiManager.WidgetCount(); ++i) EXPECT_EQ(g_uiManager.Widget(i)->m_layer, 1);

  // The screen's button under the box no longer reacts; the answers do.
  EXPECT_EQ(g_uiManager.OnMouse(MOUSE_LBUTTON_DOWN, 385, 335), 0);
  EXPECT_EQ(g_clicks, 0);
  if (!c.buttons.empty()) {
    g_uiManager.SetCallback(std::get<0>(c.buttons[0]).c_str(), OtherClick);
    // Five pixels inside the first answer's top left corner. Answering does not close the box by
    // itself; this callback only counts.
    EXPECT_EQ(g_uiManager.OnMouse(MOUSE_LBUTTON_DOWN, std::get<2>(c.buttons[0]) + 5, 355), 1);
    EXPECT_EQ(g_other, 1);
  }
  // The dialog is drawn by DrawDialog only.
  m_engine.Clear();
  g_uiManager.DrawScreen();
  // The single run is the caption of "play".
  EXPECT_EQ(GlyphRuns(m_engine).size(), 1u);
  m_engine.Clear();
  g_uiManager.DrawDialog();
  // The title and the message make two runs, and each answer adds its caption.
  EXPECT_EQ(GlyphRuns(m_engine).size(), 2 + c.buttons.size());

  g_uiManager.CloseDialog();
  EXPECT_EQ(g_uiManager.WidgetCount(), 1);
  EXPECT_EQ(g_uiManager.m_activeLayer, 0);
  // With the dialog gone, layer 0 is active again, and the same press that was ignored before now
  // clicks the button. Its callback has survived the dialog.
  EXPECT_EQ(g_uiManager.OnMouse(MOUSE_LBUTTON_DOWN, 385, 335), 1);
  EXPECT_EQ(g_clicks, 1);
}

// The built-in captions use buttons of 120, while the captioned case uses the 180 wide slot 3 for
// both answers, even for the short "Quit". A single Ok is centred on 395: 335 + 60. An unknown
// kind still opens the box with its title and message, but without a button.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AskDialogTest,
    ::testing::Values(AskCase{"YesNo", ASK_YES_NO, nullptr, nullptr, {{"yes", "Yes", 268, 120}, {"no", "No", 407, 120}}},
                      AskCase{"YesNoCaptioned", ASK_YES_NO, "Save and quit", "Quit", {{"yes", "Save and quit", 213, 180},
                                                                                      {"no", "Quit", 402, 180}}},
                      AskCase{"Ok", ASK_OK, nullptr, nullptr, {{"ok", "Ok", 335, 120}}},
                      AskCase{"OkCancel", ASK_OK_CANCEL, nullptr, nullptr, {{"ok", "Ok", 268, 120},
                                                                             {"cancel", "Cancel", 407, 120}}},
                      AskCase{"UnknownKind", 7, nullptr, nullptr, {}}),
    [](const ::testing::TestParamInfo<AskCase>& i) { return std::string(i.param.name); });

TEST_F(WidgetTest, ACallbackMayReplaceTheScreenUnderTheMouse) {
  m_dir.WriteFile("ui/empty.ui", "BEGIN\nend\n");
  // Both buttons lie on the same spot, so the second would be hit next if the manager went on
  // through its widgets after the first callback.
  const std::string path = Screen("r.ui",
                                  "button_t 1 1 a A 10 10 0 0 0 0\n"
                                  "button_t 1 1 b B 10 10 0 0 0 0\n"
                                  "end\n");
  ASSERT_EQ(g_uiManager.LoadScreen(path.c_str()), 1);
  g_uiManager.SetCallback("a", ReplaceScreen);
  g_uiManager.SetCallback("b", OtherClick);
  EXPECT_EQ(g_uiManager.OnMouse(MOUSE_LBUTTON_DOWN, 20, 20), 1);
  EXPECT_EQ(g_clicks, 1);
  // The press ends with the first callback. By then both buttons are destroyed, so going on would
  // mean using freed widgets.
  EXPECT_EQ(g_other, 0);
  EXPECT_EQ(g_uiManager.WidgetCount(), 0);
  ASSERT_EQ(g_uiManager.LoadScreen(path.c_str()), 1);
  g_uiManager.SetCallback("a", ReplaceScreen);
  // The same replacement through the Enter key, which takes another path to the callback. The
  // screen has to be loaded again because the first round emptied it.
  g_uiManager.m_enterControl = "a";
  EXPECT_EQ(g_uiManager.OnKey(13), 1);
  EXPECT_EQ(g_uiManager.WidgetCount(), 0);
  g_uiManager.Click("missing");
}

TEST_F(WidgetTest, TextWidgetsDrawTheirWholeTextAsPlainText) {
  std::string words;
  // Percent signs in a text must come out as they are. Used as a format string they would ask for
  // arguments that do not exist, and a formatting buffer would cut the text at 255 characters,
  // below the limit checked at the end.
  for (int i = 0; i < 60; ++i) words += "%s%n ";
  const std::string path = Screen("t.ui", "text 1 t 0 0 780 600 " + words + "\nend\n");
  ASSERT_EQ(g_uiManager.LoadScreen(path.c_str()), 1);
  m_engine.Clear();
  g_uiManager.DrawScreen();
  std::vector<RecordedRun> runs = GlyphRuns(m_engine);
  ASSERT_EQ(runs.size(), 1u);
  // 300 characters of which no blank starts a line: every one is drawn.
  size_t drawn = runs[0].x.size();
  // The range leaves room for the blanks that are skipped where a line breaks, so the test does
  // not depend on the exact breaks.
  EXPECT_GE(drawn, 290u);
  EXPECT_LE(drawn, 300u);
}

TEST_F(WidgetTest, EveryPictureAScreenLoadedIsGivenBackWhenItGoes) {
  // The _h and _s files are there for button_g3, which finds them by name.
  for (const char* p : {"ui/bg.png", "ui/g.png", "ui/g_h.png", "ui/g_s.png", "ui/t.png", "ui/x.png", "ui/k.png",
                        "ui/off.png", "ui/on.png", "ui/hov.png", "ui/f.png", "ui/row.png", "ui/sel.png"})
    Picture(p, 32, 32);
  m_dir.WriteFile("_save/players.cfg", "Ann\n");
  const std::string path = Screen("all.ui",
                                  "bg b bg.png 0 0 0 0\n"
                                  "button_g3 g3 g.png 0 0 0 0\n"
                                  "button_g g g.png g_h.png 0 0 0 0\n"
                                  "slider s t.png x.png 0 0 2 k.png 0 0\n"
                                  "check c 0 0 off.png on.png hov.png\n"
                                  "input i 1 f.png 0 0\n"
                                  "playersList 1 0 0 row.png sel.png\n"
                                  "end\n");
  // Drops the calls the slot pictures made in the constructor. They belong to the manager and stay
  // loaded, so they must not enter the comparison.
  m_engine.Clear();
  ASSERT_EQ(g_uiManager.LoadScreen(path.c_str()), 1);
  const int made = m_engine.Count("CreateTexture");
  // 1 + 3 (picture, hover, pressed) + 2 + 3 (knob, track, extra) + 3 + 1 + 2.
  EXPECT_EQ(made, 15);
  g_uiManager.AskDialog("t", "m", ASK_OK);
  // Even a load that fails first takes down the old screen and the dialog above it, so everything
  // both had loaded must be given back by now.
  EXPECT_EQ(g_uiManager.LoadScreen("ui\\nothing.ui"), 0);
  EXPECT_EQ(m_engine.Count("DeleteTexture"), m_engine.Count("CreateTexture"));
}
