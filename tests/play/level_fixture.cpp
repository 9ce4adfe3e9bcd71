/*
 * Holds the one definition of the counters that LevelTest's SetUp resets.
 */
#include "level_fixture.h"

FrontEndCalls g_frontEnd;
