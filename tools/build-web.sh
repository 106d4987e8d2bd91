#!/usr/bin/env bash
# Builds the browser page, build-web/tessaline.html, with Debian's emscripten.
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's emscripten finds its JavaScript optimiser's modules there.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
[ -f build-web/build.ninja ] ||
  emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSALINE_BUILD_TESTS=OFF \
    -DTESSALINE_BUILD_BENCH=OFF
cmake --build build-web -j"${TESSALINE_JOBS:-1}" "$@"
