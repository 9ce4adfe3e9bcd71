/*
 * Reads and rewrites the players file and decides when two names mean the same player.
 * ReadPlayerLines gives the raw lines, ReadPlayerList filters them down to valid, distinct
 * players, and WritePlayerList puts a changed list back. Names are compared by PlayerFileKey, so
 * "Ann B" and "ann b" are one player.
 */
#include "frontend/PlayerList.h"

#include <cctype>
#include <cstdio>

#include "engine/framework/Array.h"
#include "engine/framework/FileUtil.h"
#include "engine/framework/PlayerName.h"
#include "engine/framework/String.h"
#include "engine/ui/TextLines.h"
#include "platform/SafeFile.h"

namespace {
const char kPlayersFile[] = "_save//players.cfg";
}

std::string PlayerFileKey(const char* name) {
  std::string key = name ? name : "";
  // The cast to unsigned char matters: tolower is undefined for the negative values a signed char
  // can hold.
  for (char& c : key) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

bool SamePlayer(const char* a, const char* b) { return PlayerFileKey(a) == PlayerFileKey(b); }

int FindPlayer(const std::vector<std::string>& names, const char* name) {
  for (size_t i = 0; i < names.size(); ++i)
    if (SamePlayer(names[i].c_str(), name)) return static_cast<int>(i);
  return -1;
}

std::vector<std::string> ReadPlayerLines() {
  // The players-list widget reads the file with the same rule.
  Array<String> lines;
  LoadTextLines(&lines, kPlayersFile, 2);
  std::vector<std::string> out;
  for (int i = 0; i < lines.GetSize(); ++i) out.push_back(lines[i].c_str());
  return out;
}

std::vector<std::string> ReadPlayerList() {
  std::vector<std::string> names;
  for (const std::string& line : ReadPlayerLines())
    if (IsValidPlayerName(line.c_str()) && FindPlayer(names, line.c_str()) < 0) names.push_back(line);
  return names;
}

bool WritePlayerList(const std::vector<std::string>& names) {
  EnsureFolder("_save");
  SafeFileWriter writer;
  FILE* f = writer.Open(kPlayersFile, "wt");
  if (!f) return false;
  std::vector<std::string> all = names;
  // This has to run before Commit, while the old file is still in place, or the invalid lines
  // would be lost.
  for (const std::string& line : ReadPlayerLines())
    if (!IsValidPlayerName(line.c_str())) all.push_back(line);
  for (const std::string& n : all) {
    if (std::fputs(n.c_str(), f) < 0 || std::fputc('\n', f) == EOF) {
      writer.Abort();
      return false;
    }
  }
  return writer.Commit();
}

// Searches the raw lines rather than the players, and answers 0 for a null name.
int PlayerExists(const char* name) { return name && FindPlayer(ReadPlayerLines(), name) >= 0 ? 1 : 0; }

int PlayerCount() { return static_cast<int>(ReadPlayerList().size()); }
