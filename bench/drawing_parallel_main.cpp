// The parallel mode of the drawing benchmark on its own: `drawing_parallel`.
#include <tessalind/projection.h>

#include "bench/drawing_parallel.h"

int main() {
  const bool same_pictures = run_parallel_speedups();
  tessalind::clear_factory_cache();
  return same_pictures && DllCanUnloadNow() == S_OK ? 0 : 1;
}
