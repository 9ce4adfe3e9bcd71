// The system's own code reaches SDL, OpenGL, DevIL, vorbis, libopenmpt and X11
// only through platform/: no file of engine/, game/ or frontend/ includes
// their headers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// "file:line: text" for every include of a platform library's header below `root`.
std::vector<std::string> PlatformIncludes(const fs::path& root) {
  // Anchored at the line's start, so an include behind // does not match, while blanks around the
  // # do. Each name must follow the opening < or " directly: "GL/glext.h" matches,
  // "engine/render/GLState.h" does not. The first SDL pattern stops at a slash, which is why SDL2/
  // has its own entry.
  static const std::regex include(
      R"(^\s*#\s*include\s*[<"](SDL[^/>"]*\.h|SDL2/|GL/|IL/|vorbis/|ogg/|libopenmpt/|X11/))");
  std::vector<std::string> found;
  if (!fs::is_directory(root)) return found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".c" && ext != ".inl") continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
      if (std::regex_search(line, include)) found.push_back(entry.path().string() + ":" + std::to_string(n) + ": " + line);
  }
  return found;
}

TEST(PlatformHeaders, OnlyThePlatformLayerIncludesThePlatformLibraries) {
  for (const char* folder : {"engine", "game", "frontend"}) {
    const fs::path root = fs::path(QV_SOURCE_DIR) / folder;
    // PlatformIncludes returns an empty list for a folder that does not exist, so without this
    // check a renamed folder would pass as having no such includes.
    ASSERT_TRUE(fs::is_directory(root)) << root;
    std::vector<std::string> found = PlatformIncludes(root);
    std::string list;
    for (const std::string& f : found) list += f + "\n";
    // EXPECT rather than ASSERT, so a hit in engine does not keep game and frontend from being
    // searched.
    EXPECT_TRUE(found.empty()) << list;
  }
}

// Guards the test above, which would also pass if the pattern matched nothing.
TEST(PlatformHeaders, TheCheckFindsEveryLibrarysHeaderInAnySpelling) {
  TempDir dir;
  const char* bad[] = {"#include <SDL.h>",          "#include <SDL_video.h>",    "#include <SDL2/SDL.h>",
                       "  #  include <GL/gl.h>",    "#include \"GL/glext.h\"",   "#include <IL/il.h>",
                       "#include <vorbis/vorbisfile.h>", "#include <libopenmpt/libopenmpt.h>",
                       "#include <X11/Xlib.h>",     "#include <ogg/ogg.h>"};
  const char* good[] = {"#include \"platform/Window.h\"", "#include <cstdio>", "// #include <SDL.h> was here",
                        "#include \"engine/render/GLState.h\""};
  // Runs on through both loops: bad0 to bad9, then ok10 to ok13.
  int n = 0;
  // One include per file, placed in a subfolder so that finding it also needs the recursive walk.
  for (const char* line : bad) dir.WriteFile("sub/bad" + std::to_string(n++) + ".cpp", std::string(line) + "\n");
  for (const char* line : good) dir.WriteFile("ok" + std::to_string(n++) + ".h", std::string(line) + "\n");
  EXPECT_EQ(PlatformIncludes(dir.Path()).size(), sizeof bad / sizeof bad[0]);
}

}  // namespace
