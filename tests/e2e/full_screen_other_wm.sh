#!/usr/bin/env bash
# Full screen under another window manager ($3: fluxbox, metacity, icewm or
# xfwm4)
# that is killed while the game is in full screen and started again: the
# new one finds the mark of full screen and fills the screen with the game,
# not knowing its windowed frame. F11 then gives the window its windowed
# size back as soon as the window manager has answered, however it leaves
# the frame (fluxbox keeps it the screen's size, its title bar above the
# screen), and the next F11 fills the screen again. The screenshots are kept
# in the build folder.
source "$(dirname "$0")/lib.sh"
app=$1
out=$(run_folder "$2")
wm=$3
window_manager_command "$wm" || exit $?
# Started with --replace where it has one: harmless with none to replace.
wm_command=("${WM_COMMAND[@]}" "${WM_REPLACE[@]}")

start_display || exit 1
start_other_window_manager "${wm_command[@]}" || { echo "$wm did not start"; exit 1; }
start_app "$app" || { echo "window did not appear"; exit 1; }
read -r screen_w screen_h < <(screen_size)
read -r _ _ width height <<<"$(window_frame)"

full() { has_size "$screen_w" "$screen_h" && full_state; }
windowed() { has_size "$width" "$height" && ! full_state; }
# The screen as $out/$1.png once two shots of the game's window in it
# agree: the frame comes before the game has drawn into it. (Only the
# window: a window manager's own clock and meters change all the time.)
game_in_screen() { screen_shot "$1_screen" && read_frame && crop "$1_screen" "$1" "$FRAME_REGION"; }
settled_shot() {
  poll 10 still game 0 game_in_screen || true
  keep_shot game_screen "$1"
}

give_focus
xdotool key F11
poll 60 full || true
check "F11 fills the screen under $wm ($(window_frame))" full

end_window_manager KILL || true
start_other_window_manager "${wm_command[@]}" || { echo "$wm did not start again"; exit 1; }
poll 60 full || true
check "a new $wm keeps the game in full screen ($(window_frame))" full
give_focus

for round in 1 2; do
  xdotool key F11
  windowed_lag "$width" "$height"
  settled_shot "${wm}_windowed_$round"
  check "F11 $round gives the window its windowed size back ($(window_frame), $width x $height before)" \
    windowed
  check "$lag ms after $wm's answer" "[ $lag -lt 2000 ]"
  # Some window managers move the keyboard elsewhere as the window leaves:
  # a player would click the window.
  give_focus
  xdotool key F11
  poll 60 full || true
  settled_shot "${wm}_full_$round"
  check "and the next F11 fills the screen again ($(window_frame))" full
  give_focus
done

quit_and_read_kept
check "the preferences keep full screen on ($full)" "[ '$full' = true ]"
check "and the windowed size ($kept)" keeps_windowed_size

[ "$failed" = 0 ] || exit 1
echo "all passed"
