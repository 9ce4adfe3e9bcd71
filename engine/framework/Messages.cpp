#include "engine/framework/Messages.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/framework/Log.h"
#include "platform/MessageBox.h"

namespace {
char g_formatBuffer[512];
char g_messageBuffer[512];
HWND g_messageOwner = nullptr;
}  // namespace

char* FormatTemp(const char* format, ...) {
  // Formatted apart first: an argument may be the buffer's previous result.
  char text[sizeof g_formatBuffer];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format ? format : "", args);
  va_end(args);
  memcpy(g_formatBuffer, text, sizeof text);
  return g_formatBuffer;
}

int ShowMessage(const char* format, ...) {
  va_list args;
  va_start(args, format);
  vsnprintf(g_messageBuffer, sizeof g_messageBuffer, format ? format : "", args);
  va_end(args);
  // Kept in the log too: a box that cannot be shown must still leave a trace.
  g_log.Printf("MESSAGE: %s\n", g_messageBuffer);
  return PlatformMessageBox(g_messageOwner, g_messageBuffer, "Message", MB_OK | MB_ICONEXCLAMATION);
}

void SetMessageBoxOwner(HWND owner) { g_messageOwner = owner; }

HWND GetMessageBoxOwner() { return g_messageOwner; }
