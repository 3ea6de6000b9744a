/*
 * Combines two filled areas by handing them to the Clipper library as integer polygons. Both paths
 * are flattened first, the second under its transform, then scaled and rounded to a grid; the
 * clipper's polygons are scaled back and appended to the output as closed figures. The failure
 * exits all come before the first write to the output.
 */
#include "platform/d2d/geometry/combine.h"

#include <algorithm>
#include <clipper.hpp>
#include <cmath>

#include "platform/d2d/geometry/flatten.h"

namespace tessalind::d2d {
namespace {

// The polygon clipper works on integers: 1/1024 of a unit keeps well under any tolerance.
constexpr double kScale = 1024;
// In grid units this is 1.024e15, which fits a 64-bit integer with room to spare. Clamping comes
// before the cast because converting an out-of-range double to an integer is undefined.
constexpr double kLimit = 1e12 * kScale;

ClipperLib::Paths polygons_of(const Path& path, const Transform& transform, float tolerance) {
  FlatPath flat;
  flatten(path, transform, tolerance, nullptr, flat);
  ClipperLib::Paths polygons;
  for (const FlatFigure& figure : flat.figures) {
    // Hollow figures and those with fewer than three points enclose no area.
    if (!figure.filled || figure.point_count < 3) continue;
    ClipperLib::Path polygon;
    polygon.reserve(figure.point_count);
    for (std::uint32_t i = 0; i < figure.point_count; ++i) {
      const Point p = flat.points[figure.first_point + i];
      polygon.emplace_back(
          static_cast<ClipperLib::cInt>(std::clamp(std::round(p.x * kScale), -kLimit, kLimit)),
          static_cast<ClipperLib::cInt>(std::clamp(std::round(p.y * kScale), -kLimit, kLimit)));
    }
    polygons.push_back(std::move(polygon));
  }
  return polygons;
}

ClipperLib::PolyFillType fill_type(FillMode mode) {
  return mode == FillMode::Winding ? ClipperLib::pftNonZero : ClipperLib::pftEvenOdd;
}

}  // namespace

bool combine(const Path& a, const Path& b, const Transform& b_to_a, CombineMode mode, float tolerance,
             Path& out) {
  ClipperLib::ClipType type;
  switch (mode) {
    case CombineMode::Union:
      type = ClipperLib::ctUnion;
      break;
    case CombineMode::Intersect:
      type = ClipperLib::ctIntersection;
      break;
    case CombineMode::Xor:
      type = ClipperLib::ctXor;
      break;
    case CombineMode::Exclude:
      type = ClipperLib::ctDifference;
      break;
    // Reached when a number outside the enum was cast to CombineMode.
    default:
      return false;
  }
  if (!(tolerance > 0) || !std::isfinite(tolerance)) tolerance = kDefaultTolerance;
  const ClipperLib::Paths subject = polygons_of(a, Transform::identity(), tolerance);
  const ClipperLib::Paths clip = polygons_of(b, b_to_a, tolerance);
  ClipperLib::Clipper clipper;
  ClipperLib::Paths result;
  try {
    // The path a is the subject and b the clip, which makes Exclude mean a minus b. The final true
    // marks the polygons as closed.
    clipper.AddPaths(subject, ClipperLib::ptSubject, true);
    clipper.AddPaths(clip, ClipperLib::ptClip, true);
    if (!clipper.Execute(type, result, fill_type(a.fill_mode()), fill_type(b.fill_mode()))) return false;
  } catch (const ClipperLib::clipperException&) {
    return false;
  }
  for (const ClipperLib::Path& polygon : result) {
    if (polygon.size() < 3) continue;
    auto point = [](const ClipperLib::IntPoint& p) {
      // Undoes the scaling: 2.5 went in as 2560 and comes back as 2560 / 1024 = 2.5.
      return Point{static_cast<float>(p.X / kScale), static_cast<float>(p.Y / kScale)};
    };
    out.begin_figure(point(polygon[0]), true);
    for (std::size_t i = 1; i < polygon.size(); ++i) out.line_to(point(polygon[i]));
    out.end_figure(true);
  }
  return true;
}

}  // namespace tessalind::d2d
