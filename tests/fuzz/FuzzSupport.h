// What every fuzz target shares: a private game folder in /dev/shm (or /tmp)
// as the current folder (removed at exit), message boxes answered at once, the logs kept
// short, files written from the input, and the input as an open FILE.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class DX8Engine;

namespace fuzz {

// Makes the game folder (with "_save") on the first call and enters it; after
// that truncates the logs and empties the rest of "_save", so every input
// starts alike and a long run never fills the disk.
void Begin();

// Copies a folder of the built game (fonts, pictures the input refers to)
// into the game folder, once.
void UseGameFiles(const std::string& folder);

// Writes the bytes to `path` under the game folder (folders made as needed).
// False when the file could not be made.
bool WriteFile(const std::string& path, const uint8_t* data, size_t size);
bool WriteFile(const std::string& path, const std::string& text);

// The bytes as a read-only FILE (an empty input gives an empty file). Close
// it with std::fclose.
FILE* OpenBytes(const uint8_t* data, size_t size);

// The real engine on a device without a window (the CPU model of the device,
// no GL), started once and installed as g_pEngine.
DX8Engine* HeadlessEngine();
// Gives back every texture, mesh and font loaded since the engine started, so
// the next input starts from the same engine.
void EndEngineRun();
// What is loaded now stays loaded across inputs (a target's fixed set-up).
void KeepLoaded();

}  // namespace fuzz
