// The players list "_save\players.cfg": read, looked up as the player screen
// does, then a player added and the list written back.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "frontend/PlayerList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Begin();
  fuzz::WriteFile("_save/players.cfg", data, size);
  std::vector<std::string> names = ReadPlayerList();
  ReadPlayerLines();
  PlayerCount();
  PlayerExists("Ann");
  for (const std::string& n : names) FindPlayer(names, n.c_str());
  names.push_back("Zed");
  WritePlayerList(names);
  ReadPlayerList();
  return 0;
}
