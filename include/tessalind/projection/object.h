// Object, the counted reference every projected class is, and weak_ref.
//
// A projected object holds one reference to its class's default interface (as the
// IInspectable it derives from): copying adds a reference, moving hands it over, and
// destruction releases it. A null object holds nothing.
#pragma once

#include <concepts>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "tessalind/abi/com_ptr.h"
#include "tessalind/projection/hresult_error.h"

namespace tessalind {

class Object;

/// A projected class: an Object that names its default interface.
template <typename T>
concept projected_class = std::derived_from<T, Object> && requires {
  typename T::abi_type;
};

/// Any object of the component (an IInspectable), and the base of every projected class: one counted
/// reference, copied by AddRef, moved as it is, released when destroyed; null holds nothing.
class Object {
 public:
  using abi_type = IInspectable;

  Object(std::nullptr_t = nullptr) noexcept {}
  Object(const Object& other) noexcept : object_(other.object_) {
    if (object_) object_->AddRef();
  }
  Object(Object&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  Object& operator=(const Object& other) noexcept {
    Object(other).swap(*this);
    return *this;
  }
  Object& operator=(Object&& other) noexcept {
    Object(std::move(other)).swap(*this);
    return *this;
  }
  ~Object() {
    if (object_) object_->Release();
  }

  explicit operator bool() const noexcept { return object_ != nullptr; }
  /// The interface pointer, without a new reference.
  IInspectable* abi() const noexcept { return object_; }
  /// Adopts a reference the caller owns.
  static Object attach(IInspectable* object) noexcept {
    Object result;
    result.object_ = object;
    return result;
  }
  /// Gives up the reference to the caller.
  IInspectable* detach() noexcept { return std::exchange(object_, nullptr); }

  /// QueryInterface for a projected class or a raw interface; as<T> throws the failure
  /// (E_NOINTERFACE, or E_POINTER on a null object), try_as<T> gives null instead.
  template <typename T>
  auto as() const {
    if (!object_) throw hresult_error(E_POINTER, u"the object is null");
    return query<T>(true);
  }
  template <typename T>
  auto try_as() const {
    return query<T>(false);
  }

  /// The class name the object reports.
  std::u16string RuntimeClassName() const {
    HString name;
    check(checked()->GetRuntimeClassName(name.put()));
    return std::u16string(name.view());
  }

  /// The same object: the same identity (its IUnknown), whichever interfaces are held.
  friend bool operator==(const Object& a, const Object& b) noexcept {
    if (a.object_ == b.object_) return true;
    if (!a.object_ || !b.object_) return false;
    return identity(a.object_) == identity(b.object_);
  }

  friend void swap(Object& a, Object& b) noexcept { a.swap(b); }
  void swap(Object& other) noexcept { std::swap(object_, other.object_); }

 protected:
  IInspectable* checked() const {
    if (!object_) throw hresult_error(E_POINTER, u"the object is null");
    return object_;
  }

  IInspectable* object_ = nullptr;

 private:
  /// The object's IUnknown pointer, which only compares and keeps nothing alive.
  static const void* identity(IInspectable* object) noexcept {
    IUnknown* unknown = nullptr;
    if (FAILED(object->QueryInterface(IUnknown::iid, reinterpret_cast<void**>(&unknown)))) return object;
    unknown->Release();
    return unknown;
  }

  template <typename T>
  auto query(bool throw_on_failure) const {
    if constexpr (projected_class<T>) {
      void* found = nullptr;
      const HRESULT hr = object_ ? object_->QueryInterface(T::abi_type::iid, &found) : E_POINTER;
      if (throw_on_failure) check_query(hr);
      return T::attach(static_cast<typename T::abi_type*>(found));
    } else {
      static_assert(std::is_base_of_v<IUnknown, T>, "as<T>: T is a projected class or an interface");
      ComPtr<T> found;
      const HRESULT hr = object_ ? object_->QueryInterface(T::iid, found.put_void()) : E_POINTER;
      if (throw_on_failure) check_query(hr);
      return found;
    }
  }
};

namespace projection {

/// What every projected class shares: its default interface, and the ways to and from
/// raw pointers for code that mixes the projection with the binary interface.
template <typename Class, typename Interface>
class class_base : public Object {
 public:
  using abi_type = Interface;

  Interface* abi() const noexcept { return static_cast<Interface*>(object_); }
  static Class attach(Interface* object) noexcept {
    Class result(nullptr);
    result.object_ = object;
    return result;
  }
  Interface* detach() noexcept { return static_cast<Interface*>(Object::detach()); }
  /// A new reference to what the ComPtr holds.
  static Class from(const ComPtr<Interface>& object) noexcept {
    if (object) object->AddRef();
    return attach(object.get());
  }

 protected:
  class_base() noexcept = default;
  Interface* checked() const { return static_cast<Interface*>(Object::checked()); }
};

/// Adds Close, for classes whose objects answer IClosable: it releases what the object
/// holds, and later members fail with RO_E_CLOSED.
template <typename Class, typename Interface>
class closable_class_base : public class_base<Class, Interface> {
 public:
  void Close() const {
    ComPtr<ABI::Windows::Foundation::IClosable> closable;
    check_query(
        this->checked()->QueryInterface(ABI::Windows::Foundation::IClosable::iid, closable.put_void()));
    check(closable->Close());
  }
};

}  // namespace projection

/// A weak reference: it does not keep the object alive, and get() gives the object while
/// something else does, null after.
template <projected_class T>
class weak_ref {
 public:
  weak_ref(std::nullptr_t = nullptr) noexcept {}
  explicit weak_ref(const T& object) {
    if (!object) return;
    ComPtr<IWeakReferenceSource> source;
    check_query(object.abi()->QueryInterface(IWeakReferenceSource::iid, source.put_void()));
    check(source->GetWeakReference(reference_.put()));
  }

  T get() const {
    if (!reference_) return T::attach(nullptr);
    IInspectable* resolved = nullptr;
    check(reference_->Resolve(T::abi_type::iid, &resolved));
    return T::attach(static_cast<typename T::abi_type*>(resolved));
  }
  explicit operator bool() const noexcept { return static_cast<bool>(reference_); }

 private:
  ComPtr<IWeakReference> reference_;
};

template <projected_class T>
weak_ref<T> make_weak(const T& object) {
  return weak_ref<T>(object);
}

}  // namespace tessalind
