#include "platform/d2d/geometry/convexity.h"

#include <cmath>

namespace tessalind::d2d {

bool figure_is_convex(const Point* points, std::uint32_t count) {
  if (count < 3) return false;
  struct Step {
    double dx, dy;
  };
  auto step = [&](std::uint32_t i) {
    const Point a = points[i], b = points[i + 1 == count ? 0 : i + 1];
    return Step{static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y};
  };
  // Start from the last step that moves, so that the first turn has a step before it.
  Step previous{0, 0};
  int previous_dy = 0;
  for (std::uint32_t i = count; i-- > 0 && (previous_dy == 0 || (previous.dx == 0 && previous.dy == 0));) {
    const Step s = step(i);
    if (previous.dx == 0 && previous.dy == 0) previous = s;
    if (previous_dy == 0) previous_dy = (s.dy > 0) - (s.dy < 0);
  }
  if (previous.dx == 0 && previous.dy == 0) return false;
  int turn = 0, reversals = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const Step s = step(i);
    if (s.dx == 0 && s.dy == 0) continue;
    const double cross = previous.dx * s.dy - previous.dy * s.dx;
    if (!std::isfinite(cross)) return false;  // a point not finite, or too far to tell
    const int this_turn = (cross > 0) - (cross < 0);
    if (this_turn == 0 && previous.dx * s.dx + previous.dy * s.dy < 0) return false;
    if (this_turn != 0) {
      if (turn != 0 && this_turn != turn) return false;
      turn = this_turn;
    }
    const int dy = (s.dy > 0) - (s.dy < 0);
    if (dy != 0 && dy != previous_dy) {
      ++reversals;
      previous_dy = dy;
    }
    previous = s;
  }
  // Turning one way, the direction goes down and up once per time round.
  return reversals <= 2;
}

}  // namespace tessalind::d2d
