#!/usr/bin/env bash
# Runs a test that needs a tool the set-up may have failed to install (the browser test's driver
# from npm, Java, clang's libFuzzer, lintian, a Korean locale). Without its tool such a test prints
# "SKIPPED: <why>" and exits 77. Outside CI that is a skip, whose reason tools/test.sh prints
# after CTest's summary; in CI (CI=true) it fails, so that a green run never stands for a check
# that did not run.
#   tool_test.sh COMMAND [ARGUMENT]...
set -uo pipefail
"$@"
status=$?
if [ "$status" -eq 77 ] && [ "${CI:-}" = true ]; then
  echo "FAILED: a tool this test needs is missing, which CI (CI=true) does not accept as a skip"
  exit 1
fi
exit "$status"
