// The game's rand() stream scripted by a test: GameRand returns the given
// values in order; once they run out it returns 0 and counts the overrun.
#pragma once

#include <vector>

class HarnessRand {
 public:
  HarnessRand();   // installs itself (an empty script)
  ~HarnessRand();  // back to the C library's rand()
  HarnessRand(const HarnessRand&) = delete;
  HarnessRand& operator=(const HarnessRand&) = delete;

  void Script(std::vector<int> values);
  int Drawn() const { return m_next; }     // values handed out so far
  int Overruns() const { return m_overruns; }
  int Left() const { return static_cast<int>(m_values.size()) - m_next; }

 private:
  static int Next();
  std::vector<int> m_values;
  int m_next = 0;
  int m_overruns = 0;
};
