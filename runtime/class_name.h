// Compile-time names: a class's short name gives its class id and its factory's name.
#pragma once

#include <cstddef>
#include <string_view>

#include "tessalind/abi/iid_rule.h"

namespace tessalind::runtime {

template <std::size_t N>
struct FixedName {
  char16_t chars[N] = {};
  constexpr FixedName() = default;
  constexpr FixedName(const char16_t (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) chars[i] = text[i];
  }
  constexpr std::u16string_view view() const { return {chars, N - 1}; }
};

template <std::size_t A, std::size_t B>
constexpr FixedName<A + B - 1> operator+(const FixedName<A>& a, const FixedName<B>& b) {
  FixedName<A + B - 1> out;
  for (std::size_t i = 0; i + 1 < A; ++i) out.chars[i] = a.chars[i];
  for (std::size_t i = 0; i < B; ++i) out.chars[A - 1 + i] = b.chars[i];
  return out;
}

inline constexpr FixedName component_namespace = u"Quorvantel.Tessalind.WinRT.";

// "Quorvantel.Tessalind.WinRT.<Name>", the class id clients activate.
template <FixedName Name>
inline constexpr auto class_id = component_namespace + Name;

// "Quorvantel.Tessalind.WinRT.__<Name>ActivationFactory", the class name of its factory.
template <FixedName Name>
inline constexpr auto factory_class_name = component_namespace + FixedName(u"__") + Name +
                                           FixedName(u"ActivationFactory");

// The private IID under which a component object hands out its own implementation, so
// that the component can read another object's values (a brush's colour, a matrix's
// layouts) without trusting that an interface pointer came from itself.
template <FixedName Name>
constexpr GUID implementation_iid() {
  constexpr auto full = class_id<Name> + FixedName(u"/implementation");
  char narrow[full.view().size()] = {};
  for (std::size_t i = 0; i < full.view().size(); ++i) narrow[i] = static_cast<char>(full.chars[i]);
  return iid_rule::name_based_iid({narrow, full.view().size()});
}

}  // namespace tessalind::runtime
