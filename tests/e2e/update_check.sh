#!/usr/bin/env bash
# At its first start, with the update address pointing at a local stand-in
# for the maker's server, the real program asks that server for the update
# file once, a moment after its window opens, and offers the newer version
# the file announces. "Ignore" (Escape) closes the offer and the program
# goes on, its window with the keyboard back without a click; the Help
# menu's check so soon after only says that no update is needed, and the
# window has the keyboard back after that too. Help > Website... with no
# browser to open it says so. The check is kept at quitting, so the next
# start asks nothing. The screenshots are kept in the
# build folder.
here=$(dirname "$0")
source "$here/lib.sh"
app=$1
out=$(run_folder "$2")

# The program checks only while the machine is on a network.
if ! "$here/on_network.py"; then
  echo "no network interface besides loopback: skipped"
  exit 77
fi

SERVER_PID=""
cleanup() {
  local status=$?
  [ -n "$SERVER_PID" ] && end_process "$SERVER_PID"
  stop_all "$status"
}
trap cleanup EXIT

HOME_DIR=$(mktemp -d)
path=/fenwix/fenwix_update.txt
"$here/update_server.py" "$HOME_DIR/port" "$HOME_DIR/requests" "$path" &
SERVER_PID=$!
poll 60 test -s "$HOME_DIR/port" || { echo "the update server did not start"; exit 1; }
port=$(cat "$HOME_DIR/port")
: >"$HOME_DIR/requests"

# A preferences file that only moves the update address: no earlier check,
# everything else at its default.
"$here/write_prefs.py" "$HOME_DIR/$PREFS_FILE" "SoftwareUpdateCheckURL=http://127.0.0.1:$port$path"

# The desktop's opener of web pages as on a machine with no browser: it
# notes the address it was given and fails as xdg-open then does.
mkdir -p "$HOME_DIR/bin"
printf '#!/bin/sh\necho "$1" >>"%s/opened"\nexit 3\n' "$HOME_DIR" >"$HOME_DIR/bin/xdg-open"
chmod +x "$HOME_DIR/bin/xdg-open"
export PATH="$HOME_DIR/bin:$PATH"

start_display || exit 1
start_app "$app" || { echo "window did not appear"; exit 1; }

# The program's shown windows: the offer and the menu's answer are windows
# of their own beside the game window.
windows() { shown_windows; }
# The first shown window of the program that is not the game window, the
# one plain window (a dialog, titled alike, is a dialog first).
other_window() {
  local id
  for id in $(app_windows); do
    [ "$(ask_screen types "$id")" = _NET_WM_WINDOW_TYPE_NORMAL ] || { echo "$id"; return 0; }
  done
}
# Dark text on a light face in the window $1 of the shot $2; sets mean,
# darkest and the window's geometry (X, Y, WIDTH, HEIGHT).
text_values() {
  mean=0 darkest=100 WIDTH=0
  read -r X Y WIDTH HEIGHT <<<"$(window_frame "$1")"
  [ -n "$HEIGHT" ] || { WIDTH=0; return 0; }
  mean=$(measure "$2" "${WIDTH}x${HEIGHT}+$X+$Y" 100 grey_mean)
  darkest=$(measure "$2" "${WIDTH}x${HEIGHT}+$X+$Y" 100 grey_min)
}
text_shown() {
  local id
  id=$(other_window)
  [ -n "$id" ] || return 1
  text_values "$id" "$1"
  [ "$mean" -gt 60 ] && [ "$darkest" -lt 30 ] && [ "$WIDTH" -gt 200 ]
}
shot() { screen_shot "$1"; }

# The offer: a dialog of its own, painted with its text.
until_shot update_offer 'text_shown update_offer' || true
# The request was started in this second or before.
asked_at=$(date +%s)
requests=$(cat "$HOME_DIR/requests")
check "one request for the update file ($(echo $requests))" "[ \"$requests\" = \"$path\" ]"
check "the offer is shown" "[ $(windows) -ge 2 ]"
dialog=$(other_window)
[ -n "$dialog" ] && text_values "$dialog" update_offer
check "text on the dialog (mean $mean%, darkest $darkest%, ${WIDTH}x$HEIGHT)" \
  "[ $mean -gt 60 ] && [ $darkest -lt 30 ] && [ $WIDTH -gt 200 ]"

# Escape is "Ignore": the offer closes, the program goes on.
xdotool key Escape
poll 60 eval '[ "$(windows)" -lt 2 ]' || true
check "Ignore closes the offer" "[ $(windows) -eq 1 ]"
check "still running" "kill -0 $APP_PID"
check "no further request" "[ \"$(cat "$HOME_DIR/requests")\" = \"$path\" ]"

