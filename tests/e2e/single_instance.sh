#!/usr/bin/env bash
# Two starts in one home: the second brings the running window forward, out
# of the dock too, and ends at once with status 0, leaving every file of the
# program as it was; a run killed outright leaves nothing that keeps the next
# start out; a start made while the game quits waits until that run has
# ended, then plays. Under a window manager (openbox), which docks windows
# and hands out the focus. Screenshots are kept in the build folder.
source "$(dirname "$0")/lib.sh"
app=$1
out=$(run_folder "$2")
# A start still waiting when the test ends goes with it.
trap 'status=$?; [ -n "${waiting:-}" ] && end_process "$waiting"; stop_all $status' EXIT

# Every file below the home: name, size, time of change and content.
files() {
  (cd "$HOME_DIR" && find . -printf '%p %y %s %T@\n' | sort &&
    find . -type f -exec md5sum {} + | sort -k2)
}

active() { [ "$(ask_screen numbers root _NET_ACTIVE_WINDOW)" = "$window" ]; }
in_front() {
  local stack
  stack=$(ask_screen numbers root _NET_CLIENT_LIST_STACKING)
  [ "${stack##* }" = "$window" ]
}
# The dark toolbar is drawn again below the menu bar.
painted() {
  local x y
  read -r x y _ <<<"$(window_frame "$window")"
  screen_shot toolbar "200x8+$((x + 130))+$((y + 34))" &&
    [ "$(measure toolbar "" 100 grey_mean)" -lt 40 ]
}
shown() { [ "$(map_state "$window")" = 2 ]; }
docked() { [ "$(map_state "$window")" = 0 ]; }
windows() { xdotool search --name '^Fenwix$' | wc -l; }

start_display || exit 1
start_window_manager || { echo "openbox did not start"; exit 1; }

start_app "$app" || { echo "window did not appear"; exit 1; }
window=$main
check "the first start's window has the focus" "poll 60 active"
check "the first start's window shows the game" "poll 60 painted"
before_windows=$(windows)

xdotool windowminimize "$window"
check "the window went to the dock" "poll 60 docked"
before=$(files)

status=0
in_home env QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
  LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan.supp" timeout 60 "$app" || status=$?
check "a second start ends with status 0 (got $status)" "[ $status = 0 ]"
check "the running window came out of the dock" "poll 60 shown"
check "the running window has the focus" "poll 60 active"
check "the running window is in front" "poll 60 in_front"
check "the running window shows the game again" "poll 60 painted"
check "the second start made no window of its own" "[ $(windows) = $before_windows ]"
check "the second start touched no file" "[ \"\$(files)\" = \"\$before\" ]"
keep_screen single_instance_forward
check "the first run still plays" "kill -0 $APP_PID"

# A run that is killed cannot leave the lock taken.
kill -KILL "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
APP_PID=""
start_app "$app" || { echo "no window after a killed run"; failed=1; }
check "after a killed run the next start plays" "[ -n \"\$APP_PID\" ] && kill -0 $APP_PID"
keep_screen single_instance_after_kill

# A start made while the running game quits waits until that run has ended,
# then plays. The quitting run is held at its final write: a folder in the
# preferences file's place makes the write fail (whoever runs the test), and
# the run waits for the player to read its message; it is stopped there
# too, so the call waits unanswered, then continued, so that its message's
# loop takes the call while quitting.
socket_file="$HOME_DIR/$PREFS_FILE.socket"
# Calls the listening run has not taken yet.
queued() { ss -xlH src "$socket_file" | awk '{print $3}'; }
game=$main
message_shown() {
  local shown
  shown=" $(app_windows) "
  [ "$shown" != "  " ] && [[ $shown != *" $game "* ]]
}
mv "$HOME_DIR/$PREFS_FILE" "$HOME_DIR/$PREFS_FILE.kept"
mkdir "$HOME_DIR/$PREFS_FILE"
xdotool key ctrl+q
check "the quitting run shows that it could not save" "poll 60 message_shown"
message=$(xdotool search --onlyvisible --pid "$APP_PID" | grep -vx "$game" | head -1 || true)
title=$(xdotool getwindowname "$message" || true)
check "the message is titled Fenwix (got $title)" "[ \"\$title\" = Fenwix ]"
keep_screen single_instance_quitting
kill -STOP "$APP_PID"
quitting=$APP_PID
in_home env QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
  LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan.supp" "$app" &
waiting=$!
check "the start's call waits while the quitting run is held" \
  "poll 60 eval '[ \"\$(queued)\" = 1 ]' && kill -0 $waiting"
kill -CONT "$quitting"
check "the quitting run took the call" "poll 60 eval '[ \"\$(queued)\" = 0 ]'"
check "the start still waits" "kill -0 $waiting"
check "and has no window yet" "[ -z \"\$(xdotool search --onlyvisible --pid $waiting)\" ]"
rmdir "$HOME_DIR/$PREFS_FILE"
mv "$HOME_DIR/$PREFS_FILE.kept" "$HOME_DIR/$PREFS_FILE"
check "the message has the focus" "poll 60 eval '[ \"\$(xdotool getactivewindow)\" = \"\$message\" ]'"
xdotool key Return
wait_app_exit
check "the quitting run ends with status 0 (got $APP_STATUS)" "[ '$APP_STATUS' = 0 ]"
APP_PID=$waiting
waiting=""
check "then the waiting start plays" "poll 90 window_shown"
keep_screen single_instance_after_quit
xdotool key ctrl+q
wait_app_exit
check "it quits with status 0 (got $APP_STATUS)" "[ '$APP_STATUS' = 0 ]"

exit $failed
