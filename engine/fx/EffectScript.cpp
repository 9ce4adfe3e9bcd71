/*
 * Owns a single Lua state and runs effect functions in it by name. LuaInit builds the state and
 * replaces the listed file functions, RunScriptFile then loads the definitions, and the CallScript
 * family goes through CallGlobal, which looks up the name and makes a protected call. Failures
 * there give a nonzero result, and the Lua stack returns to its former height after each run or
 * call.
 */
#include "engine/fx/EffectScript.h"

#include <lua.hpp>

#include <string>

#include "engine/framework/Log.h"
#include "engine/fx/ScriptBindings.h"
#include "platform/Paths.h"

lua_State* g_luaState = nullptr;

namespace {

// Errors outside a protected call end the program; say why first.
int OnPanic(lua_State* state) {
  const char* msg = lua_tostring(state, -1);
  g_log.Printf("LUA PANIC: %s\n", msg ? msg : "(no message)");
  return 0;
}

// Openers run as Lua functions with the library name as argument. lua_call is unprotected, so an
// error here reaches OnPanic.
void OpenLibrary(lua_State* state, lua_CFunction opener, const char* name) {
  lua_pushcfunction(state, opener);
  lua_pushstring(state, name);
  lua_call(state, 1, 0);
}

// The script is data: what reaches files or processes is taken away, and a
// call to it is logged and refused, so a changed effects file can do only
// what the bindings allow.
const char* const kRefusedGlobals[] = {"dofile", "loadfile", "require", "module"};
const char* const kRefusedIo[] = {"open", "popen", "lines", "input", "output", "tmpfile"};

int Refuse(lua_State* state) {
  const char* name = lua_tostring(state, lua_upvalueindex(1));
  g_log.Printf("LUA ERROR: '%s' is not allowed in effect scripts\n", name ? name : "?");
  // luaL_error does not return: it unwinds to the nearest protected call with this message.
  return luaL_error(state, "'%s' is not allowed in effect scripts", name ? name : "?");
}

void SetRefused(lua_State* state, int table, const char* field, const char* shownAs) {
  lua_pushstring(state, field);
  lua_pushstring(state, shownAs);
  // The closure takes shownAs off the stack as its upvalue, leaving field and closure for
  // lua_settable, which pops both.
  lua_pushcclosure(state, Refuse, 1);
  lua_settable(state, table);
}

void CloseOffFilesAndProcesses(lua_State* state) {
  for (const char* name : kRefusedGlobals) SetRefused(state, LUA_GLOBALSINDEX, name, name);
  lua_getglobal(state, LUA_IOLIBNAME);
  if (lua_istable(state, -1)) {
    // An absolute index is needed because SetRefused pushes values before using it, which would
    // shift a relative one such as -1.
    const int io = lua_gettop(state);
    for (const char* name : kRefusedIo) SetRefused(state, io, name, (std::string("io.") + name).c_str());
  }
  lua_pop(state, 1);
  // Never opened here; should a library bring it in, it goes too.
  lua_pushnil(state);
  lua_setglobal(state, "os");
  lua_pushnil(state);
  lua_setglobal(state, "package");
}

// The text belongs to the Lua value on top of the stack, so use it before lua_settop drops that
// value.
const char* ErrorText(lua_State* state) {
  const char* msg = lua_tostring(state, -1);
  return msg ? msg : "(error object is not a string)";
}

// Pushes the named global and calls it with the `nargs` values pushed by
// `push`. 0 on success, else the failure is logged and 1 returned.
template <class Push>
int CallGlobal(const char* name, int nargs, Push push) {
  lua_State* L = g_luaState;
  if (!L || !name) return 1;
  int top = lua_gettop(L);
  lua_pushstring(L, name);
  lua_gettable(L, LUA_GLOBALSINDEX);
  if (lua_isnil(L, -1)) {
    g_log.Printf("LUA ERROR: effect function '%s' is not defined\n", name);
    lua_settop(L, top);
    return 1;
  }
  // Must push exactly nargs values, since lua_pcall looks for the function just below them.
  push(L);
  int result = 0;
  // A global that is not callable, such as a number, passes the nil test above and fails here, so
  // it is logged as well.
  if (lua_pcall(L, nargs, 0, 0) != 0) {
    g_log.Printf("LUA ERROR: in '%s': %s\n", name, ErrorText(L));
    result = 1;
  }
  lua_settop(L, top);
  return result;
}

}  // namespace

void RegisterScriptFunctions(lua_State* state, const ScriptBinding* pairs, int n) {
  for (int i = 0; i < n; ++i) {
    lua_pushstring(state, pairs[i].name);
    lua_pushcclosure(state, pairs[i].function, 0);
    lua_settable(state, LUA_GLOBALSINDEX);
  }
}

void LuaInit() {
  LuaClose();
  g_luaState = luaL_newstate();
  if (!g_luaState) {
    g_log.Printf("LUA ERROR: could not create the script state\n");
    return;
  }
  lua_atpanic(g_luaState, OnPanic);
  RegisterScriptFunctions(g_luaState, g_scriptFunctions, kScriptFunctionCount);
  OpenLibrary(g_luaState, luaopen_base, "");
  OpenLibrary(g_luaState, luaopen_io, LUA_IOLIBNAME);
  OpenLibrary(g_luaState, luaopen_string, LUA_STRLIBNAME);
  OpenLibrary(g_luaState, luaopen_math, LUA_MATHLIBNAME);
  OpenLibrary(g_luaState, luaopen_table, LUA_TABLIBNAME);
  OpenLibrary(g_luaState, luaopen_debug, LUA_DBLIBNAME);
  // Has to follow the openers, because opening base and io would put the original functions back
  // over the refusing ones.
  CloseOffFilesAndProcesses(g_luaState);
}

void LuaClose() {
  if (!g_luaState) return;
  lua_close(g_luaState);
  g_luaState = nullptr;
}

int RunScriptFile(const char* path) {
  lua_State* L = g_luaState;
  if (!L || !path) return LUA_ERRFILE;
  std::string resolved = ResolvePath(path);
  int top = lua_gettop(L);
  // Gives 1 for a load error and a run error alike; LUA_ERRFILE comes only from the check above.
  int result = luaL_dofile(L, resolved.c_str());
  if (result != 0) g_log.Printf("LUA ERROR: script '%s': %s\n", path, ErrorText(L));
  lua_settop(L, top);
  return result;
}

int CallScriptFunction(const char* name) {
  return CallGlobal(name, 0, [](lua_State*) {});
}

int CallScriptFunction3(const char* name, float a, float b, float c) {
  return CallGlobal(name, 3, [=](lua_State* L) {
    lua_pushnumber(L, a);
    lua_pushnumber(L, b);
    lua_pushnumber(L, c);
  });
}

void CallScript(const char* name) { CallScriptFunction(name); }

void CallScript3(const char* name, float a, float b, float c) { CallScriptFunction3(name, a, b, c); }
