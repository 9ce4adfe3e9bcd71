// Decodes a whole OGG Vorbis file into memory with libvorbisfile.
#pragma once

#include <cstdio>
#include <vector>

struct DecodedSound {
  std::vector<float> frames;  // interleaved, `channels` floats per frame
  int channels = 0;           // 1 or 2
  int rate = 0;               // Hz
  int FrameCount() const { return channels ? (int)(frames.size() / channels) : 0; }
};

enum class DecodeResult { Ok, NotVorbis, Damaged, TooLong };

// Reads from the file's current position; the caller keeps and closes the file.
// Streams with more than two channels keep their first two.
DecodeResult DecodeOgg(FILE* file, DecodedSound* out);

// Longest sound we keep in memory; a longer stream is refused.
const int kMaxDecodedSeconds = 600;
