#!/usr/bin/env bash
# The program shows one window titled "Fenwix" with a 463x336 content area
# (the screenshot is kept in the build folder) and quits cleanly when the
# window is closed.
set -euo pipefail
app=$1
out=$2
mkdir -p "$out"
source "$(dirname "$0")/lib.sh"
trap stop_all EXIT

start_display || exit 1
start_app "$app" || { echo "window did not appear"; exit 1; }

geometry=$(xwininfo -name Fenwix | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
echo "window: $geometry"
[ "$geometry" = "463x336" ] || { echo "unexpected size $geometry"; exit 1; }

import -window root "$out/window.png"
# Closing the window quits the program cleanly.
"$(dirname "$0")/close_window.py" Fenwix
status=""
for _ in $(seq 100); do
  if ! kill -0 "$APP_PID" 2>/dev/null; then
    wait "$APP_PID" && status=0 || status=$?
    break
  fi
  sleep 0.1
done
APP_PID=""
echo "exit status after close: ${status:-still running}"
[ "$status" = "0" ] || { echo "the program did not quit cleanly"; exit 1; }
echo "1 passed, 0 failed"
