/*
 * Keeps the rectangle of target pixels still owed their first contents and settles it a range of
 * rows at a time, with zeroes or from a held copy.
 */
#include "platform/d2d/initial_rows.h"

#include <algorithm>
#include <cstring>

namespace tessalind::platform::d2d {

InitialRows InitialRows::zeroes(int width, int height) {
  InitialRows rows;
  rows.area_ = {0, 0, width, height};
  return rows;
}

InitialRows InitialRows::copy(const DxgiSurface::SharedRows& copy) {
  InitialRows rows;
  rows.area_ = {int(copy.x), int(copy.y), int(copy.x + copy.width), int(copy.y + copy.height)};
  rows.copy_ = copy;
  return rows;
}

tessalind::d2d::IntRect InitialRows::area(int top, int bottom) const {
  return {area_.left, std::max(top, area_.top), area_.right, std::min(bottom, area_.bottom)};
}

void InitialRows::prepare(const tessalind::d2d::PixelBuffer& target, int top, int bottom) const {
  if (copy_) return copy_->copy_in(target.pixels, std::size_t(target.stride), top, bottom);
  const tessalind::d2d::IntRect rows = area(top, bottom);
  for (int y = rows.top; y < rows.bottom; ++y)
    std::memset(reinterpret_cast<std::uint8_t*>(target.row(y)) + std::size_t(rows.left) * 4, 0,
                std::size_t(rows.right - rows.left) * 4);
}

}  // namespace tessalind::platform::d2d
