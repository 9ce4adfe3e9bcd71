#include "game/chain/GemColors.h"

const float g_gemColors[kGemColorRows][4] = {
    {1.0f, 0.09f, 0.09f, 1.0f},   // red
    {0.09f, 1.0f, 0.09f, 1.0f},   // green
    {0.09f, 0.09f, 1.0f, 1.0f},   // blue
    {1.0f, 1.0f, 0.0f, 1.0f},     // yellow
    {0.6f, 0.0f, 1.0f, 1.0f},     // purple
    {0.25f, 0.65f, 0.9f, 1.0f},   // light blue
    {0.5f, 0.5f, 1.0f, 1.0f},     // lilac
    {0.2f, 0.2f, 0.2f, 1.0f},     // dark grey
    {0.09f, 0.09f, 0.09f, 1.0f},  // black
    {1.0f, 1.0f, 1.0f, 1.0f},     // white
    {0.2f, 0.2f, 0.2f, 1.0f},     // dark grey
    {0.3f, 0.3f, 0.3f, 1.0f},     // grey
};
