// The demonstration screen in a real window on the real engine, for the
// end-to-end UI tests: every widget of "ui\Demo.ui" is bound, and what the
// callbacks see is written to "ui_demo.txt" beside the program, with the
// widgets' places first so the tests know where to click.
#include <cstdio>
#include <string>

#include "engine/framework/GameAppBase.h"
#include "engine/text/BitmapFont.h"
#include "engine/render/DX8Engine.h"
#include "engine/ui/UiManager.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"

namespace {

// Runs a demo window whose callbacks log each event through Record. Init loads the fonts, then the
// screen, then attaches callbacks and variables to widgets by name; from there the mouse and key
// overrides pass input to g_uiManager. The callbacks take no arguments, so OnMusic and OnSound
// read the bound globals instead. Update draws the screen and the dialog, and Shutdown releases
// what Init loaded into the manager.
FILE* g_out = nullptr;

// Opens the log on first use, in append mode, so lines from an earlier run stay. Each line is
// flushed at once so another process can read it while the window is still open. If opening fails
// the line is dropped and the next call tries again.
void Record(const std::string& line) {
  if (!g_out) g_out = std::fopen("ui_demo.txt", "a");
  if (!g_out) return;
  std::fputs(line.c_str(), g_out);
  std::fputc('\n', g_out);
  std::fflush(g_out);
}

// Answers IDOK without waiting, so a message box cannot stall an unattended run. Both strings must
// be non-null.
int BoxToFile(HWND, const char* text, const char* caption, unsigned) {
  Record(std::string("BOX ") + caption + ": " + text);
  return IDOK;
}

// Init hands out the addresses of these variables, so they must live as long as the UI uses them.
float g_music = 0.5f;
int g_sound = 1;
float g_position = 0, g_total = 300;

void OnPlay() { Record("CLICK play"); }
void OnOptions() { Record("CLICK options"); }
void OnClose() { Record("CLICK close"); }
void OnGem() { Record("CLICK gem"); }
void OnMusic() {
  char line[64];
  std::snprintf(line, sizeof line, "SLIDER %.3f", g_music);
  Record(line);
}
void OnSound() { Record("CHECK " + std::to_string(g_sound)); }
void OnPlayer() {
  const char* name = g_uiManager.GetSelectedPlayerName();
  Record(std::string("PLAYER ") + (name ? name : "-"));
}
void OnYes() {
  Record("CLICK yes");
  g_uiManager.CloseDialog();
}
void OnNo() {
  Record("CLICK no");
  g_uiManager.CloseDialog();
}
void OnAsk() {
  Record("CLICK ask");
  g_uiManager.AskDialog("Leave the demo?", "The question box lies over the screen until it is answered.", ASK_YES_NO);
  g_uiManager.SetCallback("yes", OnYes);
  g_uiManager.SetCallback("no", OnNo);
}

// Succeeds only when seven name and spacing pairs were read; a malformed pair ends the loop early,
// and fonts loaded before it stay in g_fonts. Names cannot contain spaces, because %s stops at
// one.
bool LoadFonts(Engine* engine) {
  FILE* list = std::fopen("fonts/fonts.txt", "r");
  if (!list) return false;
  char name[256];
  int spacing = 0, index = 0;
  while (index < 7 && std::fscanf(list, "%255s %d", name, &spacing) == 2) {
    Font* f = engine->LoadFont((std::string("Fonts\\") + name).c_str());
    static_cast<BitmapFont*>(f)->m_spacing = spacing;
    g_fonts[index++] = f;
  }
  std::fclose(list);
  return index == 7;
}

class UiDemoApp : public GameAppBase {
 public:
  int Init() override {
    // Missing fonts are only logged, while a missing screen ends Init with 1.
    if (!LoadFonts(m_pEngine)) Record("NO FONTS");
    g_uiManager.LoadButtonImages();
    if (!g_uiManager.LoadScreen("ui\\Demo.ui")) {
      Record("NO SCREEN");
      return 1;
    }
    g_uiManager.SetCallback("play", OnPlay);
    g_uiManager.SetCallback("options", OnOptions);
    g_uiManager.SetCallback("close", OnClose);
    g_uiManager.SetCallback("gem", OnGem);
    g_uiManager.SetCallback("ask", OnAsk);
    g_uiManager.SetCallback("music", OnMusic);
    g_uiManager.SetCallback("sound", OnSound);
    g_uiManager.SetCallback("playersList", OnPlayer);
    g_uiManager.BindSlider("music", &g_music);
    g_uiManager.BindCheck("sound", &g_sound);
    g_uiManager.BindScroller("scroll", &g_position, &g_total);
    g_uiManager.m_enterControl = "play";
    g_uiManager.m_escapeControl = "close";
    for (int i = 0; i < g_uiManager.WidgetCount(); ++i) {
      UiElement* e = g_uiManager.Widget(i);
      char line[256];
      std::snprintf(line, sizeof line, "WIDGET %s %d %d %d %d", e->m_name.c_str(), e->m_left, e->m_top, e->m_right,
                    e->m_bottom);
      Record(line);
    }
    return 0;
  }
  int Update(float dt) override {
    g_uiManager.Update(dt);
    Engine* e = m_pEngine;
    // A frame that does not begin is neither drawn nor counted towards READY.
    if (e->BeginFrame() == 1) {
      e->ClearToColor(0.05f, 0.05f, 0.1f);
      e->SetState(ES_OVERLAY, 1);
      e->SetState(ES_BLEND, 1);
      e->SetRenderMode(ES_ALPHA_BLEND);
      e->BeginSprites(0);
      e->SetSpriteDepth(0.2f);
      g_uiManager.DrawScreen();
      // The dialog comes after the screen and at a smaller depth, as it has to cover it.
      e->SetSpriteDepth(0.0f);
      g_uiManager.DrawDialog();
      e->FlushSprites(0);
      e->EndFrame();
      // Written once, when the second drawn frame has ended; later counts no longer equal 2.
      if (++m_frames == 2) Record("READY");
    }
    return 0;
  }
  int Shutdown() override {
    g_uiManager.Clear();
    g_uiManager.ReleaseButtonImages();
    Record("SHUTDOWN");
    return 0;
  }
  void OnMouse(int event, int x, int y) override { g_uiManager.OnMouse(event, x, y); }
  void OnKeyDown(int vk) override {
    // The key is handled before the text is read, so the log shows the input as it stands
    // afterwards.
    const int taken = g_uiManager.OnKey(vk);
    const char* text = g_uiManager.GetInputText("name");
    Record("KEY " + std::to_string(vk) + " " + std::to_string(taken) + " INPUT " + (text ? text : "-"));
  }

 private:
  long m_frames = 0;
};

UiDemoApp g_app;

}  // namespace

int main() {
  // Must come first: the log and the font list are opened by relative path.
  SetCurrentFolder(GetProgramFolder().c_str());
  SetMessageBoxHandler(BoxToFile);
  DX8Engine engine;
  g_app.Create("Quorvish UI demo", &engine);
  const int result = g_app.Run();
  Record("EXIT " + std::to_string(result));
  return result;
}
