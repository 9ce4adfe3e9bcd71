/*
 * Keeps screen and dialog widgets in one owning list, told apart by m_layer. A dialog's widgets
 * are appended behind the screen's, and m_activeLayer picks the layer that gets input. Mouse
 * events and keys walk the list in order, while m_generation records changes to it, so a walk can
 * tell when a callback has replaced the widgets under it.
 */
#include "engine/ui/UiManager.h"

#include "engine/render/Engine.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCheck.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiPlayersList.h"
#include "engine/ui/UiScroller.h"
#include "engine/ui/UiSlider.h"

UiManager g_uiManager;

UiManager::UiManager()
    : m_offsetX(0),
      m_offsetY(0),
      m_baseX(0),
      m_baseY(0),
      m_uiFolder("ui\\"),
      m_activeLayer(0),
      m_textR(1.0f),
      m_textG(1.0f),
      m_textB(1.0f),
      m_generation(0) {}

// At program end the engine may already be gone: the widgets are destroyed
// without giving their pictures back (the engine freed them at shut-down).
UiManager::~UiManager() {
  for (int i = 0; i < m_widgets.GetSize(); ++i) delete m_widgets[i];
  m_widgets.SetSize(0);
}

void UiManager::LoadButtonImages() {
  for (int slot = 0; slot < UI_BUILTIN_BUTTONS; ++slot) {
    char name[64];
    std::snprintf(name, sizeof name, "ui\\button%d.png", slot);
    m_buttonPictures[slot].Load(name);
    std::snprintf(name, sizeof name, "ui\\button%d_h.png", slot);
    m_buttonHoverPictures[slot].Load(name);
  }
}

void UiManager::ReleaseButtonImages() {
  // All eight slots are released, including those LoadButtonImages does not fill.
  for (int slot = 0; slot < UI_BUTTON_SLOTS; ++slot) {
    m_buttonPictures[slot].Release();
    m_buttonHoverPictures[slot].Release();
  }
}

// From here on the list owns the widget, and the removal methods delete it.
void UiManager::Append(UiElement* e) {
  m_widgets.Add(e);
  ++m_generation;
}

void UiManager::DropFrom(int first) {
  for (int i = m_widgets.GetSize() - 1; i >= first && i >= 0; --i) {
    m_widgets[i]->Close();
    delete m_widgets[i];
  }
  // With 10 widgets and a first of 7, indices 9, 8 and 7 go and the size becomes 7. A negative
  // first empties the list, and one past the end leaves the size alone, where setting it would
  // make the list longer.
  if (first < m_widgets.GetSize()) m_widgets.SetSize(first < 0 ? 0 : first);
  ++m_generation;
}

void UiManager::Clear() {
  m_activeLayer = 0;
  for (int i = 0; i < m_widgets.GetSize(); ++i) {
    m_widgets[i]->Close();
    delete m_widgets[i];
  }
  m_widgets.SetSize(0);
  ++m_generation;
}

int UiManager::LoadScreen(const char* path) {
  Clear();
  m_widgets.SetSize(0, 128);
  m_activeLayer = 0;
  return Load(path);
}

int UiManager::LoadDialog(const char* path) {
  // Marks where the new widgets begin, so just those move to the dialog layer. A failed load
  // leaves the active layer unchanged.
  const int first = m_widgets.GetSize();
  const int result = Load(path);
  if (result) {
    for (int i = first; i < m_widgets.GetSize(); ++i) m_widgets[i]->m_layer = 1;
    m_activeLayer = 1;
  }
  return result;
}

void UiManager::CloseDialog() {
  m_activeLayer = 0;
  while (m_widgets.GetSize() > 0) {
    const int last = m_widgets.GetSize() - 1;
    UiElement* e = m_widgets[last];
    // Removal goes from the end and stops at the first screen widget, so it relies on dialog
    // widgets standing behind all the screen's.
    if (e->m_layer == 0) break;
    e->Close();
    delete e;
    m_widgets.RemoveAt(last, 1);
  }
  ++m_generation;
}

UiElement* UiManager::Find(const char* name) {
  if (!name) return nullptr;
  for (int i = 0; i < m_widgets.GetSize(); ++i)
    if (m_widgets[i]->m_name.Equals(name)) return m_widgets[i];
  return nullptr;
}

void UiManager::Click(const char* name) {
  UiElement* e = Find(name);
  // Runs the callback even for a hidden widget or one on the inactive layer. The widget is not
  // touched afterwards, since the callback may have destroyed it.
  if (e && e->m_callback) e->m_callback();
}

