// Records the music switches of the rules (order positions) instead of
// playing them.
#pragma once

#include <vector>

class RecordingMusic {
 public:
  RecordingMusic();   // installs itself
  ~RecordingMusic();
  RecordingMusic(const RecordingMusic&) = delete;
  RecordingMusic& operator=(const RecordingMusic&) = delete;

  std::vector<int> orders;

 private:
  static void Observe(int order);
};
