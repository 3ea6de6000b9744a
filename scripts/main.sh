#!/usr/bin/env bash
# Builds and installs the libraries, then builds the sample clients against the installed
# tree alone (as any client would) and runs them: the tour, then the gallery, which draws
# its pictures into build/gallery-pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-dependencies.sh

prefix=$PWD/build/install
cmake -S . -B build/main -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSALIND_BUILD_TESTS=OFF -DTESSALIND_BUILD_SAMPLES=OFF
cmake --build build/main --parallel "$(nproc)"
cmake --install build/main --prefix "$prefix"

cmake -S samples/tour -B build/tour -G Ninja -DCMAKE_PREFIX_PATH="$prefix"
cmake --build build/tour

# The same client through pkg-config alone.
PKG_CONFIG_PATH=$prefix/lib/pkgconfig g++ -std=c++20 -O2 samples/tour/tour.cpp -o build/tour/tessalind-tour-pkgconfig \
  $(PKG_CONFIG_PATH=$prefix/lib/pkgconfig pkg-config --cflags --libs quorvantel-tessalind-winrt)

build/tour/tessalind-tour "$@"

# The gallery: pictures drawn off screen through Graphics2D and saved with SaveAsPng.
cmake -S samples/gallery -B build/gallery -G Ninja -DCMAKE_PREFIX_PATH="$prefix"
cmake --build build/gallery
rm -rf build/gallery-pictures
build/gallery/gallery build/gallery-pictures >/dev/null
echo
echo "The gallery's pictures are in $PWD/build/gallery-pictures (open index.html there)."
