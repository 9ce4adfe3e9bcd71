/*
 * Turns the skill text file into the session's table of level records. LoadSkillFile opens the
 * file and ReadSkillTable walks its blocks: it reads a header, fills the levels skipped since the
 * last block by applying increments, and lets LoadSkillInfo overwrite what the block lists. Faults
 * travel up as false with a text in *error, and LoadSkillFile shows them. The session's
 * m_stageFirstLevel must be filled beforehand, because LevelIndex turns stage and level into a
 * table index with it.
 */
#include "game/session/SkillTable.h"

#include <cctype>
#include <cstdarg>
#include <cstring>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <strings.h>

#include "engine/framework/Log.h"
#include "engine/framework/Messages.h"
#include "game/session/GameSession.h"
#include "platform/FileSystem.h"
#include "platform/MessageQueue.h"

bool SkillTokenReader::Next(char token[512]) {
  int c = std::fgetc(m_file);
  while (c != EOF && std::isspace(c)) {
    if (c == '\n') ++m_line;
    c = std::fgetc(m_file);
  }
  if (c == EOF) {
    token[0] = 0;
    return false;
  }
  int n = 0;
  while (c != EOF && !std::isspace(c)) {
    // Characters beyond the 511th are read and dropped, so the rest of a long token does not turn
    // up as the next one, and a place is left for the closing 0.
    if (n < 511) token[n++] = static_cast<char>(c);
    c = std::fgetc(m_file);
  }
  token[n] = 0;
  // The blank that ended the token goes back. If it is a newline, the line is counted by the next
  // read, so Line() still names this token's line, and SkipLine after a lone "-" stops at that
  // newline instead of eating the following line.
  if (c != EOF) std::ungetc(c, m_file);
  return true;
}

void SkillTokenReader::SkipLine() {
  for (int n = 0; n < 511; ++n) {
    int c = std::fgetc(m_file);
    if (c == EOF) return;
    if (c == '\n') {
      ++m_line;
      return;
    }
  }
}

