// The platform's own runtime classes, by class name, for RoGetActivationFactory.
#pragma once

#include <span>
#include <string_view>

#include "tessalind/abi/winrt.h"

namespace tessalind::platform {

struct PlatformClassRow {
  std::u16string_view class_name;
  // A new or shared factory of the class, answered through iid.
  HRESULT (*get_factory)(REFIID iid, void** factory);
};

std::span<const PlatformClassRow> platform_class_rows();

}  // namespace tessalind::platform
