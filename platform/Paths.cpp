#include "platform/Paths.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Splits on '/' and '\', dropping empty components (doubled separators).
std::vector<std::string> SplitComponents(const std::string& text) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : text) {
    if (c == '/' || c == '\\') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

// The folder entry matching `name` without regard to case. When several do
// (possible on Linux only), the byte-wise smallest wins so the choice is stable.
bool FindCaseInsensitive(const std::string& folder, const std::string& name, std::string* found) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return false;
  bool any = false;
  while (dirent* e = readdir(dir)) {
    if (strcasecmp(e->d_name, name.c_str()) != 0) continue;
    if (!any || std::string(e->d_name) < *found) *found = e->d_name;
    any = true;
  }
  closedir(dir);
  return any;
}

}  // namespace

std::string ResolvePath(const char* path) {
  if (!path || !*path) return std::string();
  std::string text(path);
  const bool absolute = text[0] == '/' || text[0] == '\\';
  const bool trailing = text.back() == '/' || text.back() == '\\';
  std::vector<std::string> parts = SplitComponents(text);

  std::string out = absolute ? "/" : "";
  bool parentExists = true;  // once a component is missing, nothing below it can exist
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::string base = out;
    std::string candidate = base + part;
    if (parentExists && part != "." && part != ".." && !Exists(candidate)) {
      std::string match;
      const std::string folder = base.empty() ? "." : base;
      if (FindCaseInsensitive(folder, part, &match)) {
        candidate = base + match;
      } else {
        parentExists = false;
      }
    }
    out = candidate;
    if (i + 1 < parts.size()) out += '/';
  }
  if (trailing && !parts.empty()) out += '/';
  if (parts.empty() && !absolute) out = ".";
  return out;
}

bool IsSafeDataPath(const char* path) {
  if (!path) return false;
  std::string text(path);
  if (text.empty()) return true;
  if (text[0] == '/' || text[0] == '\\') return false;
  // A drive letter ("C:") is absolute on the system these paths were written for.
  if (text.size() >= 2 && text[1] == ':') return false;
  for (const std::string& part : SplitComponents(text))
    if (part == "..") return false;
  return true;
}
