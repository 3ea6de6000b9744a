// The object base of every runtime object and factory, written once: the strong count in
// a separate control block (weak references), the aggregated free-threaded marshaler
// (agility), the disposed flag, IClosable for classes with a destructor body, the
// IInspectable answers, and the module's live-object count.
#pragma once

#include <new>
#include <type_traits>
#include <utility>

#include "runtime/call_frame.h"
#include "runtime/class_name.h"
#include "runtime/control_block.h"
#include "runtime/module.h"
#include "runtime/raise_from_hresult.h"
#include "tessalind/abi/com_ptr.h"

namespace tessalind::runtime {

// Listed among a class's interfaces when its objects have a destructor body: answers
// IClosable, and Close (or the final release, if nobody closed it) runs
// Derived::destroy() exactly once.
template <typename Derived>
struct Closable : ABI::Windows::Foundation::IClosable {
  HRESULT Close() override {
    return invoke_static(static_cast<const Derived*>(this), [this] {
      auto* self = static_cast<Derived*>(this);
      if (self->mark_disposed()) self->destroy();
    });
  }
};

// Derived: the final class. Name: its full runtime class name. Default: its default
// interface (the first IInspectable interface, answered for IUnknown and IInspectable).
// Others: further interfaces it implements (Closable<Derived>, IActivationFactory).
template <typename Derived, FixedName Name, typename Default, typename... Others>
class ObjectBase : public Default, public Others..., public IWeakReferenceSource {
 public:
  static constexpr std::u16string_view runtime_class_name = Name.view();
  static constexpr IID implementation_iid = runtime::implementation_iid<Name>();

  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = find_interface(riid);
    if (*object) {
      AddRef();
      return S_OK;
    }
    if (marshaler_) return marshaler_->QueryInterface(riid, object);
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return control_->add_strong(); }
  ULONG Release() override {
    const ULONG left = control_->release_strong();
    if (left == 0) final_release();
    return left;
  }

  HRESULT GetIids(ULONG* count, IID** iids) override {
    if (!count || !iids) return E_POINTER;
    *count = 0;
    *iids = nullptr;
    constexpr IID listed[] = {Default::iid, Others::iid..., IWeakReferenceSource::iid};
    // Factories list their factory interfaces only; instances add IWeakReferenceSource.
    constexpr ULONG n = std::size(listed) - (is_factory ? 1 : 0);
    auto* out = static_cast<IID*>(CoTaskMemAlloc(sizeof(IID) * n));
    if (!out) return E_OUTOFMEMORY;
    for (ULONG i = 0; i < n; ++i) out[i] = listed[i];
    *count = n;
    *iids = out;
    return S_OK;
  }
  HRESULT GetRuntimeClassName(HSTRING* name) override {
    if (!name) return E_POINTER;
    return WindowsCreateString(runtime_class_name.data(),
                               static_cast<std::uint32_t>(runtime_class_name.size()), name);
  }
  HRESULT GetTrustLevel(TrustLevel* level) override {
    if (!level) return E_POINTER;
    *level = BaseTrust;
    return S_OK;
  }

  HRESULT GetWeakReference(IWeakReference** reference) override {
    if (!reference) return E_POINTER;
    control_->AddRef();
    *reference = control_;
    return S_OK;
  }

  bool disposed() const { return disposed_; }
  // Sets the disposed flag; true when this call set it (the first Close).
  bool mark_disposed() { return !std::exchange(disposed_, true); }

  Default* abi() { return this; }
  IInspectable* inspectable() { return static_cast<Default*>(this); }

 protected:
  ObjectBase() : control_(new ControlBlock(inspectable())) {
    const HRESULT hr = CoCreateFreeThreadedMarshaler(inspectable(), &marshaler_);
    if (FAILED(hr)) {
      control_->Release();
      RaiseFromHResult(hr);
    }
    module::object_created();
  }
  ~ObjectBase() {
    marshaler_->Release();
    control_->Release();
    module::object_destroyed();
  }

 private:
  static constexpr bool is_factory =
      (std::is_same_v<Others, IActivationFactory> || ...) || std::is_same_v<Default, IActivationFactory>;
  static constexpr bool is_closable = (std::is_base_of_v<ABI::Windows::Foundation::IClosable, Others> || ...);

  void* find_interface(REFIID riid) {
    if (riid == IUnknown::iid || riid == IInspectable::iid || riid == Default::iid) return abi();
    if (riid == IAgileObject::iid) return marshaler_ ? abi() : nullptr;
    void* found = nullptr;
    ((found =
          found ? found : (riid == Others::iid ? static_cast<void*>(static_cast<Others*>(this)) : nullptr)),
     ...);
    if (!found && riid == IWeakReferenceSource::iid) found = static_cast<IWeakReferenceSource*>(this);
    if (!found && riid == implementation_iid) found = static_cast<Derived*>(this);
    return found;
  }

  // The control block already refuses new strong references; the destructor body runs
  // (once: Close does nothing if the caller closed the object), then the storage goes.
  void final_release() {
    auto* self = static_cast<Derived*>(this);
    if constexpr (is_closable) static_cast<ABI::Windows::Foundation::IClosable*>(self)->Close();
    delete self;
  }

  ControlBlock* control_;
  IUnknown* marshaler_ = nullptr;
  bool disposed_ = false;
};

// A runtime class of the component, named by its short name ("Matrix").
template <typename Derived, FixedName ShortName, typename Default, typename... Others>
using RuntimeClass = ObjectBase<Derived, class_id<ShortName>, Default, Others...>;

// The component's own object behind an interface pointer, or null when the pointer is
// null or the object is not a T of this component.
template <typename T>
ComPtr<T> implementation_of(IUnknown* object) {
  ComPtr<T> found;
  if (object) object->QueryInterface(T::implementation_iid, found.put_void());
  return found;
}

// Makes a component object with one reference, owned by the returned pointer.
template <typename T, typename... Args>
ComPtr<T> make(Args&&... args) {
  static_assert(std::is_final_v<T>, "runtime classes are final, so the base deletes them exactly");
  return ComPtr<T>::attach(new T(std::forward<Args>(args)...));
}

}  // namespace tessalind::runtime
