/*
 * Routes message boxes to the newest capture. Each capture keeps the previous handler and capture
 * and restores both when destroyed, so nested captures must end in reverse order of construction.
 */
#include "support/MessageCapture.h"

namespace {
MessageCapture* g_active = nullptr;
}

MessageCapture::MessageCapture(int answer) : m_answer(answer), m_outer(g_active) {
  g_active = this;
  m_previous = SetMessageBoxHandler(&MessageCapture::Handler);
}

MessageCapture::~MessageCapture() {
  SetMessageBoxHandler(m_previous);
  g_active = m_outer;
}

int MessageCapture::Handler(HWND owner, const char* text, const char* caption, unsigned flags) {
  if (!g_active) return IDOK;
  Box box;
  box.text = text ? text : "";
  box.caption = caption ? caption : "";
  box.flags = flags;
  box.owner = owner;
  g_active->m_boxes.push_back(box);
  return g_active->m_answer;
}
