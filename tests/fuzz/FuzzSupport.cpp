#include "FuzzSupport.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

#include "engine/render/DX8Engine.h"
#include "engine/render/DX8State.h"
#include "engine/text/BitmapFont.h"
#include "engine/render/Engine.h"
#include "engine/text/Fonts.h"
#include "engine/render/MatrixStack.h"
#include "engine/ui/UiManager.h"
#include "platform/MessageBox.h"

namespace fuzz {
namespace {

std::string g_folder;
int g_baseTextures = 0, g_baseMeshes = 0, g_baseFonts = 0;

int AnswerAtOnce(HWND, const char*, const char*, unsigned) { return IDOK; }

void RemoveFolder() {
  if (g_folder.empty()) return;
  if (chdir("/") != 0) return;
  std::string cmd = "rm -rf '" + g_folder + "'";
  if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", g_folder.c_str());
}

void MakeParents(const std::string& path) {
  for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
    mkdir(path.substr(0, slash).c_str(), 0777);
}

}  // namespace

void Begin() {
  if (g_folder.empty()) {
    // In memory where there is a memory file system: the game's writes
    // sync every file, which costs nothing there.
    struct stat st;
    const bool shm = stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && access("/dev/shm", W_OK) == 0;
    char name[64];
    std::snprintf(name, sizeof name, "%s/qv_fuzz_XXXXXX", shm ? "/dev/shm" : "/tmp");
    if (!mkdtemp(name) || chdir(name) != 0) std::abort();
    g_folder = name;
    mkdir("_save", 0777);
    SetMessageBoxHandler(&AnswerAtOnce);
    std::atexit(&RemoveFolder);
  }
  // The logs grow with every line written; start each input afresh.
  truncate("_save/log.txt", 0);
  truncate("_save/GAME_LOG.txt", 0);
  // Every input starts from an empty _save: what one wrote (profiles named
  // by the input, files moved aside as damaged) would otherwise pile up and
  // slow every later look-up in the folder.
  if (DIR* d = opendir("_save")) {
    while (dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n != "." && n != ".." && n != "log.txt" && n != "GAME_LOG.txt") unlink(("_save/" + n).c_str());
    }
    closedir(d);
  }
}

void UseGameFiles(const std::string& folder) {
  static std::set<std::string> copied;
  Begin();
  if (!copied.insert(folder).second) return;
  MakeParents(folder + "/");
  std::string cmd = "cp -r '" + std::string(QV_GAME_DIR) + "/" + folder + "/.' '" + folder + "/'";
  if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not copy the game's %s\n", folder.c_str());
}

bool WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  MakeParents(path);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = (size == 0 || std::fwrite(data, 1, size, f) == size);
  return std::fclose(f) == 0 && ok;
}

bool WriteFile(const std::string& path, const std::string& text) {
  return WriteFile(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

FILE* OpenBytes(const uint8_t* data, size_t size) {
  if (size == 0) return std::fopen("/dev/null", "rb");
  // fmemopen reads straight from the input, which libFuzzer keeps alive
  // for the whole call.
  return fmemopen(const_cast<uint8_t*>(data), size, "rb");
}

namespace {
DX8Engine* g_engine = nullptr;

// The engine gives back everything it listed before the statics go, so the
// leak check at exit sees only what was really lost.
void ShutDownEngine() {
  if (!g_engine) return;
  g_uiManager.Clear();
  g_uiManager.ReleaseButtonImages();
  g_engine->Shutdown();
  delete g_engine;
  g_engine = nullptr;
  g_pEngine = nullptr;
}
}  // namespace

DX8Engine* HeadlessEngine() {
  DX8Engine*& engine = g_engine;
  if (!engine) {
    Begin();
    MatrixStack::Reset();
    engine = new DX8Engine;
    engine->m_bWindowed = true;
    if (engine->Init(nullptr, 800, 600, 32, 0) != 0) std::abort();
    engine->Resize(800, 600);
    KeepLoaded();
    std::atexit(&ShutDownEngine);
  }
  g_pEngine = engine;
  return engine;
}

void EndEngineRun() {
  if (!g_pEngine) return;
  while (g_dx8.fonts.GetSize() > g_baseFonts) {
    Font* f = g_dx8.fonts[g_dx8.fonts.GetSize() - 1];
    for (Font*& slot : g_fonts)
      if (slot == f) slot = nullptr;
    if (g_pEngine->m_pDefaultFont == f) g_pEngine->m_pDefaultFont = nullptr;
    g_dx8.fonts.SetSize(g_dx8.fonts.GetSize() - 1);
    delete static_cast<BitmapFont*>(f);
  }
  while (g_dx8.meshes.GetSize() > g_baseMeshes) g_pEngine->DeleteMesh(g_dx8.meshes[g_dx8.meshes.GetSize() - 1]);
  while (g_dx8.textures.GetSize() > g_baseTextures)
    g_pEngine->DeleteTexture(g_dx8.textures[g_dx8.textures.GetSize() - 1]);
}

void KeepLoaded() {
  g_baseTextures = g_dx8.textures.GetSize();
  g_baseMeshes = g_dx8.meshes.GetSize();
  g_baseFonts = g_dx8.fonts.GetSize();
}

}  // namespace fuzz
