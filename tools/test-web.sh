#!/usr/bin/env bash
# Builds the browser page and runs its tests in Debian's headless Chromium: the one-file page,
# then the app served from localhost.
#   bash tools/test-web.sh PATH/TO/tessaline-convert
# Exit 77 (skipped) when the tests' driver cannot be installed from npm or Chromium cannot start.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
converter=$1
bash "$root/tools/build-web.sh"
bash "$root/tools/web-driver.sh"
work=$root/build-web/page-test
cp "$root/tests/web/page_test.mjs" "$root/tests/web/app_test.mjs" "$work/"
node "$work/page_test.mjs" "$root/build-web/tessaline.html" "$converter" "$root/samples/serial-novel.txt"
node "$work/app_test.mjs" "$root/build-web/site" "$converter" "$root/samples/serial-novel.txt"
