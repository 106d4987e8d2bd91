#!/usr/bin/env bash
# Builds everything with clang 14 into build-clang/, any warning failing the build: the tree
# stays clean under both compilers. Run the tests there with ctest --test-dir build-clang.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-packages.sh test
CC=clang-14 CXX=clang++-14 cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
cmake --build build-clang "$@"
