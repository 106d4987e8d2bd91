#!/usr/bin/env bash
# Installs what the tests need, builds everything and runs every test; then says why each test
# that did not run was skipped, which CTest's summary does not. With CI=true a test whose tool is
# missing fails instead (tests/tool_test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
status=0
ctest --test-dir build --output-on-failure || status=$?
# A test without its tool prints "SKIPPED: <why>"; GoogleTest prints "<file>:<line>: Skipped",
# then why.
reasons=$(awk '
  /^[0-9]+\/[0-9]+ Test: / { test = $3 }
  /^SKIPPED: / { sub(/^SKIPPED: /, ""); print "  " test ": " $0 }
  why { print "  " test ": " $0; why = 0 }
  /: Skipped$/ { why = 1 }
' build/Testing/Temporary/LastTest.log 2>/dev/null || true)
[ -z "$reasons" ] || printf 'Why tests did not run:\n%s\n' "$reasons"
exit $status
