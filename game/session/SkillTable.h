// The skill file: one block of keys per listed stage level; levels between
// blocks are the previous level plus its increments.
//
//   level 1 - 1 {
//     speed 25 1        - speed 0.5, +0.02 per level
//     colors 4
//   }
#pragma once

#include <cstdio>
#include <string>

#include "game/session/SkillInfo.h"

// Whitespace-separated tokens of at most 511 characters, with the line
// number of the last token for messages.
class SkillTokenReader {
 public:
  explicit SkillTokenReader(FILE* f) : m_file(f), m_line(1) {}
  // False at the end of the file. A longer token is cut to 511 characters.
  bool Next(char token[512]);
  // Skips what is left of the current line, at most 511 characters.
  void SkipLine();
  int Line() const { return m_line; }

 private:
  FILE* m_file;
  int m_line;
};

// Reads the keys of one block up to its "}". False with *error set on an
// unknown key or a file that ends inside the block.
bool LoadSkillInfo(SkillInfo* rec, SkillTokenReader& in, int stage, int level, std::string* error);

// Logs one record and sets the session's stage and level number to it.
void LogSkillLevel(const SkillInfo& rec, int index);

// Fills all 105 records from the file. False with *error set on any fault;
// the table is then partly written and must not be used.
bool ReadSkillTable(FILE* f, SkillInfo table[], std::string* error);

// Start-up: reads "levels\skill\skill.txt" into the session's table; any
// fault shows its message and posts the quit message with code 1, so the
// start-up stops after this step and the program shuts down in order.
void LoadSkillFile();

// Largest value (either way) a skill file may give; more is damage.
const int kMaxSkillValue = 10000000;

// Colours the gem tables can show in play.
const int kMaxPlayColors = 7;
