#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything (Release) into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-packages.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build
