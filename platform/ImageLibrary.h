// The image library (DevIL) behind picture decoding. It is started once, with
// its origin fixed at the upper left so that row 0 of every decoded picture is
// the top row, whatever the file stores.
#pragma once

// Safe to call any number of times; only the first call starts the library.
void EnsureImageLibrary();

// Clears the library's pending error codes and returns the first one (0 none).
unsigned TakeImageLibraryError();
