// Encodes float PCM to an OGG Vorbis file (libvorbisenc). Used by our data
// generators and by tests that need sound files of a known shape.
#pragma once

#include <vector>

// `frames` is interleaved with `channels` (1 or 2) floats per frame, -1..1.
// quality is Vorbis VBR quality -0.1..1. The file is written through a
// temporary file renamed over `path`.
bool EncodeOggFile(const char* path, const std::vector<float>& frames, int channels, int rate,
                   float quality = 0.5f);
