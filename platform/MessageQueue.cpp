/*
 * Keeps one first-in, first-out queue between those who post messages and the loop that takes
 * them. Only PeekMessage runs the pump; the other queries see just what is already queued.
 */
#include "platform/MessageQueue.h"

#include <deque>

namespace {
std::deque<MSG>& Queue() {
  // Built on first use, so posting works even during static initialisation.
  static std::deque<MSG> q;
  return q;
}
MessagePump g_pump = nullptr;
}  // namespace

void SetMessagePump(MessagePump pump) { g_pump = pump; }

bool PeekMessage(MSG* out) {
  // Pumping before the empty test lets this call return an event that has just arrived.
  if (g_pump) g_pump();
  auto& q = Queue();
  if (q.empty()) return false;
  if (out) *out = q.front();
  q.pop_front();
  return true;
}

void PostMessage(HWND hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  MSG m;
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  Queue().push_back(m);
}

void PostQuitMessage(int exitCode) { PostMessage(nullptr, WM_QUIT, static_cast<uintptr_t>(exitCode), 0); }

bool QuitMessageWaiting() {
  for (const MSG& m : Queue())
    if (m.message == WM_QUIT) return true;
  return false;
}

void ClearMessageQueue() { Queue().clear(); }

int PendingMessageCount() { return static_cast<int>(Queue().size()); }
