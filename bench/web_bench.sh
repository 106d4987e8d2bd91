#!/usr/bin/env bash
# The browser page against the converter, in Debian's headless Chromium: 5 MB with the default
# rules and with the smart mode, 50 MB and 200 MB with the default rules, the first screen of a
# 50 MB file, and memory. Run it with nothing else busy.
#   bash bench/web_bench.sh [NATIVE_BUILD_DIR]     (default build/, after a build there)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/build-web.sh"
bash "$root/tools/web-driver.sh"
work=$root/build-web/page-test
cp "$root/bench/web_bench.mjs" "$work/"
native=$(cd "${1:-$root/build}" && pwd)
node "$work/web_bench.mjs" "$root/build-web/tessaline.html" "$native/cli/tessaline-convert" "$native/bench/make_novel"
