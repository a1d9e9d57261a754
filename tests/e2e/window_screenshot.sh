#!/usr/bin/env bash
# The program shows one window titled "Fenwix": a menu bar above a 463x336
# content area (the screenshot is kept in the build folder). It reaches no
# session bus, and it quits cleanly when the window is closed.
source "$(dirname "$0")/lib.sh"
app=$1
out=$(run_folder "$2")

start_display || exit 1
start_app "$app" || { echo "window did not appear"; exit 1; }

# The program reaches no session bus: it is given no address of one, and
# none was started for it on demand, which would have marked the display.
bus=$(tr '\0' '\n' <"/proc/$APP_PID/environ" | sed -n 's/^DBUS_SESSION_BUS_ADDRESS=//p')
started=$(xlsatoms | awk '$2 ~ /^_DBUS_SESSION_BUS_/ {print $2}' | tr '\n' ' ')
echo "session bus address: ${bus:-none}; started on the display: ${started:-none}"
[ -z "$started" ] || { echo "a session bus was started for the program"; exit 1; }
[ "$bus" = disabled: ] || { echo "the program may reach a session bus"; exit 1; }

read -r left top width height <<<"$(window_frame)"
echo "window: ${width}x${height} at $left,$top"
[ "$width" = "463" ] || { echo "unexpected width $width"; exit 1; }
bar=$((height - 336))
[ "$bar" -gt 10 ] || { echo "no menu bar above the content ($height high)"; exit 1; }

# The menu bar is light with dark titles on it.
bar_values() {
  mean=$(measure window "463x${bar}+$left+$top" 100 grey_mean)
  darkest=$(measure window "463x${bar}+$left+$top" 100 grey_min)
}
shot() { screen_shot "$1"; }
until_shot window 'bar_values; [ "$mean" -gt 60 ] && [ "$darkest" -lt 30 ]' || true
bar_values
echo "menu bar: mean $mean%, darkest $darkest%"
[ "$mean" -gt 60 ] && [ "$darkest" -lt 30 ] || { echo "no menu titles on a light bar"; exit 1; }
# Closing the window quits the program cleanly.
"$(dirname "$0")/close_window.py" Fenwix
wait_app_exit
echo "exit status after close: $APP_STATUS"
[ "$APP_STATUS" = 0 ] || { echo "the program did not quit cleanly"; exit 1; }
echo "1 passed, 0 failed"
