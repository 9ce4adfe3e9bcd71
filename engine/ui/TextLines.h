// Reads a text table: every line of at least `minLength` characters is
// appended to `lines`, without its line end. A missing file leaves the list
// as it was. Lines are read in pieces of at most 1023 characters; the read
// that meets the end of the file gives one last line (empty when the file
// ended with a line end).
#pragma once

#include "engine/framework/Array.h"
#include "engine/framework/String.h"

void LoadTextLines(Array<String>* lines, const char* path, int minLength);
