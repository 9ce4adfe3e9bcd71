/*
 * Lets a Lua effect script set up and fire particles. Most settings calls fill one template, and
 * each Emit call copies it into the engine's current emitter before emitting at a cursor, so
 * settings must come before the emission they are meant for. AddParticles goes round the template
 * and sets the emitter from its own arguments. Without an engine or an emitter the emitting calls
 * do nothing. The table at the end pairs each name a script uses with its function.
 */
#include "engine/fx/ScriptBindings.h"

#include <lua.hpp>

#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/framework/Log.h"
#include "engine/framework/Messages.h"
#include "engine/fx/Emitter2D.h"
#include "engine/render/Engine.h"
#include "platform/Paths.h"

Emitter3D g_emitterTemplate;

namespace {

// Arguments by position; a missing or non-numeric one reads as 0.
double Arg(lua_State* L, int i) { return i <= lua_gettop(L) ? lua_tonumber(L, i) : 0.0; }
float ArgF(lua_State* L, int i) { return static_cast<float>(Arg(L, i)); }
// Counts and flags are truncated towards zero; out-of-range values saturate.
int ArgI(lua_State* L, int i) {
  double d = Arg(L, i);
  // NaN would pass both range checks below, and casting it to int is undefined, so it becomes 0
  // here.
  if (std::isnan(d)) return 0;
  // After these two checks the cast stays within int: 3e9 gives INT_MAX, and -2.7 gives -2.
  if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(d);
}
// A string argument, or null when it is not one (numbers read as text).
const char* ArgText(lua_State* L, int i) {
  if (i > lua_gettop(L) || !lua_isstring(L, i)) return nullptr;
  return lua_tostring(L, i);
}

// Looked up on each call and null without an engine, so a caller that gets an emitter may use
// g_pEngine unchecked.
Emitter3D* Emitter3d() { return g_pEngine ? g_pEngine->m_pEmitter3d : nullptr; }
Emitter2D* Emitter2d() { return g_pEngine ? g_pEngine->m_pEmitter2d : nullptr; }

void ArgCountError() {
  printf("LUA ERROR: ");
  printf("no valid number arguments in function call");
  fflush(stdout);
}

int printw(lua_State* L) {
  const char* text = ArgText(L, 1);
  // The script's text is an argument and not the format, so a % in it is shown as it stands.
  if (text) ShowMessage("%s", text);
  return 0;
}

int LoadTexture(lua_State* L) {
  if (lua_gettop(L) != 1) {
    ArgCountError();
    return 0;
  }
  const char* name = ArgText(L, 1);
  if (!name || !g_pEngine) return 0;
  if (!IsSafeDataPath(name)) {
    g_log.Printf("LUA ERROR: texture path '%s' refused\n", name);
    return 0;
  }
  // Light userdata is a bare pointer: Lua neither owns the texture nor frees it.
  lua_pushlightuserdata(L, g_pEngine->LoadTexture(name, 1, 0));
  return 1;
}

// Script-made particle systems do not exist (the engine's factory makes
// none); the handle is checked so a bad one is harmless.
int AddParticleSystem(lua_State* L) {
  if (!g_pEngine) return 0;
  // The texture handle is the last of the 32 arguments.
  void* handle = lua_touserdata(L, 32);
  if (lua_gettop(L) < 32 || !handle ||
      !g_pEngine->IsTextureLoaded(static_cast<const Texture*>(handle))) {
    g_log.Printf("ERROR: such texture not loaded !\n");
    lua_pushnil(L);
    return 1;
  }
  ParticleSystem* system = g_pEngine->CreateParticleSystem();
  if (system)
    lua_pushlightuserdata(L, system);
  else
    lua_pushnil(L);
  return 1;
}

// Argument 1 is the count, 2 to 21 are settings, 22 picks the shape and 23 is the radius of a
// sphere. Arguments left out read as 0, so a call without the last two emits a sphere of radius 0.
int AddParticles(lua_State* L) {
  Emitter3D* e = Emitter3d();
  if (!e) return 0;
  int n = ArgI(L, 1);
  e->m_lifeMin = ArgF(L, 2);
  e->m_lifeVar = ArgF(L, 3);
  e->m_r = ArgF(L, 4);
  e->m_g = ArgF(L, 5);
  e->m_b = ArgF(L, 6);
  e->m_alphaStart = ArgF(L, 7);
  e->m_alphaEnd = ArgF(L, 8);
  e->m_alphaThird = ArgF(L, 9);
  e->m_sizeStart = ArgF(L, 10);
  e->m_sizeEnd = ArgF(L, 11);
  e->m_sizeVar = ArgF(L, 12);
  e->m_speed = ArgF(L, 13);
  e->m_speedVar = ArgF(L, 14);
  e->m_theta = ArgF(L, 15);
  // Cleared because an earlier em_gravity may have left a sideways pull on this emitter.
  e->m_gx = 0.0f;
  e->m_gy = ArgF(L, 16);
  e->m_gz = 0.0f;
  e->m_umin = ArgF(L, 17);
  e->m_vmin = ArgF(L, 18);
  e->m_umax = ArgF(L, 19);
  e->m_vmax = ArgF(L, 20);
  e->m_shadow = ArgI(L, 21);
  if (ArgI(L, 22) == 1) {
    e->EmitBox(g_pEngine->m_efCursor, n);
  } else {
    e->m_radius = ArgF(L, 23);
    e->EmitSphere(g_pEngine->m_efCursor, n);
  }
  return 0;
}

int MoveEfCursor(lua_State* L) {
  if (lua_gettop(L) != 3) {
    ArgCountError();
    return 0;
  }
  if (!g_pEngine) return 0;
  Vec3& c = g_pEngine->m_efCursor;
  // The move is relative and shifts the 3D cursor; EmitSphere_2d emits at another one.
  c.x += ArgF(L, 1);
  c.y += ArgF(L, 2);
  c.z += ArgF(L, 3);
  return 0;
}

int em_flash(lua_State* L) {
  // Goes straight to the current emitter, not to the template.
  if (Emitter3D* e = Emitter3d()) e->m_flash = ArgI(L, 1);
  return 0;
}

int em_life(lua_State* L) {
  g_emitterTemplate.m_lifeMin = ArgF(L, 1);
  g_emitterTemplate.m_lifeVar = ArgF(L, 2);
  return 0;
}

int em_color(lua_State* L) {
  g_emitterTemplate.m_r = ArgF(L, 1);
  g_emitterTemplate.m_g = ArgF(L, 2);
  g_emitterTemplate.m_b = ArgF(L, 3);
  return 0;
}

int em_alpha(lua_State* L) {
  g_emitterTemplate.m_alphaStart = ArgF(L, 1);
  g_emitterTemplate.m_alphaEnd = ArgF(L, 2);
  g_emitterTemplate.m_alphaThird = ArgF(L, 3);
  return 0;
}

int em_size(lua_State* L) {
  g_emitterTemplate.m_sizeStart = ArgF(L, 1);
  g_emitterTemplate.m_sizeEnd = ArgF(L, 2);
  g_emitterTemplate.m_sizeVar = ArgF(L, 3);
  return 0;
}

int em_vel(lua_State* L) {
  g_emitterTemplate.m_speed = ArgF(L, 1);
  g_emitterTemplate.m_speedVar = ArgF(L, 2);
  return 0;
}

int em_theta(lua_State* L) {
  g_emitterTemplate.m_theta = ArgF(L, 1);
  return 0;
}

int em_gravity(lua_State* L) {
  // A single argument is the pull along y: em_gravity(-2) gives (0, -2, 0).
  if (lua_gettop(L) <= 1) {
    g_emitterTemplate.m_gx = 0.0f;
    g_emitterTemplate.m_gy = ArgF(L, 1);
    g_emitterTemplate.m_gz = 0.0f;
  } else {
    g_emitterTemplate.m_gx = ArgF(L, 1);
    g_emitterTemplate.m_gy = ArgF(L, 2);
    g_emitterTemplate.m_gz = ArgF(L, 3);
  }
  return 0;
}

int em_shadow(lua_State* L) {
  g_emitterTemplate.m_shadow = ArgI(L, 1);
  return 0;
}

// Cell i of the 4 x 4 particle picture, row by row.
int em_tex(lua_State* L) {
  int i = ArgI(L, 1);
  // Cell 6 is column 2 of row 1: u from 0.5 to 0.75, v from 0.25 to 0.5.
  g_emitterTemplate.m_umin = static_cast<float>(i % 4) * 0.25f;
  g_emitterTemplate.m_vmin = static_cast<float>(i / 4) * 0.25f;
  g_emitterTemplate.m_umax = g_emitterTemplate.m_umin + 0.25f;
  g_emitterTemplate.m_vmax = g_emitterTemplate.m_vmin + 0.25f;
  return 0;
}

int EmitBox(lua_State* L) {
  Emitter3D* e = Emitter3d();
  if (!e) return 0;
  e->CopySettings(g_emitterTemplate);
  e->EmitBox(g_pEngine->m_efCursor, ArgI(L, 1));
  return 0;
}

int EmitPlain(lua_State* L) {
  Emitter3D* e = Emitter3d();
  if (!e) return 0;
  e->CopySettings(g_emitterTemplate);
  // Set after the copy, so the argument has the last word over the template.
  e->m_radius = ArgF(L, 2);
  e->EmitPlain(g_pEngine->m_efCursor, ArgI(L, 1));
  return 0;
}

int EmitSphere(lua_State* L) {
  Emitter3D* e = Emitter3d();
  if (!e) return 0;
  e->CopySettings(g_emitterTemplate);
  e->m_radius = ArgF(L, 2);
  e->EmitSphere(g_pEngine->m_efCursor, ArgI(L, 1));
  return 0;
}

int EmitSphere_2d(lua_State* L) {
  Emitter2D* e = Emitter2d();
  if (!e) return 0;
  // The 2D emitter takes the same template as the 3D one.
  e->CopySettings(g_emitterTemplate);
  e->m_radius = ArgF(L, 2);
  e->EmitSphere(g_pEngine->m_efCursor2d, ArgI(L, 1));
  return 0;
}

}  // namespace

// The entries must match kScriptFunctionCount: one too many does not compile, and one too few
// leaves a null entry at the end.
const ScriptBinding g_scriptFunctions[kScriptFunctionCount] = {
    {"printw", printw},
    {"LoadTexture", LoadTexture},
    {"AddParticleSystem", AddParticleSystem},
    {"AddParticles", AddParticles},
    {"MoveEfCursor", MoveEfCursor},
    {"em_flash", em_flash},
    {"em_life", em_life},
    {"em_color", em_color},
    {"em_alpha", em_alpha},
    {"em_size", em_size},
    {"em_vel", em_vel},
    {"em_theta", em_theta},
    {"em_gravity", em_gravity},
    {"em_shadow", em_shadow},
    {"em_tex", em_tex},
    {"EmitBox", EmitBox},
    {"EmitPlain", EmitPlain},
    {"EmitSphere", EmitSphere},
    {"EmitSphere_2d", EmitSphere_2d},
};
