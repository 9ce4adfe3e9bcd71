// Runs a test inside a fresh empty folder standing in for the game folder,
// so the files the game writes under "_save" land there and nowhere else.
#pragma once

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/TempDir.h"

class TempGameFolder : public ::testing::Test {
 protected:
  void SetUp() override { m_dir.MakeDir("_save"); }

  static std::vector<unsigned char> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void WriteAll(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
  }
  // Files of _save whose names start with prefix.
  static std::vector<std::string> SaveFilesStartingWith(const std::string& prefix) {
    std::vector<std::string> names;
    if (DIR* d = opendir("_save")) {
      while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n.compare(0, prefix.size(), prefix) == 0) names.push_back(n);
      }
      closedir(d);
    }
    return names;
  }

  // Runs work in a child process that may write at most maxFileBytes into
  // any file: the first write beyond that kills it (SIGXFSZ), the way a crash
  // or a power cut ends a save half-way. Returns the child's signal (0 when
  // it ended on its own).
  static int RunKilledMidWrite(long maxFileBytes, const std::function<void()>& work) {
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      struct rlimit lim;
      lim.rlim_cur = lim.rlim_max = static_cast<rlim_t>(maxFileBytes);
      setrlimit(RLIMIT_FSIZE, &lim);
      work();
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }

  TempDir m_dir;
};
