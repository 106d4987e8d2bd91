#!/usr/bin/env bash
# Builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
# Until the window exists: the converter on the shipped sample, shown in UTF-8.
build/cli/tessaline-convert samples/serial-novel.txt | iconv -f CP949 -t UTF-8
