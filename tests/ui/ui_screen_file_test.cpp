// Reading screen files: commands, comments, offsets, centring, the base
// origin, rest-of-line texts and refused files.
#include <fstream>
#include <sstream>

#include "UiFixture.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCheck.h"
#include "engine/ui/UiHyperlink.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiPlayersList.h"
#include "engine/ui/UiScroller.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

namespace {

struct Rect {
  int l, t, r, b;
};
// The ASSERT leaves only this helper, so a missing widget fails the test without ending it and
// without reading through null. The edges use EXPECT, so one run reports every wrong edge.
void ExpectEdges(const UiElement* e, Rect want, const char* what) {
  ASSERT_NE(e, nullptr) << what;
  EXPECT_EQ(e->m_left, want.l) << what;
  EXPECT_EQ(e->m_top, want.t) << what;
  EXPECT_EQ(e->m_right, want.r) << what;
  EXPECT_EQ(e->m_bottom, want.b) << what;
}

}  // namespace

using ScreenFileTest = UiTest;

TEST_F(ScreenFileTest, CommandWordsInAnyCaseCommentsAndTheLinesBeforeBegin) {
  Picture("ui/p.png", 64, 32);
  // Written directly because Screen() would put its own BEGIN in front, and the lines before BEGIN
  // are the point here.
  m_dir.WriteFile("ui/s.ui",
                  "bg before p.png 0 0 0 0\n"
                  "this line is not read either\n"
                  "BEGIN\n"
                  "BG one p.png 10 10 0 0\n"
                  "-- bg hidden1 p.png 0 0 0 0\n"
                  "Bg two p.png 20 20 0 0 //x bg hidden2 p.png 0 0 0 0\n"
                  "--x\n"
                  "bg three p.png 30 30 0 0\n"
                  "END\n"
                  "bg after p.png 0 0 0 0\n");
  ASSERT_EQ(g_uiManager.LoadScreen("ui\\s.ui"), 1);
  // Of the seven bg commands in the file, one stands before BEGIN, two are in comments and one
  // follows END, which leaves three.
  ASSERT_EQ(g_uiManager.WidgetCount(), 3);
  EXPECT_STREQ(g_uiManager.Widget(0)->m_name, "one");
  EXPECT_STREQ(g_uiManager.Widget(1)->m_name, "two");
  EXPECT_STREQ(g_uiManager.Widget(2)->m_name, "three");
  // Init took the picture's size.
  ExpectEdges(W("two"), {20, 20, 84, 52}, "two");
  EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(ScreenFileTest, OffsetMovesLeftAndTopOfOffsetCommandsOnly) {
  // The list needs at least two names, since the second row's position is checked below.
  m_dir.WriteFile("_save/players.cfg", "Ann\nBob\n");
  const std::string path = Screen("o.ui",
                                  "offset 10 20\n"
                                  "text 1 t 100 100 300 300 words\n"
                                  "check c 100 100 - - -\n"
                                  "hyperlink h 1 100 100 link\n"
                                  "slider s - - 100 100 10 - 0 0\n"
                                  "input i 1 - 100 100\n"
                                  "scroller sc 100 100 12 200 50 50 50 90 90 90\n"
                                  "playersList 1 100 100 - -\n"
                                  "offset 0 0\n"
                                  "text 1 t2 100 100 300 300 words\n"
                                  "end\n");
  ASSERT_EQ(g_uiManager.LoadScreen(path.c_str()), 1);
  // The text keeps its right and bottom as written: its wrapping width.
  ExpectEdges(W("t"), {110, 120, 300, 300}, "text");
  // Check boxes, hyperlinks and sliders keep the place written in the file; the offset of 10, 20
  // does not reach them.
  EXPECT_EQ(W("c")->m_left, 100);
  EXPECT_EQ(W("c")->m_top, 100);
  EXPECT_EQ(W("h")->m_left, 100);
  EXPECT_EQ(W("s")->m_left, 100);
  EXPECT_EQ(W("s")->m_top, 100);
  EXPECT_EQ(W("i")->m_left, 110);
  EXPECT_EQ(W("i")->m_top, 120);
  // The scroller's size is added after the offset.
  ExpectEdges(W("sc"), {110, 120, 122, 320}, "scroller");
  // A scroller's direction follows from its shape: 12 wide and 200 high makes it vertical.
  EXPECT_EQ(As<UiScroller>("sc")->m_vertical, 1);
  EXPECT_EQ(W("playersList")->m_left, 110);
  // The second row starts at the shifted list top 120, plus 5 of border, plus one row of 23, which
  // is 148.
  EXPECT_EQ(As<UiPlayersList>("playersList")->m_rows[1].top, 120 + 5 + 23);
  ExpectEdges(W("t2"), {100, 100, 300, 300}, "text after offset 0 0");
}

TEST_F(ScreenFileTest, OffsetAndBaseStartAgainWithEveryFile) {
  // This file ends with an offset of 50, 50 and a base at 250, 100 still in force. LoadDialog
  // keeps these widgets, so the base still exists while the second file is read. If either value
  // were carried over, "t" would land beyond 10, 10.
  const std::string a = Screen("a.ui", "offset 50 50\ntext 1 base 200 50 300 300 x\nend\n");
  const std::string b = Screen("b.ui", "text 1 t 10 10 300 300 x\nend\n");
  ASSERT_EQ(g_uiManager.LoadScreen(a.c_str()), 1);
  ASSERT_EQ(g_uiManager.LoadDialog(b.c_str()), 1);
  EXPECT_EQ(W("t")->m_left, 10);
  EXPECT_EQ(W("t")->m_top, 10);
}

TEST_F(ScreenFileTest, LeftOfMinus100CentresOnTheScreen) {
  // The button takes its size from slot 0, so the slot pictures must be loaded before the screen.
  ButtonSlots();
  Picture("ui/wide.png", 300, 50);
  const std::string path = Screen("c.ui",
                                  "bg panel wide.png -100 40 0 0\n"
                                  "button_t 0 1 go Go -100 100 0 0 0 0\n"
                                  "hyperlink link 1 -100 200 Hello world\n"
                                  "offset 10 0\n"
                                  "bg shifted wide.png -110 300 0 0\n"
                                  "bg notCentred wide.png -100 400 0 0\n"
                                  "end\n");
  ASSERT_EQ(g_uiManager.LoadScreen(path.c_str()), 1);
  // Every widget counts as 100 wide for centring, whatever its picture.
  ExpectEdges(W("panel"), {350, 40, 650, 90}, "background");
  // The width is the slot's 120, but the bottom is 100 + 40 - 12 = 128: the lowest 12 rows of a
  // slot picture are not part of the button.
  ExpectEdges(W("go"), {350, 100, 470, 128}, "button");
  // A hyperlink centres by its text: " Hello world" (the blank after the
  // last number belongs to it) is 12 glyphs of 10 pixels.
  EXPECT_STREQ(As<UiHyperlink>("link")->m_text, " Hello world");
  // The text is 120 pixels wide, so left is (800 - 120) / 2 = 340 and right is 460.
  ExpectEdges(W("link"), {340, 200, 460, 220}, "hyperlink");
  // -100 after the offset is what counts.
  EXPECT_EQ(W("shifted")->m_left, 350);
  EXPECT_EQ(W("notCentred")->m_left, -90);
}

TEST_F(ScreenFileTest, BaseShiftsTheWidgetsAfterItAndStaysItself) {
  Picture("ui/p.png", 40, 40);
  const std::string path = Screen("b.ui",
                                  "bg first p.png 5 5 0 0\n"
                                  "bg base p.png 200 50 0 0\n"
                                  "bg second p.png 10 20 0 0\n"
                                  "check c 1 2 p.png p.png p.png\n"
                                  "end\n");
  ASSERT_EQ(g_uiManager.LoadScreen(path.c_str()), 1);
  // A base affects only what comes later, so the widget read before it keeps 5, 5.
  ExpectEdges(W("first"), {5, 5, 45, 45}, "before base");
  ExpectEdges(W("base"), {200, 50, 240, 90}, "base");
  // The base's corner is added to the written place: 200 + 10 = 210 and 50 + 20 = 70.
  ExpectEdges(W("second"), {210, 70, 250, 110}, "after base");
  // Check boxes ignore the offset command but do follow the base: 200 + 1 and 50 + 2.
  ExpectEdges(W("c"), {201, 52, 241, 92}, "check after base");
}

TEST_F(ScreenFileTest, ACentredBaseGivesItsCentredPlaceAsTheOrigin) {
  Picture("ui/p.png", 40, 40);
  const std::string path = Screen("b.ui",
                                  "bg base p.png -100 60 0 0\n"
                                  "bg child p.png 10 10 0 0\n"
                                  "bg centred p.png -100 200 0 0\n"
                                  "end\n");
  ASSERT_EQ(g_uiManager.LoadScreen(path.c_str()), 1);
  // The written -100 is resolved to 350 before the corner becomes the origin, so the child stands
  // at 350 + 10 and 60 + 10.
  EXPECT_EQ(W("base")->m_left, 350);
  ExpectEdges(W("child"), {360, 70, 400, 110}, "child of a centred base");
  // Centred widgets take no base shift.
  ExpectEdges(W("centred"), {350, 200, 390, 240}, "centred");
}

TEST_F(ScreenFileTest, TextsTakeTheRestOfTheirLine) {
  // Longer than the reader's limit for one text, to see where it is cut and that the lines behind
  // it are still read correctly.
  std::string longText(1500, 'x');
  const std::string path = Screen("t.ui",
                                  "text 1 plain 0 0 100 100   three blanks first\r\n"
                                  "text 1 empty 0 0 100 100\n"
                                  "text 1 long 0 0 100 100 " + longText + "\n"
                                  "hyperlink h 2 5 5 Click_me -- not a comment\n"
                                  "text 1 last 0 0 100 100 end\n"
                                  "end\n");
  ASSERT_EQ(g_uiManager.LoadScreen(path.c_str()), 1);
  // All the blanks after the last number are kept, while the carriage return at the line's end is
  // dropped.
  EXPECT_STREQ(As<UiText>("plain")->m_text, "   three blanks first");
  EXPECT_STREQ(As<UiText>("empty")->m_text, "");
  // The leading blank counts too: 1501 characters are cut to 1023. The rest of the line is thrown
  // away and not read as commands, or the file would be refused.
  EXPECT_EQ(As<UiText>("long")->m_text.GetLength(), 1023);
  // A hyperlink keeps its underscore, unlike a button caption, and two dashes inside a text do not
  // start a comment.
  EXPECT_STREQ(As<UiHyperlink>("h")->m_text, " Click_me -- not a comment");
  // "end" inside a text is text.
  EXPECT_STREQ(As<UiText>("last")->m_text, " end");
  EXPECT_EQ(g_uiManager.WidgetCount(), 5);
}

// The numbers in the file differ from field to field wherever they can, so that two swapped
// arguments would show up in the checks.
TEST_F(ScreenFileTest, ArgumentsLandInTheirFields) {
  ButtonSlots();
  Picture("ui/k.png", 10, 10);
  Picture("ui/track.png", 200, 20);
  const std::string path = Screen("f.ui",
                                  "tcolor 50 25 100\n"
                                  "text 2 t 0 0 10 10 x\n"
                                  "button_t 2 3 b Start_new_game 10 10 0 0 -3 4\n"
                                  "button_g g - k.png 0 0 0 0\n"
                                  "button_g3 g3 k.png 0 0 0 0\n"
                                  "slider s track.png - 20 30 10 k.png 1 2\n"
                                  "scroller sc 0 0 300 10 100 0 0 0 100 0\n"
                                  "input i 4 k.png 7 8\n"
                                  "end\n");
  ASSERT_EQ(g_uiManager.LoadScreen(path.c_str()), 1);
  UiText* t = As<UiText>("t");
  // Colours are written in percent: 50, 25 and 100 become 0.5, 0.25 and 1.
  EXPECT_FLOAT_EQ(t->m_r, 0.5f);
  EXPECT_FLOAT_EQ(t->m_g, 0.25f);
  EXPECT_FLOAT_EQ(t->m_b, 1.0f);
  EXPECT_EQ(t->m_font, 2);
  UiButton* b = As<UiButton>("b");
  // A caption is a single word in the file, so its blanks are written as underscores.
  EXPECT_STREQ(b->m_caption, "Start new game");
  EXPECT_EQ(b->m_font, 3);
  // The button points at the manager's own slot picture and does not hold a copy, so the slots
  // must outlive the screen's buttons.
  EXPECT_EQ(b->m_pSlotPicture, &g_uiManager.m_buttonPictures[2]);
  EXPECT_EQ(b->m_captionX, -3);
  EXPECT_EQ(b->m_captionY, 4);
  UiButton* g = As<UiButton>("g");
  // A dash stands for no picture. The plain one is left out here while the hover picture is still
  // read, with the ui folder put in front of its name.
  EXPECT_EQ(g->m_hasPicture, 0);
  EXPECT_STREQ(g->m_hoverPath, "ui\\k.png");
  EXPECT_EQ(As<UiButton>("g3")->m_threePictures, 1);
  UiSlider* s = As<UiSlider>("s");
  EXPECT_EQ(s->m_margin, 10);
  EXPECT_EQ(s->m_knobX, 1);
  EXPECT_EQ(s->m_knobY, 2);
  EXPECT_STREQ(s->m_extraPath, "");
  // The track's width sets the right edge: 20 + 200 = 220.
  EXPECT_EQ(s->m_right, 220);
  UiScroller* sc = As<UiScroller>("sc");
  // At 300 wide and 10 high the scroller is horizontal. Its first three colour numbers are the
  // fill and the last three the outline.
  EXPECT_EQ(sc->m_vertical, 0);
  EXPECT_FLOAT_EQ(sc->m_r, 1.0f);
  EXPECT_FLOAT_EQ(sc->m_outlineG, 1.0f);
  EXPECT_EQ(As<UiInput>("i")->m_font, 4);
}

// A file without BEGIN or end, or with an unknown word, is refused whole: its
// widgets go, the fault is logged and shown, and what was there stays usable.
struct RefusedFile {
  // Becomes the end of the test's name, so GoogleTest accepts only letters, digits and underscores
  // here.
  const char* name;
  const char* text;
  // A part of the expected message. It is searched for and not compared whole, so text that
  // varies, such as the file position, can be left out.
  const char* message;
};

// Joins the UI world of UiTest with a parameter, so each broken file gets a fresh folder and
// manager state.
class RefusedFileTest : public UiTest, public ::testing::WithParamInterface<RefusedFile> {};

// Callbacks are plain function pointers and cannot carry state, so the count has to be global; the
// test sets it to 0 itself.
int g_screenClicks = 0;
void CountScreenClick() { ++g_screenClicks; }

// Each broken file is loaded twice: first as a dialog over a working screen, which must survive,
// then as a screen, which has already replaced the old one by the time the fault is found.
TEST_P(RefusedFileTest, DropsItsWidgetsAndKeepsTheScreenWorking) {
  const RefusedFile& c = GetParam();
  ButtonSlots();
  const std::string screen = Screen("screen.ui", "button_t 0 1 play Play 10 10 0 0 0 0\nend\n");
  ASSERT_EQ(g_uiManager.LoadScreen(screen.c_str()), 1);
  g_uiManager.SetCallback("play", CountScreenClick);
  g_screenClicks = 0;

  m_dir.WriteFile("ui/bad.ui", c.text);
  EXPECT_EQ(g_uiManager.LoadDialog("ui\\bad.ui"), 0);
  // Only "play" is left. Some of the files create one or two widgets before their fault, and those
  // are removed again.
  EXPECT_EQ(g_uiManager.WidgetCount(), 1);
  // Input goes to the active layer, so it has to return to 0 or the press below would find no
  // button.
  EXPECT_EQ(g_uiManager.m_activeLayer, 0);
  EXPECT_EQ(g_uiManager.OnMouse(MOUSE_LBUTTON_DOWN, 20, 20), 1);
  EXPECT_EQ(g_screenClicks, 1);
  ASSERT_EQ(m_boxes.Count(), 1u);
  EXPECT_NE(m_boxes.Boxes()[0].text.find(c.message), std::string::npos) << m_boxes.Boxes()[0].text;
  // The same message goes to the log in the _save folder, which the fixture creates.
  EXPECT_NE(m_dir.ReadFile("_save/log.txt").find(c.message), std::string::npos);

  // As a screen it leaves an empty screen.
  m_boxes.Clear();
  EXPECT_EQ(g_uiManager.LoadScreen("ui\\bad.ui"), 0);
  EXPECT_EQ(g_uiManager.WidgetCount(), 0);
  // The boxes were cleared above, so this counts the second load alone: a file refused twice is
  // reported twice.
  EXPECT_EQ(m_boxes.Count(), 1u);
}

// Each case has its own fault. The files without a start or an end hold valid commands otherwise,
// and the unknown word follows a valid text, so a widget already exists when it is met. The last
// case shows that BEGIN counts only at the start of a line.
INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedFileTest,
    ::testing::Values(
        RefusedFile{"NoBegin", "text 1 a 0 0 9 9 x\nend\n", "'BEGIN' not found in ui file: ui\\bad.ui"},
        RefusedFile{"NoEnd", "BEGIN\ntext 1 a 0 0 9 9 x\ntext 1 b 0 0 9 9 y\n", "no 'end' command"},
        RefusedFile{"UnknownCommand", "BEGIN\ntext 1 a 0 0 9 9 x\nbutton_x a b\nend\n",
                    "Parsing file ui\\bad.ui error: UNKNOWN command = 'button_x' file pos = "},
        RefusedFile{"BeginInTheMiddleOfALine", "x BEGIN\nend\n", "'BEGIN' not found"}),
    [](const ::testing::TestParamInfo<RefusedFile>& i) { return std::string(i.param.name); });

