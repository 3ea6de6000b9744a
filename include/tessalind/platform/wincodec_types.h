// Value structures of the imaging service's interface, as the component hands them over.
#pragma once

#include <cstdint>

struct WICRect {
  std::int32_t X;
  std::int32_t Y;
  std::int32_t Width;
  std::int32_t Height;
};
