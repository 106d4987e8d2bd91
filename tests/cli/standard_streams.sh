#!/usr/bin/env bash
# The real converter with its standard streams closed or unusable: it says so in its own words,
# and a closed standard output never receives a file's bytes meant for elsewhere.
#   standard_streams.sh TESSALINE_CONVERT SAMPLE
set -uo pipefail
convert=$1 sample=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/tessaline-streams-XXXXXX")
trap 'rm -rf "$work"' EXIT
export LANGUAGE=en LC_ALL=C
status=0

# expect NAME STATUS MESSAGE -- COMMAND...: the run ends with STATUS and MESSAGE on standard error.
expect() {
  local name=$1 want=$2 message=$3
  shift 4
  "$@" 2>"$work/err" >"$work/out"
  local got=$?
  if [[ $got != "$want" || "$(cat "$work/err")" != "$message" ]]; then
    echo "FAILED: $name: status $got, said: $(cat "$work/err")"
    status=1
  fi
}

expect "closed standard input" 1 "tessaline-convert: Cannot read standard input. Bad file descriptor." -- \
  bash -c '"$0" - <&-' "$convert"
expect "a folder as standard input" 1 "tessaline-convert: Cannot read standard input. Is a directory." -- \
  bash -c '"$0" - <"$1"' "$convert" "$work"
expect "closed standard output" 1 "tessaline-convert: Cannot write to standard output." -- \
  bash -c '"$0" "$1" >&-' "$convert" "$sample"

# With standard output closed, a file written with -o still gets its bytes, and only it.
"$convert" "$sample" -o "$work/expected.txt" || status=1
expect "closed standard output, -o given" 0 "" -- bash -c '"$0" "$1" -o "$2" >&-' "$convert" "$sample" "$work/got.txt"
cmp -s "$work/expected.txt" "$work/got.txt" || { echo "FAILED: the output file differs"; status=1; }
exit $status
