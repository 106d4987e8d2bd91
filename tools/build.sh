#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything (Release) into build/: the
# programs, the tests and the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-packages.sh test
# A build folder that tools/start.sh made without the tests gets them.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSALINE_BUILD_TESTS=ON -DTESSALINE_BUILD_BENCH=ON
cmake --build build
