#!/usr/bin/env bash
# At its first start, with the update address pointing at a local stand-in
# for the maker's server, the real program asks that server for the update
# file once, a moment after its window opens, and offers the newer version
# the file announces. "Ignore" (Escape) closes the offer and the program
# goes on; the Help menu's check so soon after only says that no update is
# needed. The check is kept at quitting, so the next start asks nothing. The
# screenshots are kept in the build folder.
set -euo pipefail
app=$1
out=$2
mkdir -p "$out"
here=$(dirname "$0")
source "$here/lib.sh"

# The program checks only while the machine is on a network.
if ! "$here/on_network.py"; then
  echo "no network interface besides loopback: skipped"
  exit 77
fi

SERVER_PID=""
cleanup() {
  [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null || true
  stop_all
}
trap cleanup EXIT

HOME_DIR=$(mktemp -d)
path=/fenwix/fenwix_update.txt
"$here/update_server.py" "$HOME_DIR/port" "$HOME_DIR/requests" "$path" &
SERVER_PID=$!
for _ in $(seq 100); do
  [ -s "$HOME_DIR/port" ] && break
  sleep 0.1
done
port=$(cat "$HOME_DIR/port")
: >"$HOME_DIR/requests"

# A preferences file that only moves the update address: no earlier check,
# everything else at its default.
"$here/write_prefs.py" "$HOME_DIR/$PREFS_FILE" "SoftwareUpdateCheckURL=http://127.0.0.1:$port$path"

start_display || exit 1
start_app "$app" || { echo "window did not appear"; exit 1; }

# The offer is a second window of the program's own.
windows() { xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | wc -l; }
for _ in $(seq 300); do  # up to 30 s: the sanitized build is slow on a loaded machine
  [ "$(windows)" -ge 2 ] && break
  sleep 0.1
done
sleep 0.5  # let it paint
import -window root "$out/update_offer.png"

failed=0
check() {
  if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; failed=1; fi
}
requests=$(cat "$HOME_DIR/requests")
check "one request for the update file ($(echo $requests))" "[ \"$requests\" = \"$path\" ]"
check "the offer is shown" "[ $(windows) -ge 2 ]"

# The dialog holds dark text on a light face.
dialog=$(xdotool search --onlyvisible --pid "$APP_PID" | while read -r id; do
  [ "$(xdotool getwindowname "$id")" = "Fenwix" ] || echo "$id"
done | head -1)
if [ -n "$dialog" ]; then
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  read -r mean darkest <<<"$(convert "$out/update_offer.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" \
    +repage -colorspace gray -format '%[fx:int(mean*100)] %[fx:int(minima*100)]' info:)"
  check "text on the dialog (mean $mean%, darkest $darkest%, ${WIDTH}x$HEIGHT)" \
    "[ $mean -gt 60 ] && [ $darkest -lt 30 ] && [ $WIDTH -gt 200 ]"
fi

# Escape is "Ignore": the offer closes, the program goes on.
xdotool key Escape
for _ in $(seq 100); do
  [ "$(windows)" -lt 2 ] && break
  sleep 0.1
done
check "Ignore closes the offer" "[ $(windows) -eq 1 ]"
check "still running" "kill -0 $APP_PID"
check "no further request" "[ \"$(cat "$HOME_DIR/requests")\" = \"$path\" ]"

# Help > Check for Updates... so soon after that check only says that no
# update is needed, without asking the server again. The menu is found by
# its place: "Help" is the third title, the item the second row.
read -r wx wy < <(xwininfo -name Fenwix | awk '/Absolute upper-left X:/ {x=$4}
  /Absolute upper-left Y:/ {y=$4} END {print x, y}')
xdotool mousemove $((wx + 96)) $((wy + 8)) click 1
menu=""
for _ in $(seq 100); do
  menu=$(xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | while read -r id; do
    [ "$(xdotool getwindowname "$id")" = "Fenwix" ] || echo "$id"
  done | head -1)
  [ -n "$menu" ] && break
  sleep 0.1
done
check "the Help menu opens" "[ -n \"$menu\" ]"
if [ -n "$menu" ]; then
  eval "$(xdotool getwindowgeometry --shell "$menu")"
  xdotool mousemove $((X + 20)) $((Y + 39)) click 1
  for _ in $(seq 300); do
    [ "$(windows)" -ge 2 ] && break
    sleep 0.1
  done
  sleep 0.5
  import -window root "$out/update_menu_check.png"
  check "the menu's check answers in a message box" "[ $(windows) -ge 2 ]"
  check "no request for it" "[ \"$(cat "$HOME_DIR/requests")\" = \"$path\" ]"
  xdotool key Return
  for _ in $(seq 100); do
    [ "$(windows)" -lt 2 ] && break
    sleep 0.1
  done
  check "the message box closes" "[ $(windows) -eq 1 ]"
fi

quit_app() {
  "$here/close_window.py" Fenwix
  for _ in $(seq 300); do
    kill -0 "$APP_PID" 2>/dev/null || break
    sleep 0.1
  done
  local status=""
  if ! kill -0 "$APP_PID" 2>/dev/null; then wait "$APP_PID" && status=0 || status=$?; fi
  APP_PID=""
  check "quits cleanly (${status:-still running})" "[ \"$status\" = 0 ]"
}
quit_app

# The check and the version it saw are kept, so the next start, within the
# week, asks nothing.
stored() { "$here/read_prefs.py" "$HOME_DIR/$PREFS_FILE" "$1" || true; }
check "last version seen kept ($(stored SoftwareUpdateCheckLastVersion))" \
  "[ \"$(stored SoftwareUpdateCheckLastVersion)\" = 13 ]"
check "time of the check kept ($(stored LastUpdateCheck))" "[ \"$(stored LastUpdateCheck)\" != 0 ]"
start_app "$app" || { echo "window did not appear at the second start"; exit 1; }
sleep 4  # well past the start-up delay
check "no request at the second start" "[ \"$(cat "$HOME_DIR/requests")\" = \"$path\" ]"
check "nothing offered at the second start" "[ $(windows) -eq 1 ]"
quit_app
[ "$failed" = 0 ] && echo "1 passed, 0 failed" || { echo "0 passed, 1 failed"; exit 1; }
