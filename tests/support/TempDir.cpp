/*
 * Gives a test an empty folder of its own as the working folder, so relative paths used by the
 * tested code land there. The constructor remembers the former working folder; the destructor goes
 * back to it before deleting the tree. The file methods build paths from the folder's stored name,
 * so they don't depend on the current working folder.
 */
#include "support/TempDir.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

void RemoveTree(const std::string& path) {
  struct stat st;
  // lstat doesn't follow links, so a link to a folder is unlinked and what it points to survives.
  if (lstat(path.c_str(), &st) != 0) return;
  if (S_ISDIR(st.st_mode)) {
    if (DIR* dir = opendir(path.c_str())) {
      while (dirent* e = readdir(dir)) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
        RemoveTree(path + "/" + e->d_name);
      }
      closedir(dir);
    }
    chmod(path.c_str(), 0700);
    rmdir(path.c_str());
  } else {
    unlink(path.c_str());
  }
}

void MakeParents(const std::string& path) {
  // Starts at 1 to skip a leading slash: /a/b/c.txt makes /a, then /a/b, and leaves c.txt. A
  // folder that exists just makes mkdir fail, which is ignored.
  for (size_t i = 1; i < path.size(); ++i)
    if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0777);
}

}  // namespace

TempDir::TempDir() {
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd)) m_previous = cwd;
  char tmpl[] = "/tmp/qv_test_XXXXXX";
  char* made = mkdtemp(tmpl);
  if (!made) {
    ADD_FAILURE() << "cannot make a temporary folder";
    return;
  }
  m_path = made;
  if (chdir(m_path.c_str()) != 0) ADD_FAILURE() << "cannot enter " << m_path;
}

TempDir::~TempDir() {
  if (!m_previous.empty() && chdir(m_previous.c_str()) != 0) {
  }
  if (!m_path.empty()) RemoveTree(m_path);
}

std::string TempDir::Join(const std::string& relative) const { return m_path + "/" + relative; }

void TempDir::WriteFile(const std::string& relative, const std::string& bytes) const {
  std::string full = Join(relative);
  MakeParents(full);
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string TempDir::ReadFile(const std::string& relative) const {
  std::ifstream in(Join(relative), std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempDir::Exists(const std::string& relative) const {
  struct stat st;
  return lstat(Join(relative).c_str(), &st) == 0;
}

void TempDir::MakeDir(const std::string& relative) const {
  std::string full = Join(relative);
  // The added slash makes the last name count as a parent too, so it is created as well.
  MakeParents(full + "/");
}

std::vector<std::string> TempDir::List(const std::string& relative) const {
  std::vector<std::string> names;
  if (DIR* dir = opendir(Join(relative).c_str())) {
    while (dirent* e = readdir(dir)) {
      if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
      names.push_back(e->d_name);
    }
    closedir(dir);
  }
  // readdir promises no order; sorting lets tests compare whole lists. A folder that can't be
  // opened gives an empty list.
  std::sort(names.begin(), names.end());
  return names;
}
