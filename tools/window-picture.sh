#!/usr/bin/env bash
# Takes the README's picture of the window, docs/window.png, on a virtual X display: the program
# opens the sample novel, the tab 변환 is chosen, and a second start hands it a second part, as a
# file manager's "Open with" does. Needs a build with the tests (tools/test.sh), whose window_shot
# takes the picture.
#   bash tools/window-picture.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
if [ "${2:-}" != --on-display ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$build" --on-display
fi

program=$build/app/tessaline
unset QT_QPA_PLATFORM
# Settings, trash and the running window's socket of its own, so that nothing of the user's counts.
scratch=$(mktemp -d)
export XDG_RUNTIME_DIR=$scratch/runtime XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$scratch/소설"
first="$scratch/소설/낯선 편지 1-2화.txt"
second="$scratch/소설/낯선 편지 3-4화.txt"
cp "$root/samples/serial-novel.txt" "$first"
python3 - "$first" "$second" <<'PY'
import sys
text = open(sys.argv[1], "rb").read().decode("cp949")
text = text.replace("1화. 낯선 편지", "3화. 열쇠의 주인").replace("2화. 열어 본 편지", "4화. 골목 끝의 문")
open(sys.argv[2], "wb").write(text.encode("cp949"))
PY

"$program" "$first" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$scratch"' EXIT
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tessaline 2$' | head -n 1)
sleep 1
# The tab 변환, where the window opens at its design size.
xdotool mousemove --window "$window" 248 79 click 1
sleep 1
"$program" "$second"
sleep 1.5
"$build/tests/app/window_shot" "$window" "$root/docs/window.png"
echo "picture: $root/docs/window.png"
