#!/usr/bin/env bash
# Builds the whole test suite and runs it twice: once as built for users, once under
# AddressSanitizer (leak check on) and UndefinedBehaviorSanitizer.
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