// A file that is not there gives the same 0 as a refused one but shows no box, so a caller has to
// look at the result to notice it.
TEST_F(ScreenFileTest, AMissingFileIsRefusedWithoutAMessage) {
  EXPECT_EQ(g_uiManager.LoadScreen("ui\\nothing.ui"), 0);
  EXPECT_EQ(g_uiManager.LoadDialog("ui\\nothing.ui"), 0);
  EXPECT_EQ(g_uiManager.WidgetCount(), 0);
  EXPECT_EQ(m_boxes.Count(), 0u);
}

// Numbers from a screen file are used as indices, so values below, at and far above the table ends
// are tried. The widgets are still created, and drawing must cope with them.
TEST_F(ScreenFileTest, SlotsAndFontsOutsideTheirTablesAreHarmless) {
  ButtonSlots();
  const std::string path = Screen("x.ui",
                                  "button_t 8 1 a A 10 10 0 0 0 0\n"
                                  "button_t -1 1 b B 10 10 0 0 0 0\n"
                                  "button_t 0 99 c C 10 10 0 0 0 0\n"
                                  "text -5 t 0 0 200 50 text in a missing font\n"
                                  "hyperlink h 16 0 100 link\n"
                                  "end\n");
  ASSERT_EQ(g_uiManager.LoadScreen(path.c_str()), 1);
  EXPECT_EQ(As<UiButton>("a")->m_pSlotPicture, nullptr);
  EXPECT_EQ(As<UiButton>("b")->m_pSlotPicture, nullptr);
  // Without a slot picture the button has no width, so right equals left.
  EXPECT_EQ(W("a")->m_right, 10);
  // Fonts that do not exist fall back to font 0, which is 10 pixels a glyph.
  EXPECT_EQ(W("h")->m_right, 50);
  m_engine.Clear();
  g_uiManager.DrawScreen();
  std::vector<RecordedRun> runs = GlyphRuns(m_engine);
  // One run for each widget in the order of the file: three captions, the text and the hyperlink.
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].x.size(), 1u);  // "A" without a picture
  // At 10 pixels a glyph, 20 fit in the width of 200. The leading blank is skipped, "text in a
  // missing" fills the first line with 17, the blank at the break is skipped and "font" adds 4:
  // 21.
  EXPECT_EQ(runs[3].x.size(), 21u);
}
