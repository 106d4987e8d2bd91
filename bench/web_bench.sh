#!/usr/bin/env bash
# The browser page against the converter, in Debian's headless Chromium: a 5 MB serial with
# the default rules and with the smart mode, the first screen of a 50 MB file, and memory.
#   bash bench/web_bench.sh     (after a build in build/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/build-web.sh"
bash "$root/tools/web-driver.sh"
work=$root/build-web/page-test
cp "$root/bench/web_bench.mjs" "$work/"
node "$work/web_bench.mjs" "$root/build-web/tessaline.html" "$root/build/cli/tessaline-convert" \
  "$root/build/bench/make_novel"
