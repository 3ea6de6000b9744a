// The private interface every geometry of this platform answers, through which device
// contexts, groups and the geometry members read its paths.
#pragma once

#include <vector>

#include "platform/d2d/geometry/path.h"
#include "platform/d2d/resource.h"

namespace tessalind::platform::d2d {

struct IGeometrySource : IUnknown {
  static constexpr IID iid = {0x154584C0, 0xE3F4, 0x4576, {0x8C, 0xC2, 0xE6, 0xB2, 0x71, 0xCF, 0x30, 0x61}};
  // Appends the paths this geometry is made of (a group: its members', recursively). False
  // when it cannot be used yet or any more: a path whose sink is open or failed.
  virtual bool append_paths(std::vector<const tessalind::d2d::Path*>& paths) = 0;
  // The fill mode its paths fill under together.
  virtual tessalind::d2d::FillMode source_fill_mode() = 0;
  virtual ID2D1Factory* source_factory() = 0;
};

// This platform's geometry behind `geometry`, or null.
ComPtr<IGeometrySource> geometry_source(IUnknown* geometry);

// Replays path into sink (an ID2D1GeometrySink gets arcs and quadratics as they are; a
// simplified sink gets arcs as lines and quadratics as cubics). The sink is not closed.
void replay_path(const tessalind::d2d::Path& path, ID2D1SimplifiedGeometrySink* sink);

tessalind::d2d::Transform to_engine(const D2D1_MATRIX_3X2_F& m);

}  // namespace tessalind::platform::d2d
