// Recognising this platform's own objects behind an interface pointer a caller hands in.
//
// A class that must be recognised answers a private IID (its `own_iid`) with its identity,
// the first interface it lists; a pointer that does not answer it is someone else's object.
#pragma once

#include "tessalind/abi/com_ptr.h"

namespace tessalind::platform {

// The object of class T behind `object`, with a new reference, or null. First is the first
// interface T lists (the one its identity is).
template <typename T, typename First>
ComPtr<T> find_own(IUnknown* object) {
  if (!object) return {};
  void* found = nullptr;
  if (FAILED(object->QueryInterface(T::own_iid, &found)) || !found) return {};
  return ComPtr<T>::attach(static_cast<T*>(static_cast<First*>(static_cast<IUnknown*>(found))));
}

}  // namespace tessalind::platform
