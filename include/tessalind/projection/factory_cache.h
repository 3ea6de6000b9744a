// The activation factories the projection uses, cached once per class and interface for
// the whole process, so that constructing an object costs what its activation costs.
//
// A cached factory keeps the component loaded (DllCanUnloadNow answers S_FALSE while any
// is held): clear_factory_cache() releases them all, for a client about to unload the
// component and for tests that check that nothing is left alive. It must not run while
// another thread constructs objects or calls statics through the projection.
#pragma once

#include <atomic>
#include <string_view>

#include "Quorvantel.Tessalind.WinRT.h"
#include "tessalind/projection/hresult_error.h"

namespace tessalind {
namespace projection {

/// One cached factory; every slot that was ever filled is on one list, to be cleared.
class factory_slot {
 public:
  constexpr factory_slot() = default;

  IUnknown* get(const char16_t* class_name, const IID& iid) {
    if (IUnknown* cached = factory_.load(std::memory_order_acquire)) [[likely]]
      return cached;
    return fill(class_name, iid);
  }

  static void clear_all() noexcept {
    for (factory_slot* slot = filled_slots().load(std::memory_order_acquire); slot; slot = slot->next_)
      if (IUnknown* factory = slot->factory_.exchange(nullptr, std::memory_order_acq_rel)) factory->Release();
  }

 private:
  static std::atomic<factory_slot*>& filled_slots() noexcept {
    static std::atomic<factory_slot*> head{nullptr};
    return head;
  }

  [[gnu::noinline]] IUnknown* fill(std::u16string_view class_name, const IID& iid) {
    HSTRING_HEADER header;
    HSTRING name = nullptr;
    check(WindowsCreateStringReference(class_name.data(), static_cast<std::uint32_t>(class_name.size()),
                                       &header, &name));
    ComPtr<IActivationFactory> activation;
    check(DllGetActivationFactory(name, activation.put()));
    IUnknown* factory = nullptr;
    check_query(activation->QueryInterface(iid, reinterpret_cast<void**>(&factory)));
    IUnknown* expected = nullptr;
    if (!factory_.compare_exchange_strong(expected, factory, std::memory_order_acq_rel)) {
      factory->Release();  // another thread cached one first
      return expected;
    }
    if (!listed_.exchange(true, std::memory_order_acq_rel)) {
      next_ = filled_slots().load(std::memory_order_relaxed);
      while (!filled_slots().compare_exchange_weak(next_, this, std::memory_order_release,
                                                   std::memory_order_relaxed)) {
      }
    }
    return factory;
  }

  std::atomic<IUnknown*> factory_{nullptr};
  std::atomic<bool> listed_{false};
  factory_slot* next_ = nullptr;
};

/// The factory of the class named ClassName, as Interface (IActivationFactory, or its
/// factory or statics interface); not a new reference.
template <const auto& ClassName, typename Interface>
Interface* factory() {
  static constinit factory_slot slot;
  return static_cast<Interface*>(slot.get(ClassName, Interface::iid));
}

}  // namespace projection

inline void clear_factory_cache() noexcept { projection::factory_slot::clear_all(); }

}  // namespace tessalind
