// The weak reference source of a runtime object: the strong count lives here, apart
// from the object, so that weak references outlive it and resolve to null afterwards.
#pragma once

#include <atomic>

#include "tessalind/abi/winrt.h"

namespace tessalind::runtime {

class ControlBlock final : public IWeakReference {
 public:
  explicit ControlBlock(IInspectable* object);
  ~ControlBlock();

  // IWeakReference: the block's own count, held by the object and by each weak reference.
  HRESULT QueryInterface(REFIID riid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT Resolve(REFIID riid, IInspectable** object) override;

  // The object's strong count.
  ULONG add_strong() { return strong_.fetch_add(1, std::memory_order_relaxed) + 1; }
  ULONG release_strong() { return strong_.fetch_sub(1, std::memory_order_acq_rel) - 1; }

 private:
  // Takes a strong reference only while the count is not zero: a dead object stays dead.
  bool try_add_strong();

  std::atomic<ULONG> strong_{1};
  std::atomic<ULONG> weak_{1};
  IInspectable* const object_;
};

}  // namespace tessalind::runtime
