// The game's table of loaded fonts; the Engine constructor clears it.
#pragma once

class Font;

enum { FONT_TABLE_SIZE = 16 };
extern Font* g_fonts[FONT_TABLE_SIZE];
