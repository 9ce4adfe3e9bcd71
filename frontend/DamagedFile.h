// A file the game refuses to read is moved aside rather than overwritten, so
// the player's data can still be looked at or mended by hand.
#pragma once

// Renames path to path + ".damaged" (or ".damaged.2", ".damaged.3" ... when
// earlier copies are kept already) and logs why.
// False when the file could not be moved.
bool KeepDamagedFile(const char* path, const char* why);
