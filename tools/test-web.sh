#!/usr/bin/env bash
# Builds the browser page and runs its test in Debian's headless Chromium:
#   bash tools/test-web.sh PATH/TO/tessaline-convert
# Exit 77 (skipped) when the test's driver cannot be installed from npm or Chromium cannot start.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
converter=$1
bash "$root/tools/build-web.sh"

work=$root/build-web/page-test
mkdir -p "$work"
cp "$root/tests/web/page_test.mjs" "$work/"
# The driver, as pinned by the lock file; fetched again only when the lock changes.
if ! cmp -s "$root/tests/web/package-lock.json" "$work/package-lock.json"; then
  cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$work/"
  if ! (cd "$work" && npm ci --no-audit --no-fund --loglevel=error); then
    rm -f "$work/package-lock.json"
    echo "SKIPPED: npm could not install the page test's driver (puppeteer-core)"
    exit 77
  fi
fi
node "$work/page_test.mjs" "$root/build-web/tessaline.html" "$converter" "$root/samples/serial-novel.txt"
