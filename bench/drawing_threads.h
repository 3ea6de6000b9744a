// N independent renders at once: each thread draws the same scene through a Graphics2D of
// its own (and, beside it, through a cairo surface of its own), for N = 1, 2, 4, 8 and every
// core. Prints each side's throughput at N over its own at one thread, whether every thread's
// picture is the one a single thread draws, and how far the two sides' pictures differ.
#pragma once

struct ThreadScaling {
  double shapes_at_8 = 0;  // Graphics2D's throughput at 8 threads over its own at 1
  double text_at_8 = 0;
  bool pictures_identical = false;  // every thread drew the one-thread picture, byte for byte
};

// `rounds` timed runs of each side at each thread count, turns taken; medians are kept.
// The last line printed is `scaling at 8 threads: shapes <x>, text <y>`.
ThreadScaling run_thread_scaling(int rounds = 5);
