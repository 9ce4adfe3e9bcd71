/*
 * Writes text to two log files, opening and closing the file around each write. Init and Start
 * create or extend the file, and later lines pass through AppendText, which adds a time stamp or a
 * line end. A file that cannot be opened loses the text silently, so logging never stops the
 * caller.
 */
#include "engine/framework/Log.h"

#include <sys/utsname.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "engine/framework/FileUtil.h"
#include "engine/framework/PerfClock.h"
#include "platform/FileSystem.h"

// Construction only copies the path; no file is touched until Init, Start or a write.
Log g_log("_save\\log.txt");
Log g_gameLog("_save\\GAME_LOG.txt");

namespace {

// The log's own folder ("_save" for both logs), made when missing.
void EnsureLogFolder(const char* path) {
  std::string folder(path);
  size_t sep = folder.find_last_of("\\/");
  // "_save\log.txt" has its separator at 5 and is cut to "_save". A bare file name, or one
  // directly under the root, needs no folder.
  if (sep == std::string::npos || sep == 0) return;
  folder.resize(sep);
  EnsureFolder(folder.c_str());
}

void AppendText(const char* path, const char* prefix, const char* text, const char* suffix) {
  FILE* f = OpenFile(path, "at");
  if (!f) return;
  fputs(prefix, f);
  fputs(text, f);
  fputs(suffix, f);
  fclose(f);
}

}  // namespace

Log::Log(const char* path) {
  snprintf(m_szPath, sizeof m_szPath, "%s", path ? path : "");
}

void Log::Init(bool append) {
  EnsureLogFolder(m_szPath);
  FILE* f = OpenFile(m_szPath, append ? "at" : "wt");
  if (!f) return;
  fprintf(f, "Log File: %s \n", m_szPath);
  // Closed first because the calls below open the same file again for appending.
  fclose(f);
  WriteDateTime();
  WriteSystemInfo();
}

void Log::Start(bool append) {
  EnsureLogFolder(m_szPath);
  FILE* f = OpenFile(m_szPath, append ? "at" : "wt");
  if (!f) return;
  fputs("\n- START LOG -\n", f);
  fclose(f);
}

void Log::Printf(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  // Text beyond 1023 characters is cut.
  vsnprintf(text, sizeof text, format ? format : "", args);
  va_end(args);
  // The finished text is passed on as plain text, so a percent sign in it is not interpreted
  // again.
  Write(text);
}

void Log::Write(const char* text) {
  char stamp[64];
  // %f prints six decimals: 12.5 seconds gives "[12.500000] : ".
  snprintf(stamp, sizeof stamp, "[%f] : ", PerfClock::SecondsSinceFirstInit());
  AppendText(m_szPath, stamp, text ? text : "", "");
}

void Log::PrintfRaw(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format ? format : "", args);
  va_end(args);
  WriteRaw(text);
}

void Log::WriteRaw(const char* text) { AppendText(m_szPath, "", text ? text : "", "\n"); }

void Log::WriteDateTime() {
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  char date[16];
  char clock[16];
  strftime(date, sizeof date, "%m/%d/%y", &local);
  strftime(clock, sizeof clock, "%H:%M:%S", &local);
  Printf(" Date: %s, Time: %s \n", date, clock);
}

void Log::WriteSystemInfo() {
  Write("\n--- SYSTEM INFO:\n");
  struct utsname info;
  if (uname(&info) != 0) {
    Write("Additional info:    -none-\n");
    return;
  }
  // The kernel release ("6.1.0-13-amd64") as major.minor.patch.
  unsigned major = 0, minor = 0, patch = 0;
  // Reading stops at the first mismatch: "6.1.0-13-amd64" gives 6, 1, 0, and numbers that are
  // absent stay 0.
  sscanf(info.release, "%u.%u.%u", &major, &minor, &patch);
  Printf("Version:           %u.%u.%u\n", major, minor, patch & 0xFFFFu);
  // An empty or one-character version text counts as no information.
  if (strlen(info.version) < 2)
    Write("Additional info:    -none-\n");
  else
    Printf("Additional info:   %s\n", info.version);
  Printf("%s detected.\n", info.sysname);
}
