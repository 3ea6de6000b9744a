// The factory base of every runtime class: the factory interface (when the class has one)
// as its default interface, IActivationFactory beside it, and ActivateInstance, which
// runs Derived::activate() for the classes with a default constructor and is refused
// with E_NOTIMPL for the others.
#pragma once

#include "runtime/object_base.h"

namespace tessalind::runtime {

namespace detail {
template <typename Derived, FixedName ShortName, typename FactoryInterface>
struct FactoryBaseOf {
  using type = ObjectBase<Derived, factory_class_name<ShortName>, FactoryInterface, IActivationFactory>;
};
template <typename Derived, FixedName ShortName>
struct FactoryBaseOf<Derived, ShortName, IActivationFactory> {
  using type = ObjectBase<Derived, factory_class_name<ShortName>, IActivationFactory>;
};
}  // namespace detail

template <typename Derived, FixedName ShortName, typename FactoryInterface = IActivationFactory>
class ActivationFactory : public detail::FactoryBaseOf<Derived, ShortName, FactoryInterface>::type {
 public:
  static constexpr auto instance_class_id = class_id<ShortName>;

  HRESULT ActivateInstance(IInspectable** instance) override {
    return invoke_static(this, instance, []() -> IInspectable* {
      if constexpr (requires { Derived::activate(); }) {
        return Derived::activate();
      } else {
        throw Platform::NotImplementedException(std::u16string(instance_class_id.view()) +
                                                u" has no default constructor");
      }
    });
  }
};

// The factory of a class that has neither a default constructor nor a factory interface.
template <FixedName ShortName>
class NoConstructorFactory final : public ActivationFactory<NoConstructorFactory<ShortName>, ShortName> {};

// The new instance of a default-constructed class, as ActivateInstance hands it out.
template <typename T>
IInspectable* activate_default() {
  return static_cast<IInspectable*>(make<T>().detach()->abi());
}

}  // namespace tessalind::runtime
