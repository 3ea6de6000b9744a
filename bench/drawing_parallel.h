// Large passes rendered in bands on the workers beside the same passes on one thread: a
// 200-point even-odd star, a map of thousands of translucent polygons and a chart of long
// round-joined polylines with labels, all at 4096 x 4096 through Graphics2D, on screen and
// off screen. Graphics2D objects made with TESSALIND_WORKERS at 1, 8 and unset (every core
// the process may use) take turns; medians are printed with
// `parallel speedup at <N> workers: <x> (<scene>)`, and each scene's picture (its PNG off
// screen, the presented pixels on screen) is compared across the worker counts. Then small
// scenes, whose passes and copies stay on the calling thread, beside themselves at one worker,
// off and on screen: `small scene at <N> workers against 1: <ratio> (<scene>)`.
#pragma once

// Prints each large scene's times and `parallel speedup at <N> workers: <x> (<scene>)`, then
// the small scenes' ratios; whether every scene drew the same picture at every worker count.
bool run_parallel_speedups();
