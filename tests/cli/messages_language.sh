#!/usr/bin/env bash
# The converter speaks the user's language: Korean under a Korean locale (or LANGUAGE=ko), English
# otherwise, from the catalogue built beside it; every message begins with its name. Without the
# locale ko_KR.UTF-8 the checks under it cannot run, and the test exits 77 (skipped).
#   messages_language.sh TESSALINE_CONVERT
set -euo pipefail
program=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/tessaline-language-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/novel"
printf 'a\r\n' > "$work/novel/1.txt"
missing=$work/missing.txt
failures=0

# check NAME ENVIRONMENT LANGUAGE: runs --help, a missing file and a folder run under ENVIRONMENT.
check() {
  local name=$1 environment=$2 language=$3 help error summary
  help=$(env -i PATH="$PATH" $environment "$program" --help)
  error=$(env -i PATH="$PATH" $environment "$program" "$missing" 2>&1 >/dev/null) || true
  summary=$(env -i PATH="$PATH" $environment "$program" -r "$work/novel" "$missing" --out-dir "$work/out" 2>&1 | tail -n 1) || true
  rm -rf "$work/out"
  local wanted_help wanted_error wanted_summary
  if [ "$language" = ko ]; then
    wanted_help='^사용법: tessaline-convert '
    wanted_error="tessaline-convert: \"$missing\" 파일을 열 수 없습니다. "
    wanted_summary='tessaline-convert: 파일 2개, 변환 1개, 실패 1개'
  else
    wanted_help='^Usage: tessaline-convert '
    wanted_error="tessaline-convert: Cannot open file \"$missing\". "
    wanted_summary='tessaline-convert: 2 files, 1 converted, 1 failed'
  fi
  # A key's caption and hint come from the window's settings page, in either language.
  local caption='^      이중엔터 병합: 모든 줄마다 빈 줄이 삽입되어 있는 경우 한꺼번에 병합합니다$'
  grep -q "$wanted_help" <<<"$help" || { echo "$name: --help does not begin with '$wanted_help'"; failures=$((failures + 1)); }
  grep -q "$caption" <<<"$help" || { echo "$name: --help lacks the caption and hint of ChkDoubleReturn"; failures=$((failures + 1)); }
  [[ "$error" == "$wanted_error"* ]] || { echo "$name: the error reads '$error'"; failures=$((failures + 1)); }
  [ "$summary" = "$wanted_summary" ] || { echo "$name: the summary reads '$summary'"; failures=$((failures + 1)); }
  echo "$name: checked"
}

# LANGUAGE is honoured under any locale but plain C, and C.UTF-8 is part of the C library:
# these need no locale to be installed.
check "LANGUAGE=ko under C.UTF-8" "LANGUAGE=ko LC_ALL=C.UTF-8" ko
check "C.UTF-8" "LC_ALL=C.UTF-8" en
check "LANGUAGE=ko under C" "LANGUAGE=ko LC_ALL=C" en
check "nothing set" "" en
# What a Korean desktop session sets; the locale must have been made (tools/install-packages.sh test).
if locale -a 2>/dev/null | grep -ix 'ko_KR\.utf-\?8' >/dev/null; then
  check "LANG=ko_KR.UTF-8" "LANG=ko_KR.UTF-8" ko
  check "LC_ALL=ko_KR.UTF-8" "LC_ALL=ko_KR.UTF-8" ko
  check "LANG=ko_KR.UTF-8, LC_MESSAGES=C" "LANG=ko_KR.UTF-8 LC_MESSAGES=C" en
  [ $failures -eq 0 ]
else
  [ $failures -eq 0 ] || exit 1
  echo "SKIPPED: the locale ko_KR.UTF-8 is not installed, so the checks under it did not run (bash tools/test.sh makes it)"
  exit 77
fi
