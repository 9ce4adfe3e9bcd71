// The two logs. A Log keeps no file open: each write opens the file for
// appending, writes and closes it, so every line is on disk even if the game
// dies right after.
#pragma once

#define QV_PRINTF_LIKE(fmt, args) __attribute__((format(printf, fmt, args)))

class Log {
 public:
  explicit Log(const char* path);

  // Starts the file (appending or afresh) with its "Log File" line, then the
  // date and the system block.
  void Init(bool append);
  // Marks a new start ("\n- START LOG -\n"), appending or afresh.
  void Start(bool append);

  // Timestamped lines ("[seconds] : text"); no line end is added.
  void Printf(const char* format, ...) QV_PRINTF_LIKE(2, 3);
  void Write(const char* text);
  // Plain lines, each ended with a line feed.
  void PrintfRaw(const char* format, ...) QV_PRINTF_LIKE(2, 3);
  void WriteRaw(const char* text);

  void WriteDateTime();
  void WriteSystemInfo();

  char m_szPath[512];
};

extern Log g_log;      // "_save\log.txt", started afresh at every run
extern Log g_gameLog;  // "_save\GAME_LOG.txt", grows across runs
