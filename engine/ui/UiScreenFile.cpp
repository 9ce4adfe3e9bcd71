// Reading screen files into widgets (UiManager::Load and its commands).
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "engine/framework/FileUtil.h"
#include "engine/framework/Log.h"
#include "engine/framework/Messages.h"
#include "engine/ui/UiBackground.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCheck.h"
#include "engine/ui/UiHyperlink.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiManager.h"
#include "engine/ui/UiPlayersList.h"
#include "engine/ui/UiScroller.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace {

const int kTokenSize = 512;   // tokens of at most 511 characters
const int kTextSize = 1024;   // rest-of-line texts of at most 1023

// Reads typed arguments from the open file. It keeps only the last token, so each command can make
// its own Reader on the same FILE and carry on where the last read stopped. A pointer from Word is
// good only until the next Word, Number or Percent, which overwrite the buffer.
class Reader {
 public:
  explicit Reader(FILE* f) : m_f(f) {}
  // The next token, "" at the end of the file.
  const char* Word() {
    if (!ReadWord(m_f, m_word, sizeof m_word)) m_word[0] = '\0';
    return m_word;
  }
  // atoi gives 0 for a token that is no number and for the empty one at the end of the file.
  int Number() { return std::atoi(Word()); }
  float Percent() { return static_cast<float>(Number()) * 0.01f; }
  // The rest of the line, leading blanks kept, line end dropped; a longer
  // line is cut and its rest skipped.
  String RestOfLine() {
    char text[kTextSize];
    int len = 0;
    for (;;) {
      const int c = std::fgetc(m_f);
      if (c == EOF || c == '\n') break;
      if (len < kTextSize - 1) text[len++] = static_cast<char>(c);
    }
    // A file with CR LF line ends leaves the CR as the last character.
    if (len > 0 && text[len - 1] == '\r') --len;
    text[len] = '\0';
    return String(text);
  }

 private:
  FILE* m_f;
  char m_word[kTokenSize];
};

bool IsComment(const char* word) {
  return (word[0] == '-' && word[1] == '-') || (word[0] == '/' && word[1] == '/');
}

// Takes finished text and passes it through "%s", so a percent sign in a path or command is not
// read as a format.
void ReportFault(const char* text) {
  g_log.Printf("%s\n", text);
  ShowMessage("%s", text);
}

}  // namespace

// An empty result means no picture: for a token that starts with '-', for a missing one, and for a
// path that fails the check.
String UiManager::PicturePath(const char* token) const {
  if (!token || token[0] == '-' || token[0] == '\0') return String("");
  String path = m_uiFolder + token;
  // Pictures of a screen file stay inside the game folder.
  if (!IsSafeDataPath(path)) {
    g_log.Printf("ui file %s: picture '%s' is outside the game folder, not loaded\n", m_currentFile.c_str(), token);
    return String("");
  }
  return path;
}

int UiManager::Load(const char* path) {
  m_currentFile = path ? path : "";
  FILE* f = path ? OpenFile(path, "r") : nullptr;
  if (!f) return 0;
  // Widgets from this index on belong to this file; a failed load drops from here and PostPass
  // starts here, so widgets loaded earlier stay as they are.
  const int first = m_widgets.GetSize();
  m_offsetX = m_offsetY = 0;
  m_baseX = m_baseY = 0;
  if (!SeekToKeyword(f, "BEGIN")) {
    std::fclose(f);
    ReportFault(FormatTemp("'BEGIN' not found in ui file: %s", m_currentFile.c_str()));
    return 0;
  }
  Reader in(f);
  bool ended = false;
  for (;;) {
    char word[kTokenSize];
    if (!ReadWord(f, word, sizeof word)) break;
    if (IsComment(word)) {
      SkipLine(f);
      continue;
    }
    if (strcasecmp(word, "end") == 0) {
      ended = true;
      break;
    }
    if (!RunCommand(f, word)) {
      const long pos = std::ftell(f);
      std::fclose(f);
      // What was read of the file goes: a screen is all or nothing.
      DropFrom(first);
      ReportFault(FormatTemp("Parsing file %s error: UNKNOWN command = '%s' file pos = %ld", m_currentFile.c_str(),
                             word, pos));
      return 0;
    }
  }
  std::fclose(f);
  if (!ended) {
    DropFrom(first);
    ReportFault(FormatTemp("Parsing file %s error: no 'end' command", m_currentFile.c_str()));
    return 0;
  }
  PostPass(first);
  return 1;
}

