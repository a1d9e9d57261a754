#!/usr/bin/env bash
# The File menu's full-screen item follows the window manager ($3: openbox,
# fluxbox, metacity, icewm or xfwm4) as it goes and comes while the game
# shows windowed: greyed out in the first menu opened once it has gone
# (killed, or ended), and F11 then changes nothing, not even once a window
# manager comes again; offered again in the first menu opened once one runs,
# also after a replacement, and F11 then fills the screen. The screenshots
# are kept in the build folder.
source "$(dirname "$0")/lib.sh"
app=$1
out=$(run_folder "$2")
wm=$3
window_manager_command "$wm" || exit $?
wm_command=("${WM_COMMAND[@]}")
replace=("${WM_REPLACE[@]}")

start_display || exit 1
start_other_window_manager "${wm_command[@]}" || { echo "$wm did not start"; exit 1; }
start_app "$app" || { echo "window did not appear"; exit 1; }
read -r screen_w screen_h < <(screen_size)
read -r _ _ width height <<<"$(window_frame)"
windowed() { has_size "$width" "$height" && ! full_state; }
# Taken in by the window manager that runs now, and given the keyboard.
# The game's own window, not one a window manager titles after it. A window
# taken in shows again only once its frame does.
shown_in_frame() { framed && read_app_windows && [ "${#APP_WINDOWS[@]}" -gt 0 ]; }
taken_in() {
  if poll 60 shown_in_frame; then main=${APP_WINDOWS[0]}; fi
  give_focus
}

taken_in
menu_shot offered

for signal in KILL TERM; do
  end_window_manager "$signal" || { echo "$wm did not end"; exit 1; }
  give_focus
  menu_shot "gone_$signal"
  check_greyed "the first menu after $wm's SIG$signal greys full screen out" offered "gone_$signal"
  xdotool key F11
  keys_handled || true
  check "F11 with none leaves the window as it was ($(window_frame))" windowed

  start_other_window_manager "${wm_command[@]}" || { echo "$wm did not start again"; exit 1; }
  taken_in
  keys_handled || true
  check "a new $wm leaves the window windowed, F11 long done ($(window_frame))" windowed
  menu_shot "back_$signal"
  differs=$(differ offered "back_$signal")
  check "the first menu once one runs again offers full screen ($differs pixels differ)" \
    "[ '$differs' = 0 ]"
done

if [ ${#replace[@]} -gt 0 ]; then
  old_pid=$WM_PID
  check_window=$(watch_window_manager)
  start_other_window_manager "${wm_command[@]}" "${replace[@]}" || { echo "no new $wm"; exit 1; }
  poll 60 wm_replaced "$check_window" || { echo "$wm was not replaced"; exit 1; }
  wait "$old_pid" 2>/dev/null || true
  taken_in
  menu_shot replaced
  differs=$(differ offered replaced)
  check "the first menu after a replacement offers full screen ($differs pixels differ)" \
    "[ '$differs' = 0 ]"
fi

# Painted to the far corner (in from it: fluxbox's bar may show there while
# the window has not drawn yet).
filled() { has_size "$screen_w" "$screen_h" && full_state && screen_shot full && covered full 500 20; }
xdotool key F11
poll 60 filled || true
keep_shot full
check "and F11 fills the screen, painted ($(window_frame))" filled

[ "$failed" = 0 ] || exit 1
echo "all passed"
