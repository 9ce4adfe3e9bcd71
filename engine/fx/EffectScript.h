// The one effect-script state. Effects are global functions of
// "effects\effects.lua", started by name once the caller has placed the
// engine's effect cursor (m_efCursor, or m_efCursor2d for "_2d" names).
#pragma once

struct lua_State;

extern lua_State* g_luaState;

// Opens the state, registers the bindings, then the standard libraries in
// the order base, io, string, math, table, debug. Then the functions that
// reach files or processes (dofile, loadfile, require, io.open, io.popen,
// io.lines, io.input, io.output, io.tmpfile) are replaced by ones that log
// and refuse the call, and any os library is removed. A state left open
// before is closed first.
void LuaInit();
// Closes the state (nothing when none is open).
void LuaClose();

typedef int (*ScriptFunction)(lua_State*);
struct ScriptBinding {
  const char* name;
  ScriptFunction function;
};
// Sets each pair as a global of the state.
void RegisterScriptFunctions(lua_State* state, const ScriptBinding* pairs, int n);

// Runs a script file once; its path is relative to the game folder. 0 when
// it ran; nonzero when it could not be read or failed, with the reason in
// the log.
int RunScriptFile(const char* path);

// Call a global function of the script with no or three number arguments.
// A missing function or an error inside it is logged; the game goes on.
void CallScript(const char* name);
void CallScript3(const char* name, float a, float b, float c);
int CallScriptFunction(const char* name);
int CallScriptFunction3(const char* name, float a, float b, float c);
