// The functions the effect script can call. The em_ functions write the
// template; each Emit function copies it into the engine's current emitter
// and emits at the effect cursor.
#pragma once

#include "engine/fx/EffectScript.h"
#include "engine/fx/Emitter3D.h"

const int kScriptFunctionCount = 19;
extern const ScriptBinding g_scriptFunctions[kScriptFunctionCount];

// Settings only (it never holds particles). Values persist from one effect to
// the next, so an effect inherits whatever the last one left unset.
extern Emitter3D g_emitterTemplate;
