#!/usr/bin/env bash
# Rebuilds the seed corpus from the installed DejaVu Sans and Liberation Serif (found by family).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tool="$(mktemp -d)/make_corpus"
g++ -std=c++20 -O1 "$here/make_corpus.cpp" -o "$tool" $(pkg-config --cflags --libs harfbuzz-subset)
rm -f "$here"/corpus/*
"$tool" "$here/corpus" "$(fc-match -f '%{file}' 'DejaVu Sans')" "$(fc-match -f '%{file}' 'Liberation Serif')"
