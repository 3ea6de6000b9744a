#!/usr/bin/env bash
# check_viewer.sh <viewer> <work-folder>: runs the viewer on a virtual X server, takes a
# screenshot of the screen and checks that the window shows the scene's last frame.
# Exits 77 (skipped) when Xvfb or the screenshot tools are not installed.
set -euo pipefail
viewer=$1
work=$2
for tool in Xvfb xdpyinfo import convert; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
rm -rf "$work" && mkdir -p "$work"

display=
for n in $(seq 90 189); do
  if [ ! -e "/tmp/.X$n-lock" ]; then display=:$n; break; fi
done
[ -n "$display" ] || { echo "no free display number"; exit 1; }
Xvfb "$display" -screen 0 400x300x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
server=$!
viewer_pid=
trap 'kill $viewer_pid $server 2>/dev/null || true' EXIT

# Wait (boundedly) for the server, then for the viewer's last frame.
for _ in $(seq 300); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=$display xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
DISPLAY=$display "$viewer" --frames 30 >"$work/viewer.log" 2>&1 &
viewer_pid=$!
for _ in $(seq 600); do grep -q '^shown 30' "$work/viewer.log" && break; sleep 0.1; done
grep -q '^shown 30' "$work/viewer.log" || { echo "the viewer did not show its frames"; cat "$work/viewer.log"; exit 1; }
DISPLAY=$display import -window root "$work/screenshot.png"

pixel() { convert "$work/screenshot.png" -format "%[fx:int(255*p{$1,$2}.r+0.5)],%[fx:int(255*p{$1,$2}.g+0.5)],%[fx:int(255*p{$1,$2}.b+0.5)]" info:; }
expect() {
  local got
  got=$(pixel "$1" "$2")
  if [ "$got" != "$3" ]; then echo "pixel ($1, $2) is $got, expected $3 ($4)"; exit 1; fi
}
expect 30 30 "220,40,40" "the fixed marker"
expect 300 20 "24,40,72" "the sky"
# Frame 29: the arrow has turned 87 degrees, pointing down from the centre (160, 110).
expect 160 160 "90,200,120" "the turned arrow"
expect 230 110 "24,40,72" "where the arrow pointed at the start"
# Outside the window the screen stays black.
expect 360 260 "0,0,0" "the root window"
echo "the window shows the scene"
