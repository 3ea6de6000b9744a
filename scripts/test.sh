#!/usr/bin/env bash
# Builds the whole test suite and runs it twice: once as built for users, once under
# AddressSanitizer (leak check on) and UndefinedBehaviorSanitizer; then the drawing and text
# tests under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-dependencies.sh

jobs=$(nproc)
run_suite() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DTESSALIND_BUILD_BENCH=ON "$@"
  cmake --build "$dir" --parallel "$jobs"
  ctest --test-dir "$dir" --output-on-failure --parallel "$jobs"
}

run_suite build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
# fontconfig keeps what it allocates while reading its configuration in a form the leak
# checker cannot follow (tests/platform/dwrite/fontconfig_leak.supp).
LSAN_OPTIONS=suppressions=$PWD/tests/platform/dwrite/fontconfig_leak.supp \
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_suite build/sanitize -DCMAKE_BUILD_TYPE=Debug -DTESSALIND_SANITIZE=ON -DTESSALIND_BUILD_BENCH=OFF

# ThreadSanitizer over the drawing and text tests, whose sixteen-thread tests share paths, groups,
# stroke styles, fonts, faces, formats and layouts, and whose large passes render on the workers:
# each program runs whole, in one process.
# glib's start-up under fontconfig needs the runtime linked statically, which the thread choice does.
thread_tests=(tests/platform/d2d/platform_d2d_tests tests/platform/dwrite/platform_dwrite_tests
  tests/component/drawing/component_drawing_tests tests/component/text/component_text_tests
  tests/bands/drawing_bands_tests)
cmake -S . -B build/thread -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSALIND_SANITIZE=thread \
  -DTESSALIND_BUILD_BENCH=OFF -DTESSALIND_BUILD_SAMPLES=OFF
cmake --build build/thread --parallel "$jobs" --target "${thread_tests[@]##*/}"
# From the build folder, where the renderer's tests write the pictures they compare.
for program in "${thread_tests[@]}"; do
  (cd build/thread && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 "./$program")
done
