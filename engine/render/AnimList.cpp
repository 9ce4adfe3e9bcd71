/*
 * Reads a model's animation list from a text file and turns it into named, clamped frame ranges.
 * ReadAnimList loads the file up to a size limit and hands the text to ParseAnimList, which walks
 * it with a cursor that reads either whole lines or single numbers. Entries are gathered aside
 * first and reach the caller's array only once the whole list has parsed.
 */
#include "engine/render/AnimList.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/framework/Log.h"
#include "platform/FileSystem.h"

namespace {

// Animation lists are a few lines; anything far larger is not one.
const size_t kMaxListBytes = 1u << 20;

// Holds pointers into the caller's text, which must outlive it; the text needs no closing zero,
// since each read stops at m_end.
class TextCursor {
 public:
  TextCursor(const char* text, size_t size) : m_p(text), m_end(text + size) {}

  bool AtEnd() const { return m_p >= m_end; }

  // Skips to just after the next line end (or to the end of the text).
  void SkipLine() {
    while (m_p < m_end && *m_p != '\n') ++m_p;
    if (m_p < m_end) ++m_p;
  }

  // The rest of the current line without its line end ("\n" or "\r\n").
  bool Line(std::string* out) {
    if (AtEnd()) return false;
    const char* start = m_p;
    while (m_p < m_end && *m_p != '\n') ++m_p;
    const char* stop = m_p;
    if (m_p < m_end) ++m_p;
    if (stop > start && stop[-1] == '\r') --stop;
    out->assign(start, stop);
    return true;
  }

  // A number after any white space, line ends included.
  bool Int(int* out) {
    std::string token;
    if (!Token(&token)) return false;
    // strtol sets errno on overflow but does not clear it, so an old value would be mistaken for
    // one.
    errno = 0;
    char* stop = nullptr;
    long v = std::strtol(token.c_str(), &stop, 10);
    // The whole token must be a number: "12" passes, "12x" fails.
    if (stop == token.c_str() || *stop != '\0') return false;
    if (errno == ERANGE || v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    *out = static_cast<int>(v);
    return true;
  }

  bool Float(float* out) {
    std::string token;
    if (!Token(&token)) return false;
    char* stop = nullptr;
    float v = std::strtof(token.c_str(), &stop);
    if (stop == token.c_str() || *stop != '\0') return false;
    *out = v;
    return true;
  }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

  bool Token(std::string* out) {
    while (m_p < m_end && IsBlank(*m_p)) ++m_p;
    const char* start = m_p;
    while (m_p < m_end && !IsBlank(*m_p)) ++m_p;
    out->assign(start, m_p);
    return !out->empty();
  }

  const char* m_p;
  const char* m_end;
};

// Returns false so that a caller can report and give up in one statement; error may be null.
bool Fail(String* error, const char* why) {
  if (error) *error = why;
  return false;
}

}  // namespace

bool ParseAnimList(const char* text, size_t size, int frameCount, Array<MeshAnim>& anims, String* error) {
  TextCursor in(text, size);
  int count = 0;
  if (!in.Int(&count)) return Fail(error, "no animation count");
  // Checked before the count sizes the vector. A count of 0 is valid and gives an empty list.
  if (count < 0 || count > ANIM_LIST_MAX) return Fail(error, "animation count out of range");
  // Int stops right after the number, so without this the first name would be the rest of the
  // count's line.
  in.SkipLine();

  struct Entry {
    std::string name;
    int first, last, loop;
    float speed;
  };
  std::vector<Entry> entries(static_cast<size_t>(count));
  bool ok = true;
  for (int i = 0; ok && i < count; ++i) {
    Entry& e = entries[i];
    if (!in.Line(&e.name)) {
      ok = Fail(error, "fewer animations than its count");
      break;
    }
    if (e.name.size() > ANIM_NAME_MAX) e.name.resize(ANIM_NAME_MAX);
    if (!in.Int(&e.first) || !in.Int(&e.last) || !in.Float(&e.speed) || !in.Int(&e.loop)) {
      ok = Fail(error, "animation line without its four numbers");
      break;
    }
    in.SkipLine();
  }
  if (ok) {
    anims.SetSize(count);
    // With 30 frames the last is 29, so a range of -5 to 40 becomes 0 to 29. A model without
    // frames gets 0 for both.
    int lastFrame = frameCount > 0 ? frameCount - 1 : 0;
    for (int i = 0; i < count; ++i) {
      const Entry& e = entries[i];
      MeshAnim& a = anims[i];
      a.name = e.name.c_str();
      a.first = e.first < 0 ? 0 : (e.first >= lastFrame ? lastFrame : e.first);
      a.last = e.last < 0 ? 0 : (e.last >= lastFrame ? lastFrame : e.last);
      a.speed = e.speed < 0.1f ? 0.1f : (e.speed >= 500.0f ? 500.0f : e.speed);
      // NaN fails both comparisons above and would pass through unclamped.
      if (!(a.speed >= 0.1f)) a.speed = 0.1f;  // not a number
      a.loop = e.loop;
    }
  }
  return ok;
}

AnimListResult ReadAnimList(const char* path, int frameCount, Array<MeshAnim>& anims) {
  FILE* f = OpenFile(path, "rb");
  if (!f) return ANIM_LIST_MISSING;
  std::string text;
  char chunk[4096];
  bool tooLarge = false;
  for (;;) {
    size_t got = std::fread(chunk, 1, sizeof chunk, f);
    if (got == 0) break;
    // Tested before appending, so the text never grows past the limit.
    if (text.size() + got > kMaxListBytes) {
      tooLarge = true;
      break;
    }
    text.append(chunk, got);
  }
  std::fclose(f);
  String error;
  if (tooLarge) {
    error = "file too large";
  } else if (ParseAnimList(text.data(), text.size(), frameCount, anims, &error)) {
    return ANIM_LIST_READ;
  }
  g_log.Printf("Animation list '%s' ignored: %s\n", path, error.c_str());
  return ANIM_LIST_DAMAGED;
}
