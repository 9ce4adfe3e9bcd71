#include "engine/framework/ConfigFile.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/FileSystem.h"
#include "platform/SafeFile.h"

void ConfigVar::Set(const char* name, void* field, int type, const char* comment) {
  m_strName = name ? name : "";
  m_pField = field;
  m_nType = type;
  m_strComment = comment ? comment : "";
}

ConfigFile::ConfigFile() : m_strPath("unnamed") {}

ConfigFile::~ConfigFile() {}

void ConfigFile::AddVariable(const char* name, void* field, int type, const char* comment) {
  ConfigVar var;
  var.Set(name, field, type, comment);
  m_vars.Add(var);
}

namespace {

// One line of the file, cut at 1023 characters (the rest is skipped), without
// its line end. False at end of file.
bool ReadConfigLine(FILE* f, std::string* line) {
  line->clear();
  int c = fgetc(f);
  if (c == EOF) return false;
  while (c != EOF && c != '\n') {
    if (line->size() < 1023) *line += static_cast<char>(c);
    c = fgetc(f);
  }
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Splits off the next blank-delimited word of `line` from `*pos`.
std::string NextWord(const std::string& line, size_t* pos) {
  size_t i = *pos;
  while (i < line.size() && IsBlank(line[i])) ++i;
  size_t start = i;
  while (i < line.size() && !IsBlank(line[i])) ++i;
  *pos = i;
  return line.substr(start, i - start);
}

// A leading decimal integer, as the C library reads one; false when there is
// none or it does not fit.
bool ParseInt(const std::string& word, int* out) {
  if (word.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long v = strtol(word.c_str(), &end, 10);
  if (end == word.c_str() || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  *out = static_cast<int>(v);
  return true;
}

// A leading decimal number; not-a-number and infinities are refused.
bool ParseFloat(const std::string& word, float* out) {
  if (word.empty()) return false;
  char* end = nullptr;
  float v = strtof(word.c_str(), &end);
  if (end == word.c_str() || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

}  // namespace

bool ConfigFile::Load() {
  FILE* f = OpenFile(m_strPath.c_str(), "rt");
  if (!f) return false;

  std::string line;
  int count = 0;
  bool haveCount = false;
  // The count is the first word of the file.
  while (ReadConfigLine(f, &line)) {
    size_t pos = 0;
    std::string word = NextWord(line, &pos);
    if (word.empty()) continue;
    haveCount = ParseInt(word, &count);
    break;
  }
  if (!haveCount || count <= 0) {
    fclose(f);
    return false;
  }

  int done = 0;
  while (done < count && ReadConfigLine(f, &line)) {
    size_t pos = 0;
    std::string name = NextWord(line, &pos);
    if (name.empty()) continue;  // blank lines do not count
    ++done;
    std::string value = NextWord(line, &pos);
    for (int i = 0; i < m_vars.GetSize(); ++i) {
      ConfigVar& var = m_vars[i];
      if (name != var.m_strName.c_str()) continue;
      if (var.m_nType == CV_INT) {
        int v;
        if (ParseInt(value, &v)) *static_cast<int*>(var.m_pField) = v;
      } else if (var.m_nType == CV_FLOAT) {
        float v;
        if (ParseFloat(value, &v)) *static_cast<float*>(var.m_pField) = v;
      }
      break;
    }
  }
  fclose(f);
  return true;
}

bool ConfigFile::Save() {
  SafeFileWriter writer;
  FILE* f = writer.Open(m_strPath.c_str(), "wt");
  if (!f) return false;
  fprintf(f, "%d\n", m_vars.GetSize());
  for (int i = 0; i < m_vars.GetSize(); ++i) {
    const ConfigVar& var = m_vars[i];
    fprintf(f, "%s\t\t", var.m_strName.c_str() ? var.m_strName.c_str() : "");
    if (var.m_nType == CV_FLOAT)
      fprintf(f, "%f\t\t", static_cast<double>(*static_cast<const float*>(var.m_pField)));
    else
      fprintf(f, "%d\t\t", *static_cast<const int*>(var.m_pField));
    fprintf(f, "%s\n", var.m_strComment.c_str() ? var.m_strComment.c_str() : "");
  }
  return writer.Commit();
}
