#!/usr/bin/env bash
# The fuzz targets of fuzz/, built with clang 14, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/ (FUZZ_BUILD names another folder):
#   bash tools/fuzz.sh build                 builds every target
#   bash tools/fuzz.sh run TARGET SECONDS    fuzzes one target at the lowest priority; its corpus grows
#                                            in build-fuzz/corpus/TARGET, what breaks it is kept in
#                                            build-fuzz/findings/TARGET/
#   bash tools/fuzz.sh replay                builds, then runs every seed input of fuzz/corpus/ once
#   bash tools/fuzz.sh targets               names the targets
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${FUZZ_BUILD:-$root/build-fuzz}
targets=(engine textfile settings instance_request chapters epub page)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

build() {
  if [ ! -f "$build/CMakeCache.txt" ]; then
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None \
      "-DCMAKE_CXX_FLAGS=-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all -fsanitize=fuzzer-no-link" \
      -DTESSALINE_BUILD_TESTS=OFF -DTESSALINE_BUILD_BENCH=OFF -DTESSALINE_BUILD_FUZZERS=ON "${launcher[@]}" >/dev/null
  fi
  cmake --build "$build" -j1 --target fuzzers
}

known() {
  local target
  for target in "${targets[@]}"; do [ "$target" = "$1" ] && return 0; done
  echo "unknown target '$1'; the targets: ${targets[*]}" >&2
  exit 2
}

case "${1:-}" in
build)
  build
  ;;
run)
  [ $# -eq 3 ] || { echo "usage: $0 run TARGET SECONDS" >&2; exit 2; }
  known "$2"
  build
  mkdir -p "$build/corpus/$2" "$build/findings/$2"
  # The watchdog counts wall time: at the lowest priority on a busy machine, the engine's two-core
  # inputs (5 MiB under coverage instrumentation, 10-20 s alone) can take minutes without hanging.
  nice -n 19 "$build/fuzz/fuzz_$2" "$build/corpus/$2" "$root/fuzz/corpus/$2" -dict="$root/fuzz/$2.dict" \
    -max_total_time="$3" -timeout=1200 -rss_limit_mb=1024 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$2/"
  ;;
replay)
  build
  for target in "${targets[@]}"; do
    echo "== $target"
    "$build/fuzz/fuzz_$target" -rss_limit_mb=1024 "$root/fuzz/corpus/$target"/*
  done
  ;;
targets)
  echo "${targets[*]}"
  ;;
*)
  echo "usage: $0 build | run TARGET SECONDS | replay | targets" >&2
  exit 2
  ;;
esac