UiElement* UiManager::SetCallback(const char* name, UiCallback fn) {
  UiElement* e = Find(name);
  if (e) e->m_callback = fn;
  return e;
}

UiElement* UiManager::SetVisible(const char* name, bool visible) {
  UiElement* e = Find(name);
  if (e) e->m_hidden = visible ? 0 : 1;
  return e;
}

// Values are bound only to widgets of the matching kind: a screen file that
// gives the name to another kind of widget leaves it unbound.
UiElement* UiManager::BindCheck(const char* name, int* value) {
  // The cast gives null for an unknown name as well as for another kind of widget, so the caller
  // sees null in both cases. The value is held by pointer and has to outlive the binding.
  UiCheck* c = dynamic_cast<UiCheck*>(Find(name));
  if (c) c->m_pValue = value;
  return c;
}

UiElement* UiManager::BindSlider(const char* name, float* value) {
  UiSlider* s = dynamic_cast<UiSlider*>(Find(name));
  if (s) s->m_pValue = value;
  return s;
}

UiElement* UiManager::BindScroller(const char* name, float* position, float* total) {
  UiScroller* s = dynamic_cast<UiScroller*>(Find(name));
  if (s) {
    s->m_pPosition = position;
    s->m_pTotal = total;
  }
  return s;
}

char* UiManager::GetInputText(const char* name) {
  UiInput* in = dynamic_cast<UiInput*>(Find(name));
  // Points into the widget itself, so it is good only until that widget is destroyed.
  return in ? in->m_text : nullptr;
}

void UiManager::SetInputText(const char* name, const char* text) {
  UiInput* in = dynamic_cast<UiInput*>(Find(name));
  if (in) in->SetText(text);
}

UiPlayersList* UiManager::PlayersList() { return dynamic_cast<UiPlayersList*>(Find("playersList")); }

const char* UiManager::GetSelectedPlayerName() {
  UiPlayersList* list = PlayersList();
  return list ? list->SelectedName() : nullptr;
}

void UiManager::SelectPlayer(const char* name) {
  if (UiPlayersList* list = PlayersList()) list->Select(name);
}

void UiManager::ReloadPlayers() {
  if (UiPlayersList* list = PlayersList()) list->Reload();
}

void UiManager::Update(float dt) {
  // Hidden widgets and those under a dialog are updated too.
  for (int i = 0; i < m_widgets.GetSize(); ++i) m_widgets[i]->Update(dt);
}

void UiManager::DrawScreen() {
  // Drawn in list order, so later widgets cover earlier ones.
  for (int i = 0; i < m_widgets.GetSize(); ++i) {
    UiElement* e = m_widgets[i];
    if (e->m_layer == 0 && !e->m_hidden) e->Draw();
  }
}

void UiManager::DrawDialog() {
  for (int i = 0; i < m_widgets.GetSize(); ++i) {
    UiElement* e = m_widgets[i];
    if (e->m_layer != 0 && !e->m_hidden) e->Draw();
  }
}

int UiManager::OnMouse(int event, int x, int y) {
  const unsigned generation = m_generation;
  for (int i = 0; i < m_widgets.GetSize(); ++i) {
    UiElement* e = m_widgets[i];
    if (e->m_hidden || e->m_layer != m_activeLayer) continue;
    if (e->OnMouse(event, x, y)) return 1;
    // Reached when a widget did not take the event but the list changed during its call. The index
    // and the pointer may be stale by now, so the walk ends.
    if (generation != m_generation) return 0;
  }
  return 0;
}

int UiManager::OnKey(int key) {
  const String* control = nullptr;
  // Codes 13 and 27 are Enter and Escape. When the named control is absent or has no callback, the
  // key goes on to the widgets like any other.
  if (key == 13 && !m_enterControl.IsEmpty()) control = &m_enterControl;
  if (key == 27 && !m_escapeControl.IsEmpty()) control = &m_escapeControl;
  if (control) {
    UiElement* e = Find(*control);
    if (e && e->m_callback) {
      e->m_callback();
      return 1;
    }
  }
  const unsigned generation = m_generation;
  int taken = 0;
  for (int i = 0; i < m_widgets.GetSize(); ++i) {
    UiElement* e = m_widgets[i];
    if (e->m_hidden || e->m_layer != m_activeLayer) continue;
    // Unlike a mouse event, a key does not stop at the first taker: every visible widget of the
    // active layer gets it.
    if (e->OnKey(key)) taken = 1;
    if (generation != m_generation) break;
  }
  return taken;
}
