// Records the sound effects the rules play: id, pitch percent and volume
// offset (plain plays record 0 and 0).
#pragma once

#include <vector>

struct SoundCall {
  int id;
  float pitch;
  float volume;
  int extended;  // 1 for PlayEx
};

class RecordingSound {
 public:
  RecordingSound();   // installs itself
  ~RecordingSound();
  RecordingSound(const RecordingSound&) = delete;
  RecordingSound& operator=(const RecordingSound&) = delete;

  std::vector<SoundCall> calls;
  int Count(int id) const;
  std::vector<int> Ids() const;

 private:
  static void Observe(int id, float pitch, float volume, int extended);
};