# With no window manager, nobody gives the keyboard back as a dialog goes:
# the game's window takes it itself, so its menus' keys answer at once, with
# no click first. The pointer lies over the window, where keys would reach
# it anyway; Alt with a letter answers only in the active window. Escape
# closes the about page of the first start (its dark panel lies over the
# middle of the board), and Alt+F opens the File menu.
read -r cx cy <<<"$(content_origin)"
xdotool mousemove $((cx + 175)) $((cy + 300))
panel_in() { [ "$(grey "$1" $((cx + 175)) $((cy + 240)))" -lt 90 ]; }
xdotool key Escape
until_shot offer_closed_about '! panel_in offer_closed_about' || true
check "after the offer, Escape closes the about page" '! panel_in offer_closed_about'
# The open menu is the program's one shown window besides the game's (lib.sh's
# popup).
main=$(($(xwininfo -name Fenwix | awk '/Window id:/ {print $4}')))
file_menu_answers() {
  xdotool key alt+f
  until_shot "$1" '[ -n "$(popup)" ]' || true
  check "$2, Alt+F opens the File menu" '[ -n "$(popup)" ]'
  xdotool key Escape
  poll 60 eval '[ -z "$(popup)" ]' || true
  check "and Escape closes it" '[ -z "$(popup)" ]'
}
file_menu_answers offer_closed_file_menu "after the offer"

# Help > Check for Updates... so soon after that check only says that no
# update is needed, without asking the server again. The menu is found by
# its place: "Help" is the third title, the item the second row.
read -r wx wy _ <<<"$(window_frame)"
xdotool mousemove $((wx + 96)) $((wy + 8)) click 1
menu=""
poll 60 eval 'menu=$(other_window); [ -n "$menu" ]' || true
check "the Help menu opens" "[ -n \"$menu\" ]"
if [ -n "$menu" ]; then
  eval "$(xdotool getwindowgeometry --shell "$menu")"
  # The program counts whole seconds, and a menu check in the very second of
  # the last request asks again: "so soon" is a second later at least.
  poll 60 eval '[ "$(date +%s)" -gt "$asked_at" ]' || true
  xdotool mousemove $((X + 20)) $((Y + 39)) click 1
  # The menu gives way to the message box, painted with its text.
  until_shot update_menu_check '[ "$(other_window)" != "$menu" ] && text_shown update_menu_check' ||
    true
  check "the menu's check answers in a message box" \
    "[ $(windows) -ge 2 ] && [ \"$(other_window)\" != \"$menu\" ]"
  check "no request for it" "[ \"$(cat "$HOME_DIR/requests")\" = \"$path\" ]"
  xdotool key Return
  poll 60 eval '[ "$(windows)" -lt 2 ]' || true
  check "the message box closes" "[ $(windows) -eq 1 ]"
  file_menu_answers message_closed_file_menu "after the message box"
fi

# Help > Website... by its letters: the opener finds no browser, and a
# message says so, with the address to open by hand.
xdotool key alt+h
poll 60 eval '[ -n "$(popup)" ]' || true
check "Alt+H opens the Help menu" '[ -n "$(popup)" ]'
xdotool key w
until_shot website_not_opened 'text_shown website_not_opened' || true
opened() { cat "$HOME_DIR/opened" 2>/dev/null || true; }
check "W asks the opener for the homepage ($(opened))" \
  '[ "$(opened)" = https://www.fenwix.org/fenwix.html ]'
check "a message tells that the page could not be opened" 'text_shown website_not_opened'
xdotool key Return
poll 60 eval '[ "$(windows)" -lt 2 ]' || true
check "the message closes" "[ $(windows) -eq 1 ]"

quit_app() {
  "$here/close_window.py" Fenwix
  wait_app_exit
  check "quits cleanly ($APP_STATUS)" "[ '$APP_STATUS' = 0 ]"
}
quit_app

# The check and the version it saw are kept, so the next start, within the
# week, asks nothing.
stored() { "$here/read_prefs.py" "$HOME_DIR/$PREFS_FILE" "$1" || true; }
check "last version seen kept ($(stored SoftwareUpdateCheckLastVersion))" \
  "[ \"$(stored SoftwareUpdateCheckLastVersion)\" = 13 ]"
check "time of the check kept ($(stored LastUpdateCheck))" "[ \"$(stored LastUpdateCheck)\" != 0 ]"
start_app "$app" || { echo "window did not appear at the second start"; exit 1; }

# Past the start-up delay by the program's own clock: its timers fire in
# the order they are due, so once a game started after the window opened
# has let its piece fall five rows (0.4 s each), the start-up check, due
# 1.5 s after the start, has had its turn. The game comes from the toolbar's
# New Game... button and the setup page's Start Game button.
read -r wx wy <<<"$(content_origin)"
# A block eight rows down or lower: a piece starts within the top four
# rows, so it has fallen five rows at least. The lowest block, not the
# highest: on a busy machine the first piece may have landed before a shot
# and the next one stand at the top.
fallen() {
  local lowest
  lowest=$(blocks_in "$(board_cells "$1")" 0 19 | tail -1 | cut -d, -f1)
  [ -n "$lowest" ] && [ "$lowest" -ge 8 ]
}
shot() { content_shot "$1"; }
xdotool mousemove $((wx + 55)) $((wy + 17)) click 1
until_shot update_second_setup 'overlay_shown update_second_setup' || true
xdotool mousemove $((wx + 334)) $((wy + 273)) click 1
until_shot update_second_game 'fallen update_second_game' || true
check "a game runs at the second start, its piece five rows down" 'fallen update_second_game'
check "no request at the second start" "[ \"$(cat "$HOME_DIR/requests")\" = \"$path\" ]"
check "nothing offered at the second start" "[ $(windows) -eq 1 ]"
quit_app
[ "$failed" = 0 ] && echo "1 passed, 0 failed" || { echo "0 passed, 1 failed"; exit 1; }
