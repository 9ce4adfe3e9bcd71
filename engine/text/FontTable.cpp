/*
 * Holds the shared table of font pointers, all null at start.
 */
#include "engine/text/FontTable.h"

Font* g_fonts[FONT_TABLE_SIZE] = {};
