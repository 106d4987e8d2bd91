#!/usr/bin/env bash
# Runs inside a virtual X display: starts the program, waits for its window, checks that it
# opens at 590 x 417 centred on the screen, that its class is the desktop entry's StartupWMClass
# (which docks tie a window to its launcher by), and saves a screenshot.
#   window_smoke.sh PROGRAM WINDOW_SHOT OUT.png DESKTOP_ENTRY
set -euo pipefail
program=$1 window_shot=$2 out=$3 entry=$4

unset QT_QPA_PLATFORM
# A runtime folder of its own, so that no other running window takes this start's place.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
"$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$XDG_RUNTIME_DIR"' EXIT

window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tessaline 2$' | head -n 1)
[ -n "$window" ] || { echo "no window titled Tessaline 2"; exit 1; }
sleep 1 # let the first paint reach the screen

info=$(xwininfo -id "$window")
field() { sed -n "s/^ *$1: *//p" <<<"$info"; }
width=$(field Width) height=$(field Height) left=$(field 'Absolute upper-left X') top=$(field 'Absolute upper-left Y')
screen=$(xwininfo -root)
screen_width=$(sed -n 's/^ *Width: *//p' <<<"$screen") screen_height=$(sed -n 's/^ *Height: *//p' <<<"$screen")
echo "window $window: ${width}x${height} at ${left},${top} on ${screen_width}x${screen_height}"

"$window_shot" "$window" "$out"
echo "screenshot: $out"

[ "$width" = 590 ] && [ "$height" = 417 ] || { echo "expected 590x417"; exit 1; }
[ "$left" = $(((screen_width - 590) / 2)) ] && [ "$top" = $(((screen_height - 417) / 2)) ] \
    || { echo "expected the window centred"; exit 1; }
# WM_CLASS(STRING) = "instance", "class"
class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p')
wanted=$(sed -n 's/^StartupWMClass=//p' "$entry")
echo "window class: $class, StartupWMClass: $wanted"
[ -n "$wanted" ] && [ "$class" = "$wanted" ] || { echo "the window's class is not the desktop entry's StartupWMClass"; exit 1; }
kill -0 "$pid" || { echo "the program ended by itself"; exit 1; }
