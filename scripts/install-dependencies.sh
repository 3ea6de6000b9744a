#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs, when any is missing (run as root).
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev zlib1g-dev libdeflate-dev libjpeg62-turbo-dev libgif-dev libtiff-dev
  libpolyclipping-dev libcairo2-dev libfontconfig-dev libfreetype-dev libharfbuzz-dev
  libicu-dev fonts-dejavu-core fonts-liberation2 libpango1.0-dev
  libx11-dev xvfb x11-utils imagemagick python3 clang-format)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
