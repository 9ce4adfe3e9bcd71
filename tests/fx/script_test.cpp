// The effect-script layer: the state and its libraries, the bindings, and
// calls by name that must never end the game.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "FxFakeEngine.h"
#include "support/MessageCapture.h"
#include "support/TempDir.h"
#include "engine/fx/EffectScript.h"
#include "engine/fx/RandFloat.h"
#include "engine/fx/ScriptBindings.h"

namespace {

// Gives each test its own Lua state, a reset emitter template and a fixed random state. Scripts go
// in through Run and Eval, and the tests then read what the bindings changed: g_emitterTemplate
// for stored settings, m_engine for emitted particles, cursors and loaded textures, and the log
// for faults. Settings stay in the template between Run calls, so an em_life in one chunk still
// holds for an Emit call in a later one.
class ScriptTest : public TempDirTest {
 protected:
  void SetUp() override {
    // LogText reads from this folder, so it is made before LuaInit or a script has anything to
    // log.
    m_dir.MakeDir("_save");
    // The random state and the template are globals that outlive a test. Setting both here keeps
    // the draws repeatable and stops one test's em_ settings from reaching the next.
    SetRandFloatState(0x12345678u);
    g_emitterTemplate = Emitter3D();
    LuaInit();
    // A fatal failure in SetUp keeps the test body from running, and nearly every body uses this
    // state at once.
    ASSERT_NE(g_luaState, nullptr);
  }
  void TearDown() override {
    LuaClose();
    // m_engine dies with the fixture, so the global must not go on pointing at it.
    g_pEngine = nullptr;
  }

  // luaL_dostring is nonzero both when the chunk does not compile and when it raises an error,
  // with the message left on top of the stack. The ASSERT leaves only this helper, so the calling
  // test runs on after a failure.
  void Run(const std::string& chunk) {
    int top = lua_gettop(g_luaState);
    ASSERT_EQ(luaL_dostring(g_luaState, chunk.c_str()), 0) << lua_tostring(g_luaState, -1);
    // luaL_dostring keeps whatever the chunk returns; cutting back to the old top keeps the stack
    // level across many calls.
    lua_settop(g_luaState, top);
  }
  // Passes the value through the Lua global 'result' as text, so a missing value compares as
  // "nil". A script under test must not use that name for itself.
  std::string Eval(const std::string& expr) {
    Run("result = tostring(" + expr + ")");
    lua_getglobal(g_luaState, "result");
    // The pointer from lua_tostring is only good while the value is on the stack, so the text is
    // copied before the pop.
    std::string s = lua_tostring(g_luaState, -1);
    lua_pop(g_luaState, 1);
    return s;
  }
  std::string LogText() { return m_dir.ReadFile("_save/log.txt"); }

