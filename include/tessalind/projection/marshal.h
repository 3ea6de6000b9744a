// How a projected member becomes a call through the binary interface, worked out from
// the interface member's own signature, so that one template serves every member.
//
// The member's ABI parameters are read left to right into kinds:
//   (uint32_t n, T* items)       an array argument: std::span<const T> (of projected
//                                objects when T is an interface pointer)
//   (uint32_t* n, T** items)     an array result: std::vector<T>, its CoTaskMem storage freed
//   HSTRING                      a string argument: string_param (UTF-16 or UTF-8 text)
//   boolean                      bool
//   I*                           a projected object (nullptr passes null); IVector<float>
//                                is a std::span<const float>, IReference<Color> a
//                                std::optional<Color>
//   I** / HSTRING* / boolean* / T*   a result: the projected class / std::u16string / bool / T
//   anything else                a value, as it is
// A count followed by a pointer is an array unless the pointer is a string result, or an
// interface result that ends the list (GetFrame(index, result) is an index and a result).
// No result gives void, one its value, several a std::tuple in their order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "Quorvantel.Tessalind.WinRT.h"
#include "tessalind/projection/object.h"
#include "tessalind/projection/strings.h"

namespace tessalind::projection {

template <typename... T>
struct type_list {};

// The projected class of an interface; every projected class specialises it.
template <typename Interface>
struct class_of;
template <>
struct class_of<IInspectable> {
  using type = Object;
};
template <typename Interface>
using class_of_t = typename class_of<Interface>::type;

// What a result kind is built from: nothing the caller passes.
struct no_argument {};

inline std::uint32_t array_length(std::size_t size) {
  if (size > UINT32_MAX) throw hresult_error(E_INVALIDARG, u"the array is longer than a call can pass");
  return static_cast<std::uint32_t>(size);
}

// Arguments.

template <typename T>
struct in_value {
  using param = T;
  T value;
  in_value(T argument) : value(argument) {}
  std::tuple<T> abi() const { return {value}; }
};

struct in_bool {
  using param = bool;
  boolean value;
  in_bool(bool argument) : value(argument ? 1 : 0) {}
  std::tuple<boolean> abi() const { return {value}; }
};

struct in_string {
  using param = const string_param&;
  HSTRING value;
  in_string(const string_param& argument) : value(argument.get()) {}
  std::tuple<HSTRING> abi() const { return {value}; }
};

template <typename I>
struct in_object {
  using param = const class_of_t<I>&;
  I* value;
  in_object(const class_of_t<I>& argument) : value(argument.abi()) {}
  std::tuple<I*> abi() const { return {value}; }
};

template <typename T>
struct in_array {
  using param = std::span<const T>;
  std::uint32_t length;
  T* items;
  in_array(std::span<const T> argument)
      : length(array_length(argument.size())), items(const_cast<T*>(argument.data())) {}
  std::tuple<std::uint32_t, T*> abi() const { return {length, items}; }
};

template <typename I>
struct in_object_array {
  using param = std::span<const class_of_t<I>>;
  std::vector<I*> items;
  in_object_array(std::span<const class_of_t<I>> argument) {
    array_length(argument.size());
    items.reserve(argument.size());
    for (const auto& object : argument) items.push_back(object.abi());
  }
  std::tuple<std::uint32_t, I**> abi() { return {static_cast<std::uint32_t>(items.size()), items.data()}; }
};

struct in_float_vector {
  using Vector = ABI::Windows::Foundation::Collections::IVector<float>;
  using param = std::span<const float>;
  ComPtr<Vector> vector;
  in_float_vector(std::span<const float> argument) {
    check(TessalindCreateSingleVector(array_length(argument.size()), argument.data(), vector.put()));
  }
  std::tuple<Vector*> abi() const { return {vector.get()}; }
};

struct in_color_reference {
  using Reference = ABI::Windows::Foundation::IReference<ABI::Windows::UI::Color>;
  using param = std::optional<ABI::Windows::UI::Color>;
  ComPtr<Reference> box;
  in_color_reference(std::optional<ABI::Windows::UI::Color> argument) {
    if (argument) check(TessalindBoxColor(*argument, box.put()));
  }
  std::tuple<Reference*> abi() const { return {box.get()}; }
};

// Results. Each owns what the member handed out until it is taken, so a failure (or a
// later result that fails to convert) leaks nothing.

template <typename T>
struct out_value {
  using result = T;
  T value{};
  out_value(no_argument) {}
  std::tuple<T*> abi() { return {&value}; }
  T take() { return value; }
};

struct out_bool {
  using result = bool;
  boolean value = 0;
  out_bool(no_argument) {}
  std::tuple<boolean*> abi() { return {&value}; }
  bool take() const { return value != 0; }
};

struct out_string {
  using result = std::u16string;
  HSTRING value = nullptr;
  out_string(no_argument) {}
  out_string(const out_string&) = delete;
  ~out_string() { WindowsDeleteString(value); }
  std::tuple<HSTRING*> abi() { return {&value}; }
  std::u16string take() const {
    std::uint32_t length = 0;
    const char16_t* text = WindowsGetStringRawBuffer(value, &length);
    return std::u16string(text, length);
  }
};

template <typename I>
struct out_object {
  using result = class_of_t<I>;
  I* value = nullptr;
  out_object(no_argument) {}
  out_object(const out_object&) = delete;
  ~out_object() {
    if (value) value->Release();
  }
  std::tuple<I**> abi() { return {&value}; }
  class_of_t<I> take() { return class_of_t<I>::attach(std::exchange(value, nullptr)); }
};

template <typename T>
struct out_array {
  static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>, "arrays of values only");
  using result = std::vector<T>;
  std::uint32_t length = 0;
  T* items = nullptr;
  out_array(no_argument) {}
  out_array(const out_array&) = delete;
  ~out_array() { CoTaskMemFree(items); }
  std::tuple<std::uint32_t*, T**> abi() { return {&length, &items}; }
  std::vector<T> take() const { return items ? std::vector<T>(items, items + length) : std::vector<T>(); }
};

