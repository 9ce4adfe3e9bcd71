// Puts every module object of the game back to its state at program start,
// so each rule test begins from the same world: the session, the track, the
// chain and the shots, the gem resources, the editor markers, both random
// streams and every hook. Modules added later add their objects here.
#pragma once

#include <cstring>
#include <new>

void ResetModules();

// Destroys a static module object and builds it again on zeroed storage, as
// static storage is before the program's constructors run.
template <class T>
void RenewModuleObject(T& object) {
  object.~T();
  std::memset(static_cast<void*>(&object), 0, sizeof(T));
  new (&object) T();
}