// Builds one widget or changes the reading state. The order of the reads is the file format, so
// moving a line changes which argument a field gets. False means the command is unknown; no
// argument was read and no widget appended.
bool UiManager::RunCommand(FILE* f, const char* word) {
  Reader in(f);
  // With "offset 10 20" in force, 100 50 becomes 110 70. The far edges below are stored as
  // written.
  auto edges = [&](UiElement* e, bool offset) {
    e->m_left = in.Number() + (offset ? m_offsetX : 0);
    e->m_top = in.Number() + (offset ? m_offsetY : 0);
  };
  auto farEdges = [&](UiElement* e) {
    e->m_right = in.Number();
    e->m_bottom = in.Number();
  };

  if (strcasecmp(word, "offset") == 0) {
    m_offsetX = in.Number();
    m_offsetY = in.Number();
  } else if (strcasecmp(word, "tcolor") == 0) {
    m_textR = in.Percent();
    m_textG = in.Percent();
    m_textB = in.Percent();
  } else if (strcasecmp(word, "bg") == 0) {
    UiBackground* e = new UiBackground;
    e->m_name = in.Word();
    e->m_picturePath = PicturePath(in.Word());
    edges(e, true);
    farEdges(e);
    Append(e);
  } else if (strcasecmp(word, "button_t") == 0) {
    UiButton* e = new UiButton;
    e->m_textKind = 1;
    const int slot = in.Number();
    // A bad slot is only logged; the arguments after it must still be read, or the next command
    // would start in the middle of this one.
    if (slot >= 0 && slot < UI_BUTTON_SLOTS) {
      e->m_pSlotPicture = &m_buttonPictures[slot];
      e->m_pSlotHoverPicture = &m_buttonHoverPictures[slot];
    } else {
      g_log.Printf("ui file %s: button picture slot %d does not exist\n", m_currentFile.c_str(), slot);
    }
    e->m_font = in.Number();
    e->m_name = in.Word();
    e->m_caption = in.Word();
    // A caption is a single token, so New_Game in the file shows as "New Game".
    e->m_caption.ReplaceAll("_", " ");
    edges(e, true);
    farEdges(e);
    e->m_captionX = in.Number();
    e->m_captionY = in.Number();
    Append(e);
  } else if (strcasecmp(word, "button_g") == 0) {
    UiButton* e = new UiButton;
    e->m_name = in.Word();
    const char* picture = in.Word();
    // picture points into the Reader's buffer, so both uses come before the next Word.
    // m_hasPicture follows the token, even when PicturePath refuses the path.
    e->m_hasPicture = picture[0] != '-' && picture[0] != '\0';
    e->m_picturePath = PicturePath(picture);
    e->m_hoverPath = PicturePath(in.Word());
    edges(e, true);
    farEdges(e);
    Append(e);
  } else if (strcasecmp(word, "button_g3") == 0) {
    UiButton* e = new UiButton;
    e->m_name = in.Word();
    e->m_picturePath = PicturePath(in.Word());
    e->m_hasPicture = 1;
    e->m_threePictures = 1;
    edges(e, true);
    farEdges(e);
    Append(e);
  } else if (strcasecmp(word, "text") == 0) {
    UiText* e = new UiText;
    e->m_font = in.Number();
    e->m_name = in.Word();
    edges(e, true);
    farEdges(e);
    e->m_text = in.RestOfLine();
    e->SetColour(m_textR, m_textG, m_textB);
    Append(e);
  } else if (strcasecmp(word, "hyperlink") == 0) {
    UiHyperlink* e = new UiHyperlink;
    e->m_name = in.Word();
    e->m_font = in.Number();
    edges(e, false);
    e->m_text = in.RestOfLine();
    Append(e);
  } else if (strcasecmp(word, "playersList") == 0) {
    UiPlayersList* e = new UiPlayersList;
    e->m_font = in.Number();
    edges(e, true);
    e->m_hoverPath = PicturePath(in.Word());
    e->m_selectionPath = PicturePath(in.Word());
    Append(e);
  } else if (strcasecmp(word, "input") == 0) {
    UiInput* e = new UiInput;
    e->m_name = in.Word();
    e->m_font = in.Number();
    e->m_picturePath = PicturePath(in.Word());
    edges(e, true);
    Append(e);
  } else if (strcasecmp(word, "slider") == 0) {
    UiSlider* e = new UiSlider;
    e->m_name = in.Word();
    e->m_trackPath = PicturePath(in.Word());
    e->m_extraPath = PicturePath(in.Word());
    edges(e, false);
    e->m_margin = in.Number();
    e->m_knobPath = PicturePath(in.Word());
    e->m_knobX = in.Number();
    e->m_knobY = in.Number();
    Append(e);
  } else if (strcasecmp(word, "check") == 0) {
    UiCheck* e = new UiCheck;
    e->m_name = in.Word();
    edges(e, false);
    e->m_offPath = PicturePath(in.Word());
    e->m_onPath = PicturePath(in.Word());
    e->m_hoverPath = PicturePath(in.Word());
    Append(e);
  } else if (strcasecmp(word, "scroller") == 0) {
    UiScroller* e = new UiScroller;
    e->m_name = in.Word();
    edges(e, true);
    const int w = in.Number();
    const int h = in.Number();
    e->m_right = e->m_left + w;
    e->m_bottom = e->m_top + h;
    e->m_vertical = w < h ? 1 : 0;
    // Read into variables first: as arguments of SetColour the three reads could run in any order.
    const float r1 = in.Percent(), g1 = in.Percent(), b1 = in.Percent();
    e->SetColour(r1, g1, b1);
    e->m_outlineR = in.Percent();
    e->m_outlineG = in.Percent();
    e->m_outlineB = in.Percent();
    Append(e);
  } else {
    return false;
  }
  return true;
}

// Puts the file's widgets in their final places, in file order. Init comes first because it can
// set the size, as the slider does from its track picture; Layout comes last because it works from
// the final position, as the players list does. A "base" shifts just the uncentred widgets after
// it, as Load starts the base at 0.
void UiManager::PostPass(int first) {
  for (int i = first; i < m_widgets.GetSize(); ++i) {
    UiElement* e = m_widgets[i];
    e->Init();
    // A left of -100, tested after any offset was added, asks for centring on x = 400: a width of
    // 200 gives left 300. The right edge moves by the same 400, worked out before m_left changes,
    // so the size stays.
    if (e->m_left == -100) {
      const int left = 400 - e->GetWidth() / 2;
      e->m_right += left - e->m_left;
      e->m_left = left;
      if (e->m_name.Equals("base")) {
        m_baseX = e->m_left;
        m_baseY = e->m_top;
      }
    } else if (e->m_name.Equals("base")) {
      m_baseX = e->m_left;
      m_baseY = e->m_top;
    } else {
      e->m_left += m_baseX;
      e->m_right += m_baseX;
      e->m_top += m_baseY;
      e->m_bottom += m_baseY;
    }
    e->Layout();
  }
}
