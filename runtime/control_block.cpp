/*
 * Runs the two counts behind a runtime object and its weak references. The strong count tells
 * whether object_ may still be used, while the block's own count decides when the block is
 * deleted, so the block can outlive the object.
 */
#include "runtime/control_block.h"

#include "runtime/module.h"

namespace tessalind::runtime {

ControlBlock::ControlBlock(IInspectable* object) : object_(object) { module::control_block_created(); }

ControlBlock::~ControlBlock() { module::control_block_destroyed(); }

HRESULT ControlBlock::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IUnknown::iid || riid == IWeakReference::iid) {
    *object = static_cast<IWeakReference*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG ControlBlock::AddRef() { return weak_.fetch_add(1, std::memory_order_relaxed) + 1; }

ULONG ControlBlock::Release() {
  // The count is kept in a local because no member may be read after delete this.
  const ULONG left = weak_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (left == 0) delete this;
  return left;
}

bool ControlBlock::try_add_strong() {
  ULONG count = strong_.load(std::memory_order_relaxed);
  while (count != 0) {
    // A failed exchange reloads count, so the loop tests for zero again: if 1 drops to 0 in
    // between, the answer is false.
    if (strong_.compare_exchange_weak(count, count + 1, std::memory_order_acquire, std::memory_order_relaxed))
      return true;
  }
  return false;
}

HRESULT ControlBlock::Resolve(REFIID riid, IInspectable** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  // A dead object is not an error: the caller gets S_OK with a null object and must test the
  // pointer.
  if (!try_add_strong()) return S_OK;
  // The temporary strong reference goes through the object's Release, which destroys it
  // if every other reference went away meanwhile.
  const HRESULT hr = object_->QueryInterface(riid, reinterpret_cast<void**>(object));
  object_->Release();
  return hr;
}

}  // namespace tessalind::runtime