namespace {

// The leading sign and digits of a token; no digits reads as 0.
int TokenInt(const char* token) {
  errno = 0;
  // Oversized numbers end up at the int limits instead of wrapping: 99999999999 becomes INT_MAX,
  // which ReadInt then refuses as out of range.
  long v = std::strtol(token, nullptr, 10);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// At most 64 characters of a token in a message.
std::string Cut64(const char* token) { return std::string(token).substr(0, 64); }

std::string Format(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
std::string Format(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

const char kEndOfFile[] = "<end of file>";

std::string Unexpected(const char* token) {
  return Format("LoadSkillInfo - Unexpected token '%s'", Cut64(token).c_str());
}

bool ReadInt(SkillTokenReader& in, int* value, std::string* error) {
  char token[512];
  if (!in.Next(token)) {
    *error = Unexpected(kEndOfFile);
    return false;
  }
  *value = TokenInt(token);
  // Increments are added up over 105 levels; values this size keep every
  // sum far from wrapping, and no table needs more.
  if (*value < -kMaxSkillValue || *value > kMaxSkillValue) {
    *error = Format("LoadSkillInfo - Value '%s' is out of range", Cut64(token).c_str());
    return false;
  }
  return true;
}

// "level S - L {": false with *error on anything else.
bool ReadHeader(SkillTokenReader& in, int* stage, int* level, std::string* error) {
  char token[512];
  if (!in.Next(token)) {
    *error = Unexpected(kEndOfFile);
    return false;
  }
  // Only the block's keys and its "}" ignore case; the header word does not.
  if (std::strcmp(token, "level") != 0) {
    *error = Unexpected(token);
    return false;
  }
  if (!ReadInt(in, stage, error)) return false;
  // Next leaves an empty token just at the end of the file, so token[0] tells a missing token from
  // a wrong one when the message is built.
  if (!in.Next(token) || std::strcmp(token, "-") != 0) {
    *error = Unexpected(token[0] ? token : kEndOfFile);
    return false;
  }
  if (!ReadInt(in, level, error)) return false;
  if (!in.Next(token) || std::strcmp(token, "{") != 0) {
    *error = Unexpected(token[0] ? token : kEndOfFile);
    return false;
  }
  return true;
}

// Table index of stage S, level L, or -1 when there is no such level.
int LevelIndex(int stage, int level) {
  if (stage < 1 || stage > 15) return -1;
  // Entry [stage] is the first level of the following stage, so the difference is this stage's
  // size; for stage 15 the array needs a sixteenth entry.
  const int first = g_session.m_stageFirstLevel[stage - 1];
  const int size = g_session.m_stageFirstLevel[stage] - first;
  if (level < 1 || level > size) return -1;
  // Stage starts and levels both count from 1, the table from 0. In a stage that starts at level
  // 8, its level 3 is level 10 overall and has index 8 + 3 - 2 = 9.
  return first + level - 2;
}

}  // namespace

// Keys the block leaves out keep the value rec came in with, which for later levels is the one
// carried over from the level before.
bool LoadSkillInfo(SkillInfo* rec, SkillTokenReader& in, int stage, int level, std::string* error) {
  char token[512];
  for (;;) {
    if (!in.Next(token)) {
      *error = Unexpected(kEndOfFile);
      return false;
    }
    if (token[0] == '}' && token[1] == 0) return true;
    // A token that begins with "-" in a key's place starts a remark. Negative values are not
    // affected, because ReadInt has already taken them along with their key.
    if (token[0] == '-') {
      in.SkipLine();
      continue;
    }
    int a = 0, b = 0;
    if (strcasecmp(token, "speed") == 0) {
      if (!ReadInt(in, &a, error) || !ReadInt(in, &b, error)) return false;
      rec->speed = 0.02f * static_cast<float>(a);
      rec->speedInc = 0.02f * static_cast<float>(b);
    } else if (strcasecmp(token, "score") == 0) {
      if (!ReadInt(in, &rec->score, error) || !ReadInt(in, &rec->scoreInc, error)) return false;
    } else if (strcasecmp(token, "norepeat") == 0) {
      if (!ReadInt(in, &rec->norepeat, error) || !ReadInt(in, &rec->norepeatInc, error)) return false;
    } else if (strcasecmp(token, "single") == 0) {
      if (!ReadInt(in, &rec->single, error) || !ReadInt(in, &rec->singleInc, error)) return false;
    } else if (strcasecmp(token, "colors") == 0) {
      if (!ReadInt(in, &a, error)) return false;
      // The chain's colour counters and the table hold only so many.
      rec->colors = a < 0 ? 0 : (a > kMaxPlayColors ? kMaxPlayColors : a);
    } else if (strcasecmp(token, "maxDelta") == 0) {
      if (!ReadInt(in, &rec->maxDelta, error)) return false;
    } else if (strcasecmp(token, "minDelta") == 0) {
      if (!ReadInt(in, &rec->minDelta, error)) return false;
    } else if (strcasecmp(token, "maxDeltaIncTime") == 0) {
      if (!ReadInt(in, &rec->maxDeltaIncTime, error)) return false;
    } else if (strcasecmp(token, "maxDeltaIncPt") == 0) {
      if (!ReadInt(in, &rec->maxDeltaIncPt, error)) return false;
    } else if (strcasecmp(token, "slowKf") == 0) {
      if (!ReadInt(in, &rec->slowKf, error)) return false;
    } else if (strcasecmp(token, "slowStart") == 0) {
      if (!ReadInt(in, &rec->slowStart, error)) return false;
    } else if (strcasecmp(token, "slowEnd") == 0) {
      if (!ReadInt(in, &rec->slowEnd, error)) return false;
    } else {
      *error = Format("LoadSkillInfo - Unknown var '%s' at level %d-%d", Cut64(token).c_str(), stage, level);
      return false;
    }
  }
}

// The index counts from 0 and the logged level from 1. Multiplying by 50 undoes the 0.02 scale, so
// a stored speed of 0.5 is shown as 25, as in the file.
void LogSkillLevel(const SkillInfo& rec, int index) {
  const int n = index + 1;
  g_session.StageOfLevel(n, &g_session.m_stage, &g_session.m_levelInStage);
  g_log.Printf("%d LEVEL %d-%d  speed=%.0f  score=%d colors=%d \n", n, g_session.m_stage,
               g_session.m_levelInStage, static_cast<double>(rec.speed * 50.0f), rec.score, rec.colors);
}

bool ReadSkillTable(FILE* f, SkillInfo table[], std::string* error) {
  SkillTokenReader in(f);
  int stage = 0, level = 0;
  if (!ReadHeader(in, &stage, &level, error)) return false;
  if (stage != 1 || level != 1) {
    *error = Format("LoadSkillInfo - First level must be 1-1 , found %d-%d", stage, level);
    return false;
  }
  // All fields start at 0, so a key missing from the first block reads as 0; there is no earlier
  // level to inherit from.
  table[0] = SkillInfo();
  if (!LoadSkillInfo(&table[0], in, 1, 1, error)) return false;
  LogSkillLevel(table[0], 0);

  int i = 1;
  for (;;) {
    if (!ReadHeader(in, &stage, &level, error)) return false;
    const int line = in.Line();
    const int x = LevelIndex(stage, level);
    if (x < 0) {
      *error = Format("LoadSkillInfo - There is no level %d-%d (line %d)", stage, level, line);
      return false;
    }
    // If the last block was index 0 and this header gives index 4, records 1 to 3 are made here
    // from increments alone, and record 4 is made below before its keys are read over it.
    for (; i < x; ++i) {
      table[i] = table[i - 1].Next();
      LogSkillLevel(table[i], i);
    }
    table[i] = table[i - 1].Next();
    if (!LoadSkillInfo(&table[i], in, stage, level, error)) return false;
    LogSkillLevel(table[i], i);
    // The last level is filled: by its own block, or by blocks that repeat
    // earlier levels (each fills the next free record).
    if (x >= kStageLevelCount - 1 || i >= kStageLevelCount - 1) return true;
    ++i;
  }
}

void LoadSkillFile() {
  FILE* f = OpenFile("levels\\skill\\skill.txt", "rt");
  if (!f) {
    ShowMessage("%s", "Could not open file with skill information.");
    PostQuitMessage(1);  // a failed run, ended in order
    return;
  }
  std::string error;
  const bool ok = ReadSkillTable(f, g_session.m_skillTable, &error);
  std::fclose(f);
  if (!ok) {
    ShowMessage("%s", error.c_str());
    PostQuitMessage(1);
  }
}
