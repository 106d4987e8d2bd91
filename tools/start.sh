#!/usr/bin/env bash
# Installs what building and running the program needs, builds the window and the converter
# (Release, into build/) and starts the window, with any files given: bash tools/start.sh [FILE]...
# Without a display it says how to use the converter instead, and exits 1.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-packages.sh run
# A new build folder is made without the tests and benchmarks; one that has them keeps them.
[ -f build/CMakeCache.txt ] ||
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSALINE_BUILD_TESTS=OFF -DTESSALINE_BUILD_BENCH=OFF
cmake --build build --target tessaline tessaline-convert
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "There is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window cannot" \
    "open; the converter needs none: build/cli/tessaline-convert NOVEL.txt -o TIDIED.txt" \
    "(build/cli/tessaline-convert --help lists its options)." >&2
  exit 1
fi
exec build/app/tessaline "$@"
