// The threads mode of the drawing benchmark on its own: `drawing_threads [rounds]`.
#include <algorithm>
#include <cstdlib>

#include "Quorvantel.Tessalind.WinRT.h"
#include "bench/drawing_threads.h"

int main(int argc, char** argv) {
  const ThreadScaling scaling = run_thread_scaling(argc > 1 ? std::max(1, std::atoi(argv[1])) : 5);
  return scaling.pictures_identical && DllCanUnloadNow() == S_OK ? 0 : 1;
}
