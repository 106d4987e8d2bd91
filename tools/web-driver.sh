#!/usr/bin/env bash
# Installs the driver of headless Chromium (puppeteer-core, as tests/web/package-lock.json pins
# it) into build-web/page-test, where the page's test and benchmark run from; fetched again only
# when the lock changes. Exit 77 when npm cannot install it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$root/build-web/page-test
mkdir -p "$work"
if ! cmp -s "$root/tests/web/package-lock.json" "$work/package-lock.json"; then
  cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$work/"
  if ! (cd "$work" && npm ci --no-audit --no-fund --loglevel=error); then
    rm -f "$work/package-lock.json"
    echo "SKIPPED: npm could not install the page's driver (puppeteer-core)"
    exit 77
  fi
fi