// Reading the ABI parameters into kinds.

template <typename I>
struct object_kind {
  using type = in_object<I>;
};
template <>
struct object_kind<ABI::Windows::Foundation::Collections::IVector<float>> {
  using type = in_float_vector;
};
template <>
struct object_kind<ABI::Windows::Foundation::IReference<ABI::Windows::UI::Color>> {
  using type = in_color_reference;
};

template <typename A>
struct single_kind {
  using type = in_value<A>;
};
template <>
struct single_kind<boolean> {
  using type = in_bool;
};
template <>
struct single_kind<HSTRING> {
  using type = in_string;
};
template <>
struct single_kind<boolean*> {
  using type = out_bool;
};
template <>
struct single_kind<HSTRING*> {
  using type = out_string;
};
template <typename T>
struct single_kind<T*> {
  using type = typename std::conditional_t<std::is_base_of_v<IUnknown, T>, object_kind<T>,
                                           std::type_identity<out_value<T>>>::type;
};
template <typename I>
struct single_kind<I**> {
  static_assert(std::is_base_of_v<IUnknown, I>, "a pointer to a pointer is an interface result");
  using type = out_object<I>;
};

template <typename T>
struct array_kind {
  using type = in_array<T>;
};
template <typename I>
struct array_kind<I*> {
  using type = in_object_array<I>;
};

template <typename... A>
struct first_step;
template <typename A0, typename... Rest>
struct first_step<A0, Rest...> {
  using kind = typename single_kind<A0>::type;
  static constexpr std::size_t consumed = 1;
};
template <typename T, typename... Rest>
struct first_step<std::uint32_t, T*, Rest...> {
  static constexpr bool is_array =
      !std::is_same_v<T, HSTRING> && !(std::is_pointer_v<T> && sizeof...(Rest) == 0);
  using kind = typename std::conditional_t<is_array, array_kind<T>, single_kind<std::uint32_t>>::type;
  static constexpr std::size_t consumed = is_array ? 2 : 1;
};
template <typename T, typename... Rest>
struct first_step<std::uint32_t*, T**, Rest...> {
  using kind = out_array<T>;
  static constexpr std::size_t consumed = 2;
};

template <typename Kinds, typename... A>
struct classify {
  using type = Kinds;
};
template <std::size_t Consumed, typename Kinds, typename... A>
struct classify_rest;
template <typename Kinds, typename A0, typename... Rest>
struct classify_rest<1, Kinds, A0, Rest...> : classify<Kinds, Rest...> {};
template <typename Kinds, typename A0, typename A1, typename... Rest>
struct classify_rest<2, Kinds, A0, A1, Rest...> : classify<Kinds, Rest...> {};
template <typename... K, typename A0, typename... Rest>
struct classify<type_list<K...>, A0, Rest...>
    : classify_rest<first_step<A0, Rest...>::consumed,
                    type_list<K..., typename first_step<A0, Rest...>::kind>, A0, Rest...> {};

template <typename... K>
constexpr std::size_t list_size(type_list<K...>) {
  return sizeof...(K);
}

template <typename K>
concept argument_kind = requires {
  typename K::param;
};

