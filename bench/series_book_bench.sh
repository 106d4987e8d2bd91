#!/usr/bin/env bash
# How a serial's book compares with the TXT conversion of the same text: a generated novel as one
# joined file and as a folder of episode files, each made a text (default rules and --smart) and
# a book (defaults, and with each of the book's readings turned off). Prints wall-clock and CPU
# seconds, peak resident memory (/usr/bin/time) and each run's ratio to the TXT runs; not a test.
# Take the figures of one run together: the machine's load (printed) moves them all.
# Usage: bash bench/series_book_bench.sh [BUILD_DIR] [MEGABYTES] [EPISODE_FILES] [ROUNDS]
#   defaults: build 50 2000 2
set -euo pipefail
build=${1:-build}
megabytes=${2:-50}
files=${3:-2000}
rounds=${4:-2}
convert=$build/cli/tessaline-convert
make_novel=$build/bench/make_novel
[ -x "$convert" ] && [ -x "$make_novel" ] || { echo "build tessaline-convert and make_novel in $build first" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tessaline-series-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
"$make_novel" $((megabytes * 1000 * 1000)) "$work/novel.txt" >/dev/null
mkdir -p "$work/folder"
for ((i = 1; i <= files; i++)); do
  "$make_novel" $((megabytes * 1000 * 1000 / files)) "$work/folder/${i}화.txt" "$i" >/dev/null
done
export SOURCE_DATE_EPOCH=1700000000 # the same book every round

# One run: its name, then the command; prints wall, CPU and peak memory, and keeps them.
declare -A wall cpu peak
measure() {
  local name=$1
  shift
  rm -rf "$work/out" "$work/out.epub" "$work/out.txt"
  /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" >/dev/null 2>&1
  read -r w u s m <"$work/time"
  wall[$name]=$w
  cpu[$name]=$(awk -v u="$u" -v s="$s" 'BEGIN { printf "%.2f", u + s }')
  peak[$name]=$((m / 1024))
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1fx", (b > 0 ? a / b : 0) }'; }

echo "$megabytes MB novel; $files episode files; $(nproc) cores; load $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-26s %7s %7s %8s %10s %10s\n' run 'wall s' 'cpu s' 'peak MB' 'vs TXT' 'vs --smart'
for ((round = 1; round <= rounds; round++)); do
  measure txt "$convert" "$work/novel.txt" -o "$work/out.txt"
  measure smart "$convert" --smart "$work/novel.txt" -o "$work/out.txt"
  measure book "$convert" "$work/novel.txt" -o "$work/out.epub"
  book_mb=$(( $(stat -c %s "$work/out.epub") / 1048576 ))
  measure book-rules "$convert" --set ChkBookSmart=0 "$work/novel.txt" -o "$work/out.epub"
  measure book-plain "$convert" --set ChkBookSiteLines=0 --set ChkBookNotes=0 "$work/novel.txt" -o "$work/out.epub"
  measure folder-txt "$convert" -r "$work/folder" --out-dir "$work/out"
  measure folder-book "$convert" -r --join "$work/folder" -o "$work/out.epub"
  for name in txt smart book book-rules book-plain folder-txt folder-book; do
    printf '%-26s %7s %7s %8s %10s %10s\n' "round $round $name" "${wall[$name]}" "${cpu[$name]}" "${peak[$name]}" \
      "$(ratio "${wall[$name]}" "${wall[txt]}")" "$(ratio "${wall[$name]}" "${wall[smart]}")"
  done
  echo "book ${book_mb} MB: the TXT run's peak plus the book's is $((peak[txt] + book_mb)) MB; load $(cut -d' ' -f1-3 /proc/loadavg)"
done
