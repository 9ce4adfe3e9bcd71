/*
 * Writes a replacement file under a temporary name beside its target and renames it into place
 * once flush, sync and close have all succeeded. A writer holds at most one file: Open starts it,
 * the caller writes through the returned stream, and Commit or Abort ends it and clears both
 * stored paths. The sweep at the end recognises leftovers by the pid in their names.
 */
#include "platform/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/Paths.h"

SafeFileWriter::~SafeFileWriter() { Abort(); }

FILE* SafeFileWriter::Open(const char* path, const char* mode) {
  Abort();
  // The descriptor below is opened write-only, so a mode with "+" could not be honoured and is
  // refused as well.
  if (!path || !*path || !mode || mode[0] != 'w' || strchr(mode, '+')) return nullptr;
  std::string target = ResolvePath(path);
  if (target.empty() || target.back() == '/') return nullptr;

  // A name nobody else uses, beside the target so the rename stays on one file system.
  static unsigned s_counter = 0;
  int fd = -1;
  std::string temp;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = target + ".tmp" + std::to_string(getpid()) + "_" + std::to_string(++s_counter);
    // O_EXCL makes a name that already exists fail with EEXIST instead of overwriting it; the loop
    // then tries the next number. Other errors would not go away with a new name, so they end it
    // at once.
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return nullptr;
  }
  if (fd < 0) return nullptr;
  FILE* f = fdopen(fd, "wb");
  if (!f) {
    close(fd);
    unlink(temp.c_str());
    return nullptr;
  }
  m_file = f;
  m_target = target;
  m_tempPath = temp;
  return f;
}

bool SafeFileWriter::Commit() {
  if (!m_file) return false;
  FILE* f = m_file;
  m_file = nullptr;
  bool ok = !ferror(f);
  // The call stands before "&& ok" so that it runs even after an earlier failure; fclose in
  // particular must release the stream either way.
  ok = fflush(f) == 0 && ok;
  ok = fsync(fileno(f)) == 0 && ok;
  ok = fclose(f) == 0 && ok;
  if (ok) ok = rename(m_tempPath.c_str(), m_target.c_str()) == 0;
  if (!ok) {
    unlink(m_tempPath.c_str());
  } else {
    // Make the rename itself durable.
    std::string folder = m_target.substr(0, m_target.find_last_of('/') + 1);
    int dfd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      fsync(dfd);
      close(dfd);
    }
  }
  m_tempPath.clear();
  m_target.clear();
  return ok;
}

void SafeFileWriter::Abort() {
  if (m_file) {
    fclose(m_file);
    m_file = nullptr;
  }
  if (!m_tempPath.empty()) unlink(m_tempPath.c_str());
  m_tempPath.clear();
  m_target.clear();
}

namespace {

// The writer's pid when `name` is one of our temporary names, else 0.
long TempOwner(const std::string& name) {
  // "a.sav.tmp412_3" gives 412; "a.sav.tmp412" gives 0 because no "_" follows the pid.
  const size_t tmp = name.rfind(".tmp");
  if (tmp == std::string::npos || tmp == 0) return 0;
  const char* p = name.c_str() + tmp + 4;
  char* end = nullptr;
  const long pid = std::strtol(p, &end, 10);
  if (end == p || *end != '_' || pid <= 0) return 0;
  const char* q = end + 1;
  std::strtoul(q, &end, 10);
  if (end == q || *end != 0) return 0;
  return pid;
}

}  // namespace

// Leftovers with this process's own pid go too, so call it while no writer is open on the folder.
int RemoveStaleSaveTemps(const char* folder) {
  const std::string dir = ResolvePath(folder ? folder : "");
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return 0;
  int removed = 0;
  while (dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    const long pid = TempOwner(name);
    if (!pid) continue;
    // A save of another copy of the game still running is its own.
    if (pid != getpid() && kill(static_cast<pid_t>(pid), 0) == 0) continue;
    const std::string path = (dir.empty() || dir.back() == '/' ? dir : dir + "/") + name;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(path.c_str()) == 0) ++removed;
  }
  closedir(d);
  return removed;
}
