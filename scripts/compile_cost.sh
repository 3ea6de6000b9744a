#!/usr/bin/env bash
# The compile cost of the C++ projection beside the standard headers a client includes
# anyway: the same client file compiled with `#include <tessalind/projection.h>` and with
# only <string>, <vector>, <memory>, <span>, <tuple> and <functional>; the same with an
# empty main (the headers alone, the worst case); and a client that draws through the
# projection beside the standard-only file. Each with g++ -std=c++20 -O0 (-c and
# -fsyntax-only; CXX picks another compiler). The sides take turns, five times each; the
# medians of wall time and peak memory (/usr/bin/time) and their ratios are printed. The
# target is a ratio of at most 2.
#
#   bash scripts/compile_cost.sh [include-folder]   (default: this tree's include/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
include=${1:-$root/include}
compiler=${CXX:-g++}
runs=5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

body='int main() {
  std::vector<std::string> names{"a", "b"};
  auto shared = std::make_shared<std::tuple<int, float>>(1, 2.0f);
  std::function<std::size_t()> count = [&] { return names.size() + std::span(names).size(); };
  return static_cast<int>(count()) + std::get<0>(*shared);
}'
standard_headers='#include <functional>\n#include <memory>\n#include <span>\n#include <string>\n#include <tuple>\n#include <vector>\n'
printf "#include <tessalind/projection.h>\n\n$standard_headers\n%s\n" "$body" >"$work/projection.cpp"
printf "$standard_headers\n%s\n" "$body" >"$work/standard.cpp"
printf "#include <tessalind/projection.h>\n\n$standard_headers\nint main() {}\n" >"$work/projection_empty.cpp"
printf "$standard_headers\nint main() {}\n" >"$work/standard_empty.cpp"
cat >"$work/drawing.cpp" <<'CPP'
#include <tessalind/projection.h>

int main() {
  tessalind::Graphics2D g(200, 100);
  g.CreateOffscreenTarget();
  g.BeginDraw();
  const tessalind::GraphicBrush brush(tessalind::color_from_argb(0xFFC82828));
  g.FillEllipse(brush, 100, 50, 40, 30);
  const float dashes[] = {2, 1};
  const auto style = g.CreateStrokeStyle(tessalind::CapStyle::Round, tessalind::CapStyle::Round,
                                         tessalind::CapStyle::Flat, tessalind::LineJoin::Round,
                                         tessalind::DashStyle::Custom, tessalind::StrokeTransformType::Normal,
                                         10, 0, dashes);
  const tessalind::TextFormat format("DejaVu Sans", 14, tessalind::FontStyle::Normal, tessalind::FontWeight::Bold);
  g.DrawText("chart", format, brush, 10, 10, 190, 40);
  g.Transform(tessalind::rotation_matrix(10, {100, 50}));
  g.DrawRectangleWithStyle(brush, 20, 20, 160, 60, style);
  g.EndDraw();
  g.SaveAsPng(tessalind::FileStream::Create("out.png"));
  tessalind::clear_factory_cache();
}
CPP

measure() {  # file mode -> "seconds kilobytes"
  /usr/bin/time -f '%e %M' -o "$work/time" "$compiler" -std=c++20 -O0 "$2" -I"$include" "$work/$1.cpp" \
    -o /dev/null
  cat "$work/time"
}
median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

sides="standard projection standard_empty projection_empty drawing"
for mode in -c -fsyntax-only; do
  for side in $sides; do : >"$work/$side.times"; done
  for ((i = 0; i < runs; i++)); do
    for side in $sides; do measure "$side" "$mode" >>"$work/$side.times"; done
  done
  echo "$compiler $mode, medians of $runs:"
  compare() {  # label side base
    local s kb base_s base_kb
    s=$(cut -d' ' -f1 "$work/$2.times" | median)
    kb=$(cut -d' ' -f2 "$work/$2.times" | median)
    base_s=$(cut -d' ' -f1 "$work/$3.times" | median)
    base_kb=$(cut -d' ' -f2 "$work/$3.times" | median)
    printf '  %-48s %5.2f s %7d KB beside %5.2f s %7d KB: time x%.2f, memory x%.2f\n' "$1" "$s" "$kb" \
      "$base_s" "$base_kb" "$(echo "$s / $base_s" | bc -l)" "$(echo "$kb / $base_kb" | bc -l)"
  }
  compare "a client file, with the projection" projection standard
  compare "the headers alone (an empty main)" projection_empty standard_empty
  compare "a client drawing through the projection" drawing standard
done
