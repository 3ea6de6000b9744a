// The platform's own object base: IUnknown (and, for Windows Runtime objects,
// IInspectable) written once for every platform class. Platform objects know nothing
// of the component; this is not the component's object base.
#pragma once

#include <atomic>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

#include "tessalind/abi/com_ptr.h"

namespace tessalind::platform {

// Implements IUnknown for Derived, which implements Interfaces (listed most-derived
// interfaces only; IUnknown is answered through the first of them). QueryInterface
// answers an IID that equals one of Interfaces' iid, or that of IUnknown; Derived may
// add more through query_extra(riid) returning a pointer or null.
template <typename Derived, typename... Interfaces>
class ComObject : public Interfaces... {
 public:
  ComObject() = default;
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = find_interface(riid);
    if (!*object) return E_NOINTERFACE;
    static_cast<IUnknown*>(*object)->AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return count_.fetch_add(1, std::memory_order_relaxed) + 1; }
  ULONG Release() override {
    static_assert(std::is_final_v<Derived>,
                  "a platform class is final, so deleting it through its own type is exact");
    const ULONG left = count_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete static_cast<Derived*>(this);
    return left;
  }

 protected:
  ~ComObject() = default;
  void* query_extra(REFIID) { return nullptr; }

  IUnknown* identity() { return static_cast<first_interface*>(this); }

 private:
  using first_interface = std::tuple_element_t<0, std::tuple<Interfaces...>>;

  void* find_interface(REFIID riid) {
    if (riid == IUnknown::iid) return identity();
    void* found = nullptr;
    ((found = found ? found : (riid == Interfaces::iid ? static_cast<Interfaces*>(this) : nullptr)), ...);
    if (!found && riid == IInspectable::iid) found = first_inspectable();
    if (!found) found = static_cast<Derived*>(this)->query_extra(riid);
    return found;
  }
  void* first_inspectable() {
    void* found = nullptr;
    ((found = found ? found
                    : (std::is_base_of_v<IInspectable, Interfaces>
                           ? static_cast<void*>(static_cast<IInspectable*>(inspectable_cast<Interfaces>()))
                           : nullptr)),
     ...);
    return found;
  }
  template <typename I>
  IInspectable* inspectable_cast() {
    if constexpr (std::is_base_of_v<IInspectable, I>)
      return static_cast<I*>(this);
    else
      return nullptr;
  }

  std::atomic<ULONG> count_{1};
};

// ComObject plus IInspectable for a Windows Runtime object. Derived provides
// `static constexpr std::u16string_view class_name`; GetIids lists every interface of
// Interfaces that derives from IInspectable.
template <typename Derived, typename... Interfaces>
class InspectableObject : public ComObject<Derived, Interfaces...> {
 public:
  HRESULT GetIids(ULONG* count, IID** iids) override {
    if (!count || !iids) return E_POINTER;
    constexpr ULONG n = (0u + ... + (std::is_base_of_v<IInspectable, Interfaces> ? 1u : 0u));
    *count = 0;
    *iids = static_cast<IID*>(CoTaskMemAlloc(sizeof(IID) * n));
    if (!*iids) return E_OUTOFMEMORY;
    ULONG at = 0;
    ((std::is_base_of_v<IInspectable, Interfaces> ? void((*iids)[at++] = Interfaces::iid) : void()), ...);
    *count = n;
    return S_OK;
  }
  HRESULT GetRuntimeClassName(HSTRING* name) override {
    if (!name) return E_POINTER;
    const std::u16string_view text = Derived::class_name;
    return WindowsCreateString(text.data(), static_cast<std::uint32_t>(text.size()), name);
  }
  HRESULT GetTrustLevel(TrustLevel* level) override {
    if (!level) return E_POINTER;
    *level = BaseTrust;
    return S_OK;
  }

 protected:
  ~InspectableObject() = default;
};

// Makes a platform object with one reference, or null when memory runs out.
template <typename T, typename... Args>
T* make_object(Args&&... args) {
  return new (std::nothrow) T(std::forward<Args>(args)...);
}

// make_object, answered through the interface riid (E_OUTOFMEMORY or the query's error).
template <typename T, typename... Args>
HRESULT make_and_query(REFIID riid, void** out, Args&&... args) {
  if (!out) return E_POINTER;
  *out = nullptr;
  T* object = make_object<T>(std::forward<Args>(args)...);
  if (!object) return E_OUTOFMEMORY;
  const HRESULT hr = object->QueryInterface(riid, out);
  object->Release();
  return hr;
}

}  // namespace tessalind::platform
