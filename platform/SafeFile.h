// Safe replacement of a file: the new content goes to a temporary file in the
// same folder, which is flushed to disk and then renamed over the old file. A
// crash, a write error or an abandoned writer leaves the old file as it was.
#pragma once

#include <cstdio>
#include <string>

class SafeFileWriter {
 public:
  SafeFileWriter() = default;
  ~SafeFileWriter();  // abandons an uncommitted write
  SafeFileWriter(const SafeFileWriter&) = delete;
  SafeFileWriter& operator=(const SafeFileWriter&) = delete;

  // Starts writing the file that will replace `path`. `mode` is a write mode
  // ("w", "wb", "wt"); append and read modes are refused. Null on failure.
  FILE* Open(const char* path, const char* mode);
  // Flushes, syncs and renames the temporary file over the target. False (and
  // the old file untouched) when anything failed, including earlier writes.
  bool Commit();
  // Throws the new content away; the old file stays.
  void Abort();

  FILE* File() const { return m_file; }
  const std::string& TempPath() const { return m_tempPath; }

 private:
  FILE* m_file = nullptr;
  std::string m_target;
  std::string m_tempPath;
};

// Removes the temporary files that interrupted saves left in `folder` (the
// names Open makes: "<target>.tmp<pid>_<n>"), except those of a process that
// is still running. Returns how many went.
int RemoveStaleSaveTemps(const char* folder);
