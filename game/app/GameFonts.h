// The game's seven fonts, read from "fonts\fonts.txt" at start-up.
#pragma once

#include "engine/framework/String.h"

class Engine;

const int kGameFontCount = 7;
// Letter spacing of the list beyond this either way is taken as this.
const int kMaxFontSpacing = 64;

// Each line of the list names a font picture under "Fonts\" and its letter
// spacing. A missing list has already been reported by the time this returns
// (and the game is quitting); a short one leaves the later fonts unset, and
// they fall back on font 0. names, when given, receives the kGameFontCount
// names as read (empty where none was).
void LoadGameFonts(Engine* engine, String* names = nullptr);
