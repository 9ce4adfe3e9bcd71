// The music's instruments, synthesised as module samples. Pitched samples are
// tuned so that note C-4 of the module sounds middle C.
#pragma once

#include <vector>

#include "tools/music/XmWriter.h"

namespace music {

// 1-based instrument numbers as the patterns use them.
enum Inst {
  I_LEAD = 1,     // soft pulse lead with vibrato
  I_EPIANO,       // FM electric piano
  I_BASS,         // round saw bass
  I_PAD,          // detuned saw strings
  I_PLUCK,        // plucked string (harp-like)
  I_KICK,
  I_SNARE,
  I_HAT,
  I_OPENHAT,
  I_CRASH,
  I_WARMPAD,      // soft triangle choir
  I_PULSEBASS,    // hard square bass for tense parts
  I_FLUTE,        // breathy sine lead
  I_BRASS,        // bright saw stab for fanfares
  I_BELL,         // glassy bell
  I_COUNT_PLUS_ONE
};

std::vector<xm::Instrument> MakeInstruments();

}  // namespace music
