#!/usr/bin/env bash
# How long tessaline-convert takes for a folder of generated episodes with one job and with
# several: the figures for --jobs. Prints the wall-clock and CPU time of each run; not a test.
# Usage: bash bench/convert_folder_bench.sh [BUILD_DIR] [EPISODES] [BYTES_EACH] [ROUNDS] [JOBS]...
#   defaults: build 300 20000 3, then jobs 1 2
set -euo pipefail
build=${1:-build}
episodes=${2:-300}
bytes=${3:-20000}
rounds=${4:-3}
shift $(( $# < 4 ? $# : 4 ))
jobs=("$@")
[ ${#jobs[@]} -gt 0 ] || jobs=(1 2)

convert=$build/cli/tessaline-convert
make_novel=$build/bench/make_novel
[ -x "$convert" ] && [ -x "$make_novel" ] || { echo "build tessaline-convert and make_novel in $build first" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tessaline-folder-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/novel"
for ((i = 1; i <= episodes; i++)); do
  "$make_novel" "$bytes" "$work/novel/$(printf '%d화' "$i").txt" "$i" >/dev/null
done
echo "$episodes episodes of $bytes bytes in $work/novel; $(nproc) cores; load $(cut -d' ' -f1-3 /proc/loadavg)"

for ((round = 1; round <= rounds; round++)); do
  for n in "${jobs[@]}"; do
    rm -rf "$work/out"
    # %e wall seconds, %U user, %S system: from bash's own timer, no extra package needed.
    TIMEFORMAT="round $round  --jobs $n  wall %3R s  user %3U s  sys %3S s"
    time "$convert" -r "$work/novel" --out-dir "$work/out" --jobs "$n" 2>/dev/null
  done
done
