/*
 * Implements a string that owns one malloc block and stores its length beside it. The pointer is
 * null, with length 0, after Free or after assigning null; otherwise it points to a terminated
 * block. Assign and Concat build the new block before freeing the old one, so the editing methods
 * can pass them pieces of the string's own text. A pointer taken from c_str() or GetExtensionPtr
 * therefore goes stale once the text changes. The path methods share FileNameStart, so a dot in a
 * folder name is not taken for an extension.
 */
#include "engine/framework/String.h"

#include <cstdlib>
#include <cstring>

namespace {

// Allocates len + 1 bytes and adds the terminator itself, so text may be a slice with no
// terminator at len. With len 0 the text is not read and may be null.
char* CopyBlock(const char* text, int len) {
  char* block = static_cast<char*>(std::malloc(static_cast<size_t>(len) + 1));
  if (len > 0) std::memcpy(block, text, static_cast<size_t>(len));
  block[len] = '\0';
  return block;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Index just after the last separator, 0 when there is none.
int FileNameStart(const char* text, int len) {
  for (int i = len - 1; i >= 0; --i)
    if (IsSeparator(text[i])) return i + 1;
  return 0;
}

}  // namespace

int SafeStrLen(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

// Even an empty string owns a one-byte block, so c_str() is not null until Free or a null
// assignment.
String::String() : m_pText(CopyBlock("", 0)), m_nLength(0) {}

String::String(const char* text) {
  int len = SafeStrLen(text);
  m_pText = CopyBlock(text ? text : "", len);
  m_nLength = len;
}

String::String(const String& other) {
  // Copying a freed string gives an empty one, whereas assigning from a freed string makes the
  // target null too.
  int len = other.m_pText ? other.m_nLength : 0;
  m_pText = CopyBlock(other.m_pText ? other.m_pText : "", len);
  m_nLength = len;
}

String::~String() { Free(); }

void String::Free() {
  std::free(m_pText);
  m_pText = nullptr;
  m_nLength = 0;
}

// The old text is gone before the new block exists, so the caller must not fill it from this
// string's former text. The length is set to len at once, whatever is written later.
char* String::Alloc(int len) {
  if (len < 0) len = 0;
  Free();
  m_pText = static_cast<char*>(std::malloc(static_cast<size_t>(len) + 1));
  m_pText[len] = '\0';
  m_nLength = len;
  return m_pText;
}

// Copies first, frees after, so text pointing into our own block stays valid.
void String::Assign(const char* text, int len) {
  char* block = CopyBlock(text, len);
  std::free(m_pText);
  m_pText = block;
  m_nLength = len;
}

String& String::operator=(const char* text) {
  // Covers assigning the string's own c_str() and null to an already freed string.
  if (text == m_pText) return *this;
  if (!text) {
    Free();
    return *this;
  }
  Assign(text, SafeStrLen(text));
  return *this;
}

String& String::operator=(const String& other) {
  if (this == &other) return *this;
  if (!other.m_pText) {
    Free();
    return *this;
  }
  Assign(other.m_pText, other.m_nLength);
  return *this;
}

int String::Equals(const char* text) const {
  // Null equals nothing, not even another null.
  if (!text || !m_pText) return 0;
  return std::strcmp(m_pText, text) == 0 ? 1 : 0;
}

int String::Equals(const String& other) const { return Equals(other.m_pText); }

int String::Find(const char* sub) const {
  if (!m_pText || !sub) return -1;
  const char* at = std::strstr(m_pText, sub);
  return at ? static_cast<int>(at - m_pText) : -1;
}

// Replaces the text with the two pieces joined. text1 may be the current block, as in +=, because
// that block is freed only after both copies. When both lengths are zero or less the string keeps
// its text, which is why operator+ on two empty strings returns the empty r.
void String::Concat(int len1, const char* text1, int len2, const char* text2) {
  if (len1 <= 0 && len2 <= 0) return;
  if (len1 < 0) len1 = 0;
  if (len2 < 0) len2 = 0;
  char* block = static_cast<char*>(std::malloc(static_cast<size_t>(len1) + static_cast<size_t>(len2) + 1));
  if (len1) std::memcpy(block, text1, static_cast<size_t>(len1));
  if (len2) std::memcpy(block + len1, text2, static_cast<size_t>(len2));
  block[len1 + len2] = '\0';
  std::free(m_pText);
  m_pText = block;
  m_nLength = len1 + len2;
}

String& String::operator+=(const char* text) {
  Concat(m_nLength, m_pText, SafeStrLen(text), text);
  return *this;
}

String operator+(const String& a, const String& b) {
  String r;
  r.Concat(a.m_nLength, a.m_pText, b.m_nLength, b.m_pText);
  return r;
}

String operator+(const String& a, const char* b) {
  String r;
  r.Concat(a.m_nLength, a.m_pText, SafeStrLen(b), b);
  return r;
}

String operator+(const char* a, const String& b) {
  String r;
  r.Concat(SafeStrLen(a), a, b.m_nLength, b.m_pText);
  return r;
}

void String::Truncate(int n) {
  // Can only shorten; this also turns away a freed string, whose length is 0.
  if (n < 0 || n >= m_nLength) return;
  Assign(m_pText, n);
}

void String::DropLast(int n) {
  if (n <= 0) return;
  if (n > m_nLength) n = m_nLength;
  Assign(m_pText, m_nLength - n);
}

int String::CutAt(const char* sub) {
  int at = Find(sub);
  if (at < 0) return -1;
  Truncate(at);
  return at;
}

void String::CutAtLast(char c) {
  // Stops at index 1, so a match on the first character is left alone: cutting ".cfg" at '.'
  // changes nothing.
  for (int i = m_nLength - 1; i >= 1; --i) {
    if (m_pText[i] == c) {
      Truncate(i);
      return;
    }
  }
}

int String::ReplaceFirst(const char* what, const char* with) {
  // An empty what matches at 0, so with is inserted at the front; a null with deletes the match.
  int at = Find(what);
  if (at < 0) return 0;
  int whatLen = SafeStrLen(what);
  int withLen = SafeStrLen(with);
  int newLen = m_nLength - whatLen + withLen;
  char* block = static_cast<char*>(std::malloc(static_cast<size_t>(newLen) + 1));
  std::memcpy(block, m_pText, static_cast<size_t>(at));
  if (withLen) std::memcpy(block + at, with, static_cast<size_t>(withLen));
  std::memcpy(block + at + withLen, m_pText + at + whatLen, static_cast<size_t>(m_nLength - at - whatLen));
  block[newLen] = '\0';
  std::free(m_pText);
  m_pText = block;
  m_nLength = newLen;
  return 1;
}

// Searches on after each replacement, so a replacement that contains the
// searched text cannot make this loop forever.
int String::ReplaceAll(const char* what, const char* with) {
  int whatLen = SafeStrLen(what);
  // An empty search text would match at every position, so it is refused here.
  if (!m_pText || whatLen == 0) return 0;
  int withLen = SafeStrLen(with);
  int count = 0;
  int from = 0;
  while (from <= m_nLength) {
    const char* at = std::strstr(m_pText + from, what);
    if (!at) break;
    int index = static_cast<int>(at - m_pText);
    String head;
    // Joins the text before the match and the replacement, then the tail is added. Replacing "a"
    // by "aa" in "aba" gives "aaba" with from = 2, then "aabaa" with from = 5, where the search
    // ends with a count of 2.
    head.Concat(index, m_pText, withLen, with);
    *this = head + (m_pText + index + whatLen);
    from = index + withLen;
    ++count;
  }
  return count;
}

void String::ReadLine(FILE* f) {
  char buffer[1024];
  // A line longer than 1023 characters is split: the rest stays in the file for the next call.
  if (!f || !std::fgets(buffer, sizeof(buffer), f)) {
    *this = "";
    return;
  }
  size_t len = std::strlen(buffer);
  if (len > 0 && buffer[len - 1] == '\n') buffer[--len] = '\0';
  *this = buffer;
}

void String::ReadFromFile(FILE* f) {
  char buffer[4096];
  if (!f) return;
  // Reads up to and including a zero byte. If the file ends first, or 4096 bytes hold no zero, the
  // string keeps its old text although the file position has moved.
  for (int i = 0; i < static_cast<int>(sizeof(buffer)); ++i) {
    int c = std::fgetc(f);
    if (c == EOF) return;
    buffer[i] = static_cast<char>(c);
    if (c == '\0') {
      *this = buffer;
      return;
    }
  }
}

// Finds the last dot of the file name and returns a pointer into this string's block, not a copy.
// "maps/v1.2/readme" gives null because its dot lies before the name, and so does "name." with
// nothing after the dot.
const char* String::GetExtensionPtr() const {
  if (!m_pText || m_nLength < 2) return nullptr;
  int nameStart = FileNameStart(m_pText, m_nLength);
  // The last character is never the separator of an extension.
  for (int i = m_nLength - 2; i >= nameStart; --i)
    if (m_pText[i] == '.') return m_pText + i + 1;
  return nullptr;
}

String String::GetExtension() const {
  const char* ext = GetExtensionPtr();
  return String(ext ? ext : "");
}

String GetFileExtension(const char* path) {
  String s(path);
  return s.GetExtension();
}

void String::ReplaceExtension(const char* ext) {
  if (!m_pText) *this = "";
  int nameStart = FileNameStart(m_pText, m_nLength);
  // Cuts at the first dot of the name, not the last: "a.b.ogg" with "jpg" becomes "a.jpg".
  const char* dot = std::strchr(m_pText + nameStart, '.');
  if (dot) Truncate(static_cast<int>(dot - m_pText));
  *this += ".";
  *this += ext;
}

void String::StripToFolder() {
  if (!m_pText) return;
  // The separator stays: "data/img/a.jpg" becomes "data/img/", and a bare file name becomes empty.
  Truncate(FileNameStart(m_pText, m_nLength));
}

String String::GetFolder() const {
  String folder(*this);
  folder.StripToFolder();
  return folder;
}

String String::GetFileNameWithoutExtension() const {
  if (!m_pText) return String();
  String name(m_pText + FileNameStart(m_pText, m_nLength));
  name.CutAt(".");
  return name;
}
