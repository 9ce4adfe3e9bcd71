// The SDL output stream. The callback runs on SDL's audio thread.
#pragma once

#include <cstdint>

typedef void (*AudioFillFn)(float* out, int frames);

// Opens the default device (falling back to SDL's dummy driver when there is
// no usable device) as float stereo at `rate`, with a short buffer, and starts
// it. False when nothing could be opened.
bool OpenAudioDevice(int rate, AudioFillFn fill);
void CloseAudioDevice();
bool AudioDeviceOpen();
int AudioDeviceBufferFrames();
