#!/usr/bin/env bash
# Peak memory of tessaline-convert making a book of the texts that cost the most per byte: one
# title line said a million times, and a text without a single line break. Prints each text's
# size, the run's peak resident memory (/usr/bin/time -v) and their ratio; not a test.
# Usage: bash bench/book_memory_bench.sh [BUILD_DIR] [MEGABYTES_WITHOUT_BREAKS]
#   defaults: build 200
set -euo pipefail
build=${1:-build}
megabytes=${2:-200}
convert=$build/cli/tessaline-convert
[ -x "$convert" ] || { echo "build tessaline-convert in $build first" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tessaline-book-memory-XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 - "$work" "$megabytes" <<'PY'
import sys
work, megabytes = sys.argv[1], int(sys.argv[2])
with open(f"{work}/repeated-title.txt", "wb") as f:
    f.write("1화\r\n".encode() * 1_000_000)
words = "가나다라 마바사 ".encode("cp949")
with open(f"{work}/no-line-break.txt", "wb") as f:
    f.write(words * (megabytes * 1024 * 1024 // len(words)))
PY

# The program's own memory, which every run holds whatever its text.
/usr/bin/time -v "$convert" --help 2>"$work/help.time" >/dev/null
baseline=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/help.time")
awk -v b="$baseline" 'BEGIN { printf "the program alone (--help): %.1f MB\n", b / 1024 }'
printf '%-20s %10s %12s %7s %9s %12s\n' text 'size MB' 'peak MB' ratio seconds 'beyond alone'
for text in repeated-title no-line-break; do
  input=$work/$text.txt
  /usr/bin/time -v "$convert" "$input" -o "$work/$text.epub" 2>"$work/$text.time" >/dev/null
  peak=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/$text.time")
  wall=$(awk -F': ' '/Elapsed \(wall clock\)/ {print $2}' "$work/$text.time")
  size=$(stat -c %s "$input")
  awk -v t="$text" -v s="$size" -v p="$peak" -v w="$wall" -v b="$baseline" \
    'BEGIN { printf "%-20s %10.1f %12.1f %7.2f %9s %11.2fx\n", t, s / 1048576, p / 1024, p * 1024 / s, w, (p - b) * 1024 / s }'
done