  FxFakeEngine m_engine;
};

TEST_F(ScriptTest, LibrariesAndBindingsAreGlobals) {
  EXPECT_EQ(Eval("type(string.format)"), "function");
  EXPECT_EQ(Eval("type(math.floor)"), "function");
  EXPECT_EQ(Eval("type(table.insert)"), "function");
  EXPECT_EQ(Eval("type(io.open)"), "function");
  EXPECT_EQ(Eval("type(debug.traceback)"), "function");
  EXPECT_EQ(Eval("type(pairs)"), "function");
  const char* names[] = {"printw", "LoadTexture", "AddParticleSystem", "AddParticles", "MoveEfCursor",
                         "em_flash", "em_life", "em_color", "em_alpha", "em_size", "em_vel",
                         "em_theta", "em_gravity", "em_shadow", "em_tex", "EmitBox", "EmitPlain",
                         "EmitSphere", "EmitSphere_2d"};
  // Must be an ASSERT: the loop below indexes names by kScriptFunctionCount and would run past its
  // end if the table had more entries.
  ASSERT_EQ(sizeof names / sizeof names[0], static_cast<size_t>(kScriptFunctionCount));
  for (int i = 0; i < kScriptFunctionCount; ++i) {
    // Compares by position, so reordering the binding table fails here too, not only adding or
    // renaming an entry.
    EXPECT_STREQ(g_scriptFunctions[i].name, names[i]);
    EXPECT_EQ(Eval(std::string("type(") + names[i] + ")"), "function") << names[i];
  }
}

TEST_F(ScriptTest, TemplateSettingsReachTheEmitterAtTheCursor) {
  m_engine.m_efCursor.Set(1, 2, 3);
  Run("em_life(2, 0.5) em_color(0.25, 0.5, 0.75) em_alpha(1, 0.2, 0.9) em_size(0.1, 0.3, 0.05)"
      " em_vel(1.5, 0.5) em_theta(30) em_gravity(0.1, -2, 0.3) em_shadow(1) em_tex(6)"
      " EmitSphere(3, 0.2)");
  Emitter3D& e = m_engine.m_emitter3d;
  EXPECT_EQ(e.LiveCount(), 3);
  EXPECT_FLOAT_EQ(e.m_radius, 0.2f);
  const Particle3D& p = e.m_particles[0];
  // The second argument of EmitSphere is the radius, so no axis can be more than 0.2 from the
  // cursor at (1, 2, 3).
  EXPECT_NEAR(p.x, 1.0f, 0.2f);
  EXPECT_NEAR(p.y, 2.0f, 0.2f);
  EXPECT_NEAR(p.z, 3.0f, 0.2f);
  // em_life(2, 0.5) is a minimum and a spread: the life lies from 2 up to, but not including, 2.5.
  EXPECT_GE(p.life, 2.0f);
  EXPECT_LT(p.life, 2.5f);
  EXPECT_EQ(p.r, 0.25f);
  EXPECT_EQ(p.b, 0.75f);
  EXPECT_EQ(p.alpha, 1.0f);
  // The third alpha value is read from the emitter, while the starting alpha is already in the
  // particle.
  EXPECT_EQ(e.m_alphaThird, 0.9f);
  EXPECT_EQ(p.ax, 0.1f);
  EXPECT_EQ(p.ay, -2.0f);
  EXPECT_EQ(p.az, 0.3f);
  EXPECT_EQ(p.shadow, 1);
  // Cell 6 of the 4 x 4 picture: column 2, row 1.
  EXPECT_EQ(p.umin, 0.5f);
  // A cell is 0.25 on each side, so row 1 runs from 0.25 to 0.5 and column 2 from 0.5 to 0.75.
  EXPECT_EQ(p.vmin, 0.25f);
  EXPECT_EQ(p.umax, 0.75f);
  EXPECT_EQ(p.vmax, 0.5f);
}

TEST_F(ScriptTest, OptionalArgumentsReadAsZero) {
  // Fills the optional values with nonzero numbers first. Without this the zeros below could be
  // mere defaults, rather than proof that a left-out argument overwrites the old value.
  Run("em_life(1, 2) em_size(1, 2, 3) em_vel(4, 5) em_alpha(1, 0, 7) em_gravity(1, 2, 3)");
  Run("em_life(3) em_size(0.5, 0.25) em_vel(6) em_alpha(0.5, 0.1) em_gravity(-9)");
  EXPECT_EQ(g_emitterTemplate.m_lifeMin, 3.0f);
  EXPECT_EQ(g_emitterTemplate.m_lifeVar, 0.0f);
  EXPECT_EQ(g_emitterTemplate.m_sizeVar, 0.0f);
  EXPECT_EQ(g_emitterTemplate.m_speedVar, 0.0f);
  EXPECT_EQ(g_emitterTemplate.m_alphaThird, 0.0f);
  EXPECT_EQ(g_emitterTemplate.m_gx, 0.0f);
  // A single gravity value is taken as y, not x: em_gravity(-9) gives (0, -9, 0).
  EXPECT_EQ(g_emitterTemplate.m_gy, -9.0f);
  EXPECT_EQ(g_emitterTemplate.m_gz, 0.0f);
  // Two gravity values are x and y; z reads as 0.
  Run("em_gravity(1, 2)");
  EXPECT_EQ(g_emitterTemplate.m_gx, 1.0f);
  EXPECT_EQ(g_emitterTemplate.m_gy, 2.0f);
  EXPECT_EQ(g_emitterTemplate.m_gz, 0.0f);
  // Wrong types are zero, not a fault.
  Run("em_color('x', {}, nil) em_theta(print)");
  EXPECT_EQ(g_emitterTemplate.m_r, 0.0f);
  EXPECT_EQ(g_emitterTemplate.m_g, 0.0f);
  EXPECT_EQ(g_emitterTemplate.m_theta, 0.0f);
}

TEST_F(ScriptTest, TextureCellsAndTruncatedCounts) {
  // The column is the cell modulo 4 and the row is the cell divided by 4, each times 0.25. For
  // "9.9" the number is cut to 9, which is column 1, row 2, hence 0.25 and 0.5.
  struct Case {
    const char* arg;
    float umin, vmin;
  } cases[] = {{"0", 0, 0}, {"3", 0.75f, 0}, {"4", 0, 0.25f}, {"15", 0.75f, 0.75f}, {"9.9", 0.25f, 0.5f}};
  for (const Case& c : cases) {
    Run(std::string("em_tex(") + c.arg + ")");
    EXPECT_EQ(g_emitterTemplate.m_umin, c.umin) << c.arg;
    EXPECT_EQ(g_emitterTemplate.m_vmin, c.vmin) << c.arg;
    EXPECT_EQ(g_emitterTemplate.m_umax, c.umin + 0.25f) << c.arg;
  }
  Run("em_life(1) EmitSphere(2.9, 0)");
  EXPECT_EQ(m_engine.m_emitter3d.LiveCount(), 2);
  Run("EmitSphere(1e300, 0)");  // saturates: fills the pool, no fault
  // The two particles already alive count towards the 4000, so the limit is on the whole pool and
  // not on one call.
  EXPECT_EQ(m_engine.m_emitter3d.LiveCount(), 4000);
}

TEST_F(ScriptTest, FlashIsTheEmitterOwnAndPersists) {
  Run("em_flash(1) em_life(1) EmitSphere(1, 0)");
  // em_flash goes straight to the engine's emitter, unlike the settings that wait in the template.
  EXPECT_EQ(g_emitterTemplate.m_flash, 0);
  EXPECT_EQ(m_engine.m_emitter3d.m_flash, 1);
  // No em_flash in this chunk: the new particle, at index 1, takes the value left from the chunk
  // before.
  Run("EmitBox(1)");
  EXPECT_EQ(m_engine.m_emitter3d.m_particles[1].flash, 1);
  Run("em_flash(0) EmitBox(1)");
  EXPECT_EQ(m_engine.m_emitter3d.m_particles[2].flash, 0);
}

TEST_F(ScriptTest, PlainBoxAndScreenEmission) {
  m_engine.m_efCursor.Set(0, 1, 0);
  Run("em_life(1) EmitPlain(5, 2)");
  EXPECT_EQ(m_engine.m_emitter3d.m_radius, 2.0f);
  for (int i = 0; i < 5; ++i) {
    const Particle3D& p = m_engine.m_emitter3d.m_particles[i];
    EXPECT_EQ(p.y, 1.0f);
    // The second argument of EmitPlain is the full width, so 2 allows at most 1 to either side,
    // and y stays exactly at the cursor.
    EXPECT_LE(std::abs(p.x), 1.0f);
  }
  Run("EmitBox(4)");
  EXPECT_EQ(m_engine.m_emitter3d.LiveCount(), 9);
  // The five plain particles fill 0 to 4 and the four box ones 5 to 8, so index 8 is the last from
  // EmitBox.
  const Particle3D& b = m_engine.m_emitter3d.m_particles[8];
  EXPECT_LE(std::abs(b.y - 1.0f), 0.08f);

  // Screen effects have a cursor of their own, apart from the one in the world set above.
  m_engine.m_efCursor2d[0] = 400;
  m_engine.m_efCursor2d[1] = 300;
  Run("em_gravity(0, 50, 7) EmitSphere_2d(6, 10)");
  Emitter2D& e2 = m_engine.m_emitter2d;
  EXPECT_EQ(e2.LiveCount(), 6);
  EXPECT_EQ(e2.m_radius, 10.0f);
  EXPECT_NEAR(e2.m_particles[0].x, 400.0f, 10.0f);
  EXPECT_NEAR(e2.m_particles[0].y, 300.0f, 10.0f);
  EXPECT_EQ(e2.m_particles[0].ay, 50.0f);
}

TEST_F(ScriptTest, AddParticlesWritesTheEmitterNotTheTemplate) {
  m_engine.m_efCursor.Set(0, 1, 0);
  g_emitterTemplate.m_r = 0.5f;
  // n, life, var, rgb, alpha start/end/third, size start/end/var, speed, var,
  // theta, gravity y, texture rectangle, shadow, mode, radius
  Run("AddParticles(3, 1, 0, 1, 0, 0, 1, 0, 0, 0.1, 0.2, 0, 1, 0, 0, -3, 0, 0, 0.25, 0.25, 0, 0, 0.5)");
  Emitter3D& e = m_engine.m_emitter3d;
  EXPECT_EQ(e.LiveCount(), 3);
  EXPECT_EQ(e.m_radius, 0.5f);
  EXPECT_EQ(e.m_r, 1.0f);
  EXPECT_EQ(e.m_gy, -3.0f);
  EXPECT_EQ(e.m_particles[0].vmax, 0.25f);
  // The call carried red 1, which reached the emitter; the template still holds the 0.5 set
  // before, so later em_ effects are not disturbed.
  EXPECT_EQ(g_emitterTemplate.m_r, 0.5f);
  // Mode 1 emits in the game's box and leaves the radius alone.
  Run("AddParticles(2, 1, 0, 0, 1, 0, 1, 0, 0, 0.1, 0.2, 0, 1, 0, 0, 0, 0, 0, 0.25, 0.25, 0, 1, 9)");
  EXPECT_EQ(e.LiveCount(), 5);
  // The last argument was 9, yet the radius is still 0.5 from the first call.
  EXPECT_EQ(e.m_radius, 0.5f);
}

TEST_F(ScriptTest, CursorMovesOnlyWithThreeArguments) {
  m_engine.m_efCursor.Set(1, 1, 1);
  Run("MoveEfCursor(0.5, -1, 2)");
  // The arguments are added to the cursor: 1 + 0.5, 1 - 1 and 1 + 2.
  EXPECT_EQ(m_engine.m_efCursor.x, 1.5f);
  EXPECT_EQ(m_engine.m_efCursor.y, 0.0f);
  EXPECT_EQ(m_engine.m_efCursor.z, 3.0f);
  testing::internal::CaptureStdout();
  Run("MoveEfCursor(1, 1)");
  Run("MoveEfCursor(1, 1, 1, 1)");
  std::string out = testing::internal::GetCapturedStdout();
  // One message for each of the two bad calls, with no line break between them.
  EXPECT_EQ(out, std::string("LUA ERROR: no valid number arguments in function call") +
                     "LUA ERROR: no valid number arguments in function call");
  EXPECT_EQ(m_engine.m_efCursor.x, 1.5f);
}

TEST_F(ScriptTest, LoadTextureHandsBackTheEngineHandle) {
  // Four backslashes here are two in the Lua source and one in the name the engine receives.
  Run("tex = LoadTexture('effects\\\\extra.png')");
  ASSERT_EQ(m_engine.m_loaded.size(), 1u);
  EXPECT_EQ(m_engine.m_loaded[0], "effects\\extra.png");
  EXPECT_EQ(m_engine.m_loadFlags[0], 1);
  EXPECT_EQ(Eval("type(tex)"), "userdata");

  testing::internal::CaptureStdout();
  Run("a = LoadTexture()");
  Run("b = LoadTexture('x.png', 2)");
  EXPECT_NE(testing::internal::GetCapturedStdout().find("no valid number arguments"), std::string::npos);
  // Not a name, or a name outside the game folder: nothing is loaded.
  Run("c = LoadTexture({}) d = LoadTexture('../secret.png') e = LoadTexture('/etc/x.png')");
  // Each value gets its own tostring, because joining a nil with .. is an error in Lua.
  EXPECT_EQ(Eval("tostring(a) .. tostring(b) .. tostring(c) .. tostring(d) .. tostring(e)"),
            "nilnilnilnilnil");
  EXPECT_EQ(m_engine.m_loaded.size(), 1u);
}

TEST_F(ScriptTest, PrintwShowsTextAsItIs) {
  MessageCapture boxes;
  // The text holds format marks on purpose: they must show as written and not be filled in.
  Run("printw('100% %s %d done')");
  Run("printw({}) printw()");
  // Three calls but one box: a table or no argument at all shows nothing.
  ASSERT_EQ(boxes.Count(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "100% %s %d done");
  EXPECT_EQ(boxes.Boxes()[0].caption, "Message");
}

TEST_F(ScriptTest, ParticleSystemsAreNeverMadeAndABadHandleIsHarmless) {
  std::string args;
  // Numbers for the first 31 arguments, which puts the texture handle at the 32nd.
  for (int i = 1; i <= 31; ++i) args += std::to_string(i) + ", ";
  Run("bad = AddParticleSystem(" + args + "{})");
  EXPECT_EQ(Eval("tostring(bad)"), "nil");
  // A table in place of the handle is turned away before the engine is asked.
  EXPECT_EQ(m_engine.m_particleSystemsAsked, 0);
  EXPECT_NE(LogText().find("ERROR: such texture not loaded !"), std::string::npos);
  Run("tex = LoadTexture('effects\\\\particles.png') ok = AddParticleSystem(" + args + "tex, tex, 1, 2)");
  EXPECT_EQ(Eval("tostring(ok)"), "nil");
  // With real handles the engine is asked once, but the script still gets nil.
  EXPECT_EQ(m_engine.m_particleSystemsAsked, 1);
}

TEST_F(ScriptTest, CallsByNameRunAndFaultsAreLoggedOnly) {
  Run("function EF_Test() em_life(1) EmitSphere(2, 0) end"
      " function EF_Three(a, b, c) got = a + b * 10 + c * 100 end"
      " function EF_Broken() local t = nil; t.x = 1 end");
  CallScript("EF_Test");
  EXPECT_EQ(m_engine.m_emitter3d.LiveCount(), 2);
  CallScript3("EF_Three", 1, 2, 3);
  // 1 + 2 * 10 + 3 * 100 = 321; any other order of the arguments would give other digits.
  EXPECT_EQ(Eval("got"), "321");
  EXPECT_EQ(CallScriptFunction("EF_Missing"), 1);
  EXPECT_EQ(CallScriptFunction("EF_Broken"), 1);
  EXPECT_EQ(CallScriptFunction3("EF_Missing3", 1, 2, 3), 1);
  std::string log = LogText();
  EXPECT_NE(log.find("'EF_Missing' is not defined"), std::string::npos) << log;
  EXPECT_NE(log.find("'EF_Missing3' is not defined"), std::string::npos) << log;
  EXPECT_NE(log.find("in 'EF_Broken'"), std::string::npos) << log;
  // The state is still usable and its stack is balanced.
  EXPECT_EQ(lua_gettop(g_luaState), 0);
  // 0 means the call ran, against 1 for the missing and the broken functions above. Its two
  // particles join the first two.
  EXPECT_EQ(CallScriptFunction("EF_Test"), 0);
  EXPECT_EQ(m_engine.m_emitter3d.LiveCount(), 4);
}

TEST_F(ScriptTest, ScriptFileIsFoundByTheGameSpellingAndFaultsAreLogged) {
  // The file on disk has a capital E and a forward slash in its path, while the call below uses
  // lower case and a backslash; both must lead to the same file.
  m_dir.WriteFile("effects/Effects.lua", "function EF_FromFile() em_life(1) EmitSphere(1, 0) end\n");
  EXPECT_EQ(RunScriptFile("effects\\effects.lua"), 0);
  CallScript("EF_FromFile");
  EXPECT_EQ(m_engine.m_emitter3d.LiveCount(), 1);

  // Three ways to fail: no such file, a chunk that does not compile, and one that raises an error
  // while running.
  EXPECT_NE(RunScriptFile("effects\\missing.lua"), 0);
  m_dir.WriteFile("effects/bad.lua", "function EF_Half( end\n");
  EXPECT_NE(RunScriptFile("effects\\bad.lua"), 0);
  m_dir.WriteFile("effects/throws.lua", "error('stop here')\n");
  EXPECT_NE(RunScriptFile("effects\\throws.lua"), 0);
  std::string log = LogText();
  EXPECT_NE(log.find("effects\\missing.lua"), std::string::npos) << log;
  EXPECT_NE(log.find("effects\\bad.lua"), std::string::npos) << log;
  EXPECT_NE(log.find("stop here"), std::string::npos) << log;
  // Functions from a file that loaded earlier survive the later failures.
  EXPECT_EQ(CallScriptFunction("EF_FromFile"), 0);
}

// A line appended to the effects file must not reach files or processes: each
// such call is refused and logged, the script's own effects still load, and
// no file is made, read or run.
TEST_F(ScriptTest, ScriptCannotTouchFilesOrRunCommands) {
  m_dir.WriteFile("secret.txt", "do not read\n");
  m_dir.WriteFile("other.lua", "ran_other = true\n");
  const std::string outside = m_dir.Join("written_by_script.txt");
  const std::string ran = m_dir.Join("ran_id.txt");
  struct Attempt {
    const char* call;
    // The function name the log must give as refused; null skips that check, as there is no os
    // table to hold a refusing function.
    const char* refused;
  } attempts[] = {
      {"io.open('OUT', 'w'):write('x')", "io.open"},
      {"io.popen('id > RAN')", "io.popen"},
      {"for l in io.lines('secret.txt') do got = l end", "io.lines"},
      {"io.output('OUT')", "io.output"},
      {"io.input('secret.txt')", "io.input"},
      {"io.tmpfile()", "io.tmpfile"},
      {"dofile('other.lua')", "dofile"},
      {"loadfile('other.lua')()", "loadfile"},
      {"require('other')", "require"},
      {"os.execute('id > RAN')", nullptr},  // no os library at all
  };
  for (const Attempt& a : attempts) {
    std::string call = a.call;
    for (const char* token : {"OUT", "RAN"}) {
      // OUT and RAN stand for paths known only at run time. Both are three letters long, which the
      // fixed length in replace relies on.
      size_t at = call.find(token);
      if (at != std::string::npos) call.replace(at, 3, token[0] == 'O' ? outside : ran);
    }
    // The effect is defined ahead of the refused call, so it exists by the time the error ends the
    // chunk.
    m_dir.WriteFile("effects/effects.lua", "function EF_Snow() em_life(1) EmitSphere(1, 0) end\n" + call + "\n");
    EXPECT_NE(RunScriptFile("effects\\effects.lua"), 0) << a.call;
    if (a.refused) {
      EXPECT_NE(LogText().find(std::string("'") + a.refused + "' is not allowed"), std::string::npos) << a.call;
    }
    CallScript("EF_Snow");  // what ran before the refused line stays
  }
  // EF_Snow emits one particle per attempt, so ten attempts must leave ten; fewer would mean a
  // refused line took the effects down with it.
  EXPECT_EQ(m_engine.m_emitter3d.LiveCount(), static_cast<int>(sizeof attempts / sizeof attempts[0]));
  EXPECT_FALSE(m_dir.Exists("written_by_script.txt"));
  EXPECT_FALSE(m_dir.Exists("ran_id.txt"));
  // The io.lines loop would have set 'got', and other.lua would have set 'ran_other'.
  EXPECT_EQ(Eval("tostring(got)"), "nil");
  EXPECT_EQ(Eval("tostring(ran_other)"), "nil");
  EXPECT_EQ(Eval("type(os)"), "nil");
  // What effects need is all still there.
  EXPECT_EQ(Eval("type(string.format)"), "function");
  EXPECT_EQ(Eval("type(math.sin)"), "function");
}

TEST_F(ScriptTest, NothingHappensWithoutAStateOrAnEngine) {
  LuaClose();
  CallScript("EF_Anything");
  CallScript3("EF_Anything", 1, 2, 3);
  EXPECT_NE(RunScriptFile("effects\\effects.lua"), 0);
  // A new state takes away the first condition, so that only the missing engine is tested from
  // here on.
  LuaInit();
  g_pEngine = nullptr;
  Run("em_flash(1) EmitSphere(5, 1) EmitBox(1) EmitPlain(1, 1) EmitSphere_2d(1, 1) MoveEfCursor(1, 1, 1)"
      " x = LoadTexture('a.png')");
  // m_engine itself still exists and is only out of reach through g_pEngine, so it can show that
  // nothing was emitted or moved.
  EXPECT_EQ(m_engine.m_emitter3d.LiveCount(), 0);
  EXPECT_EQ(m_engine.m_efCursor.x, 0.0f);
}

}  // namespace
