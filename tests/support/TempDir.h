// A fresh folder under /tmp, made the current folder for the test's lifetime
// and removed afterwards with everything in it.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return m_path; }
  // Absolute path of `relative` inside the folder.
  std::string Join(const std::string& relative) const;

  // Writes `bytes` to `relative` (made below the folder; parents are created).
  void WriteFile(const std::string& relative, const std::string& bytes) const;
  // The whole file, or "<missing>" when it cannot be read.
  std::string ReadFile(const std::string& relative) const;
  bool Exists(const std::string& relative) const;
  void MakeDir(const std::string& relative) const;
  // Names in the folder `relative` (sorted byte-wise), "." and ".." excluded.
  std::vector<std::string> List(const std::string& relative = ".") const;

 private:
  std::string m_path;
  std::string m_previous;
};

// A fixture whose every test runs inside its own TempDir.
class TempDirTest : public ::testing::Test {
 protected:
  TempDir m_dir;
};
