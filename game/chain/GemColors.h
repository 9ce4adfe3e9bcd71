// The gem colour table (r, g, b, a). Play uses the first
// GameSession::m_colorCount rows.
#pragma once

const int kGemColorRows = 12;

extern const float g_gemColors[kGemColorRows][4];
