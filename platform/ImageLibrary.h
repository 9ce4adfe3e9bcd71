// The image library (DevIL) behind picture decoding. It is started once, with
// its origin fixed at the upper left so that row 0 of every decoded picture is
// the top row, whatever the file stores.
#pragma once

// Safe to call any number of times; only the first call starts the library.
void EnsureImageLibrary();

#include <string>

// Decodes the picture file at a resolved path into the bound library image,
// but only once our own header check has passed it (kind, sides up to 8192,
// a complete stream), and as the kind the check found. False with the reason
// in `why` (the check's, or the library's failure).
bool LoadCheckedPicture(const std::string& resolvedPath, std::string* why);

// Clears the library's pending error codes and returns the first one (0 none).
unsigned TakeImageLibraryError();
