/*
 * Points both script hooks at static functions that funnel into Add, which appends to the recorder
 * constructed last. Without a current recorder, a call is dropped.
 */
#include "RecordingScript.h"

#include "engine/render/Engine.h"
#include "game/app/GameHooks.h"

namespace {
RecordingScript* g_current = nullptr;
}

RecordingScript::RecordingScript() {
  g_current = this;
  g_pfnCallScript = &RecordingScript::Call;
  g_pfnCallScript3 = &RecordingScript::Call3;
}

RecordingScript::~RecordingScript() {
  // A recorder that a newer one has replaced must not unhook it, so only the current one clears
  // the hooks.
  if (g_current == this) {
    g_current = nullptr;
    g_pfnCallScript = nullptr;
    g_pfnCallScript3 = nullptr;
  }
}

int RecordingScript::Count(const std::string& name) const {
  int n = 0;
  for (const ScriptCall& c : calls) n += c.name == name;
  return n;
}

void RecordingScript::Call(const char* name) { Add(name, 0, 0, 0, 0); }
void RecordingScript::Call3(const char* name, float a, float b, float c) { Add(name, 3, a, b, c); }

void RecordingScript::Add(const char* name, int argCount, float a, float b, float c) {
  RecordingScript* r = g_current;
  if (!r) return;
  ScriptCall call;
  call.name = name ? name : "";
  call.argCount = argCount;
  call.args[0] = a;
  call.args[1] = b;
  call.args[2] = c;
  if (g_pEngine) {
    // Copied before the move below: with the cursor at x 5 and moveCursorBy.x 2, this call records
    // 5 and the next starts from 7.
    call.cursor = g_pEngine->m_efCursor;
    call.cursor2d[0] = g_pEngine->m_efCursor2d[0];
    call.cursor2d[1] = g_pEngine->m_efCursor2d[1];
    g_pEngine->m_efCursor.x += r->moveCursorBy.x;
    g_pEngine->m_efCursor.y += r->moveCursorBy.y;
    g_pEngine->m_efCursor.z += r->moveCursorBy.z;
  }
  r->calls.push_back(call);
}
