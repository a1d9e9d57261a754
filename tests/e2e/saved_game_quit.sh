#!/usr/bin/env bash
# A game kept in the preferences (written by the program's own storage code)
# comes back paused at the start; Ctrl+Q quits with status 0 and the file
# still holds the game; so does SIGTERM; without a display the program says
# so in one line and ends with status 1. Screenshots are kept in the build
# folder.
source "$(dirname "$0")/lib.sh"
app=$1
tool=$2
out=$(run_folder "$3")

# A shot of the window's content area alone (463 x 336 below the menu bar).
shot() { content_shot "$1"; }

# A kept game on the board, paused: the pause button offers to resume (its
# icon green, grey on a start screen) and the score board shows the game's
# figures, wider than a fresh game's zeros.
game_values() {
  resume=$(measure "$1" 24x24+113+6 100 sat_mean)
  figures=$(measure "$1" 40x16+405+186 1000 grey_mean)
}
kept_game_shown() {
  game_values "$1"
  [ "$resume" -gt 8 ] && [ "$figures" -gt 30 ]
}

expected="game level=3 score=1234 lines=25"

start_display || exit 1
in_home "$tool" game
start_app "$app" || { echo "window did not appear"; exit 1; }
until_shot saved_game_paused 'kept_game_shown saved_game_paused' || true
game_values saved_game_paused
check "the resume button of a paused game (saturation $resume%)" "[ $resume -gt 8 ]"
check "the kept game's score on the score board ($figures)" "[ $figures -gt 30 ]"
# The file is gone: only the program's own write at quitting brings it back.
in_home "$tool" remove

xdotool key ctrl+q
wait_app_exit
check "Ctrl+Q quits with status 0 (got $APP_STATUS)" "[ '$APP_STATUS' = 0 ]"
kept=$(in_home "$tool" show | head -1)
check "after Ctrl+Q the file holds the game ($kept)" "[ \"$kept\" = \"$expected\" ]"

start_app "$app" || { echo "window did not appear again"; exit 1; }
until_shot saved_game_again 'kept_game_shown saved_game_again' || true
check "the game comes back again" 'kept_game_shown saved_game_again'
in_home "$tool" remove
kill -TERM "$APP_PID"
wait_app_exit
check "SIGTERM quits with status 0 (got $APP_STATUS)" "[ '$APP_STATUS' = 0 ]"
kept=$(in_home "$tool" show | head -1)
check "after SIGTERM the file holds the game ($kept)" "[ \"$kept\" = \"$expected\" ]"

# Its final write fails: a folder stands in the file's place, which stops
# the write whoever runs the test, root too (a read-only folder does not
# stop root). Nobody may be there to answer a box: the run says so on
# standard error and ends.
APP_ERR="$out/failed_save.err"
start_app "$app" || { echo "window did not appear a third time"; exit 1; }
mv "$HOME_DIR/$PREFS_FILE" "$HOME_DIR/$PREFS_FILE.kept"
mkdir -p "$HOME_DIR/$PREFS_FILE/in it"
in_place() { find "$HOME_DIR/$(dirname "$PREFS_FILE")" -printf '%p %y %s\n' | sort; }
before=$(in_place)
kill -TERM "$APP_PID"
from=$EPOCHREALTIME
wait_app_exit 20
if [ "$APP_STATUS" != "still running" ]; then
  echo "SIGTERM ended the run in $(ms_since "$from") ms"
else
  keep_screen failed_save_held
fi
check "SIGTERM ends a run whose save fails within 20 s, status 0 (got $APP_STATUS)" \
  "[ '$APP_STATUS' = 0 ]"
check "it says that the save failed ($(tr '\n' ' ' <"$APP_ERR"))" \
  "grep -qx 'Error saving preferences.' '$APP_ERR'"
check "and leaves the folder and its neighbours as they were" "[ \"\$(in_place)\" = \"\$before\" ]"
rm -rf "${HOME_DIR:?}/$PREFS_FILE"
mv "$HOME_DIR/$PREFS_FILE.kept" "$HOME_DIR/$PREFS_FILE"
APP_ERR=""

status=0
message=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$app" 2>&1) || status=$?
check "no display: status 1 (got $status)" "[ $status = 1 ]"
check "no display: one line ($message)" \
  "[ \"$message\" = 'Fenwix needs a graphical desktop: no display found.' ]"

status=0
message=$(DISPLAY=:7999 QT_QPA_PLATFORM=xcb "$app" 2>&1) || status=$?
check "unreachable display: status 1 (got $status)" "[ $status = 1 ]"
check "unreachable display: that line alone ($message)" \
  "[ \"$message\" = 'Fenwix needs a graphical desktop: no display found.' ]"

exit $failed