template <typename Member>
struct member_traits;
template <typename I, typename... A>
struct member_traits<HRESULT (I::*)(A...)> {
  using interface = I;
  using kinds = typename classify<type_list<>, A...>::type;
};

template <typename Kinds>
struct signature_of;
template <typename... K>
struct signature_of<type_list<K...>> {
  static constexpr std::array<bool, sizeof...(K)> is_argument = {argument_kind<K>...};
  static constexpr std::size_t arity = (0 + ... + (argument_kind<K> ? 1 : 0));
  static constexpr std::size_t result_count = sizeof...(K) - arity;

  // The positions of the argument kinds, then of the result kinds, among all kinds.
  static constexpr auto positions(bool arguments) {
    std::array<std::size_t, sizeof...(K) + 1> found{};
    std::size_t count = 0;
    for (std::size_t i = 0; i < sizeof...(K); ++i)
      if (is_argument[i] == arguments) found[count++] = i;
    return found;
  }
  static constexpr auto argument_positions = positions(true);
  static constexpr auto result_positions = positions(false);
  // For kind I, how many arguments come before it.
  template <std::size_t I>
  static constexpr std::size_t argument_index() {
    std::size_t count = 0;
    for (std::size_t i = 0; i < I; ++i) count += is_argument[i] ? 1 : 0;
    return count;
  }

  template <std::size_t... R>
  static auto result_type(std::index_sequence<R...>) {
    using K_all = std::tuple<K...>;
    if constexpr (sizeof...(R) == 0)
      return std::type_identity<void>{};
    else if constexpr (sizeof...(R) == 1)
      return std::type_identity<typename std::tuple_element_t<result_positions[0], K_all>::result>{};
    else
      return std::type_identity<
          std::tuple<typename std::tuple_element_t<result_positions[R], K_all>::result...>>{};
  }
  using result = typename decltype(result_type(std::make_index_sequence<result_count>{}))::type;

  template <std::size_t N>
  using param = typename std::tuple_element_t<argument_positions[N], std::tuple<K...>>::param;
};

template <auto Member>
using signature_t = signature_of<typename member_traits<decltype(Member)>::kinds>;
template <auto Member>
using interface_t = typename member_traits<decltype(Member)>::interface;

// The projected member's argument N, its number of arguments and its result.
template <auto Member, std::size_t N>
using param_t = typename signature_t<Member>::template param<N>;
template <auto Member>
inline constexpr std::size_t arity = signature_t<Member>::arity;
template <auto Member>
using result_t = typename signature_t<Member>::result;

template <typename K, std::size_t Index, typename Arguments>
decltype(auto) kind_argument(Arguments& arguments) {
  if constexpr (argument_kind<K>)
    return std::get<Index>(arguments);
  else
    return no_argument{};
}

template <auto Member, typename... K, std::size_t... I, typename Arguments>
result_t<Member> call(type_list<K...>, std::index_sequence<I...>, interface_t<Member>* self,
                      [[maybe_unused]] Arguments arguments) {
  using signature = signature_t<Member>;
  std::tuple<K...> kinds{kind_argument<K, signature::template argument_index<I>()>(arguments)...};
  const HRESULT hr = std::apply(
      [&](auto&... kind) {
        return std::apply([&](auto... abi) { return (self->*Member)(abi...); },
                          std::tuple_cat(kind.abi()...));
      },
      kinds);
  check(hr);
  if constexpr (signature::result_count == 1) {
    return std::get<signature::result_positions[0]>(kinds).take();
  } else if constexpr (signature::result_count > 1) {
    return [&]<std::size_t... R>(std::index_sequence<R...>) {
      return result_t<Member>(std::get<signature::result_positions[R]>(kinds).take()...);
    }
    (std::make_index_sequence<signature::result_count>{});
  }
}

// Calls Member on self with the projected arguments.
template <auto Member, typename... Arguments>
result_t<Member> invoke(interface_t<Member>* self, Arguments&&... arguments) {
  using kinds = typename member_traits<decltype(Member)>::kinds;
  static_assert(sizeof...(Arguments) == arity<Member>);
  return call<Member>(kinds{}, std::make_index_sequence<list_size(kinds{})>{}, self,
                      std::forward_as_tuple(arguments...));
}

// A default-constructed instance of Class, through its factory's ActivateInstance.
template <typename Class>
Class activate(IActivationFactory* factory) {
  ComPtr<IInspectable> instance;
  check(factory->ActivateInstance(instance.put()));
  void* found = nullptr;
  check_query(instance->QueryInterface(Class::abi_type::iid, &found));
  return Class::attach(static_cast<typename Class::abi_type*>(found));
}

}  // namespace tessalind::projection
