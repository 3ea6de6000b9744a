// The activation table of the platform's runtime classes.

#include "platform/winrt/platform_class_table.h"

#include <initializer_list>

namespace tessalind::platform {
namespace {

// One row per class: {class name, its factory getter}.
constexpr std::initializer_list<PlatformClassRow> platform_classes = {};

}  // namespace

std::span<const PlatformClassRow> platform_class_rows() {
  return {platform_classes.begin(), platform_classes.size()};
}

}  // namespace tessalind::platform
