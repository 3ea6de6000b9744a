// Runtime class names built at compile time from parts, for parameterised instances
// such as "Windows.Foundation.IReference`1<Int32>".
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "tessalind/abi/foundation.h"

namespace tessalind::platform {

// The parts are references because a string_view cannot itself be a template argument. Each must
// therefore be an object with static storage, as the constants in name_parts are.
template <std::u16string_view const&... parts>
struct joined_name {
  static constexpr std::size_t length = (parts.size() + ...);
  // Runs at compile time. copy returns how many characters it wrote, and the comma fold goes left
  // to right, so at moves along: for IReference`1<Int32> it goes 0, 32, 37, 38, ending at length.
  static constexpr std::array<char16_t, length> text = [] {
    std::array<char16_t, length> out{};
    std::size_t at = 0;
    ((at = parts.copy(out.data() + at, parts.size()) + at), ...);
    return out;
  }();
  // Points into the static text, so it stays valid throughout the program. No terminator is
  // stored.
  static constexpr std::u16string_view value{text.data(), length};
};

namespace name_parts {
inline constexpr std::u16string_view reference = u"Windows.Foundation.IReference`1<";
inline constexpr std::u16string_view reference_array = u"Windows.Foundation.IReferenceArray`1<";
inline constexpr std::u16string_view vector = u"Windows.Foundation.Collections.IVector`1<";
inline constexpr std::u16string_view vector_view = u"Windows.Foundation.Collections.IVectorView`1<";
inline constexpr std::u16string_view iterator = u"Windows.Foundation.Collections.IIterator`1<";
inline constexpr std::u16string_view close = u">";
}  // namespace name_parts

// "<generic><argument's name>>" for a one-argument parameterised interface.
template <std::u16string_view const& generic, typename Argument>
inline constexpr std::u16string_view instance_name =
    joined_name<generic, winrt_type<Argument>::name, name_parts::close>::value;

}  // namespace tessalind::platform
