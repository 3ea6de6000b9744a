// How a path is stroked: the values of D2D1_STROKE_STYLE_PROPERTIES1 and its dash array.
#pragma once

#include <vector>

namespace tessalind::d2d {

enum class CapStyle { Flat = 0, Square = 1, Round = 2, Triangle = 3 };
enum class LineJoin { Miter = 0, Bevel = 1, Round = 2, MiterOrBevel = 3 };
enum class DashStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Custom = 5 };
enum class StrokeTransformType { Normal = 0, Fixed = 1, Hairline = 2 };

struct StrokeStyleDesc {
  CapStyle start_cap = CapStyle::Flat;
  CapStyle end_cap = CapStyle::Flat;
  CapStyle dash_cap = CapStyle::Flat;
  LineJoin line_join = LineJoin::Miter;
  // In units of half the stroke width: a miter reaching farther from its vertex than
  // miter_limit * width / 2 is cut there (Miter) or becomes a bevel (MiterOrBevel). Below 1
  // counts as 1.
  float miter_limit = 10.0f;
  DashStyle dash_style = DashStyle::Solid;
  // In stroke widths, like the dashes.
  float dash_offset = 0.0f;
  // Custom dash style only: dash and gap lengths in stroke widths, alternating.
  std::vector<float> dashes;
  StrokeTransformType transform_type = StrokeTransformType::Normal;
};

}  // namespace tessalind::d2d
