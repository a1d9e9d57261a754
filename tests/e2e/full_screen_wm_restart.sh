#!/usr/bin/env bash
# The window manager (openbox) restarted, replaced, or ended with a new one
# started at once, while the game is in full screen: the new one fills the
# screen again, and the game follows it. Then openbox killed in full screen,
# and started again. Without it F11 changes nothing: the frame stays the
# screen's and the File menu shows leaving greyed out. The new one fills the
# screen again, not knowing the windowed frame: F11 then gives the window
# its windowed size back all the same, as soon as the window manager has
# answered, and the next F11 fills the screen again. Then openbox ends
# cleanly in full screen: it gives the windowed frame back, and the game is
# windowed, its File menu shows full screen greyed out, the window loses the
# mark of full screen, and a window manager started later leaves it windowed
# and enables the item again. A quit keeps full screen off and the windowed
# bounds, never the screen's.
# The screenshots are kept in the build folder.
source "$(dirname "$0")/lib.sh"
app=$1
out=$(run_folder "$2")

start_under_window_manager "$app"
read -r screen_w screen_h < <(screen_size)
read -r _ _ width height <<<"$(window_frame)"
main=$(xwininfo -name Fenwix | awk '/Window id:/ {print $4}')
main=$((main))

has_size() {
  local w h
  read -r _ _ w h <<<"$(window_frame)"
  [ "$w $h" = "$1 $2" ]
}
full_state() { xprop -name Fenwix _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN; }

xdotool key F11
poll 60 eval 'has_size $screen_w $screen_h && full_state' || true
check "F11 fills the screen ($(window_frame))" "has_size $screen_w $screen_h"

# Restarted (openbox --restart), replaced (openbox --replace), or ended with
# a new one started at once: for a moment no window manager runs, and the
# windowed frame comes back with the mark of full screen still on. The new
# one finds the mark and fills the screen again, and the game follows it
# there: it covers the screen, and its File menu offers to leave as before.
focused() { [ "$(($(xdotool getwindowfocus 2>/dev/null | tail -1)))" = "$main" ]; }
give_focus() { poll 60 eval 'xdotool windowfocus "$main" 2>/dev/null; focused' || true; }
covered() {
  import -window root "$out/restart_now.png"
  [ "$(convert "$out/restart_now.png" -crop "40x40+$((screen_w - 40))+$((screen_h - 40))" \
    +repage -colorspace gray -format '%[fx:mean < 0.5]' info:)" = 1 ]
}
root=$(xwininfo -root | awk '/Window id:/ {print $4}')
managed_by() {
  [ "$(xprop -root _NET_SUPPORTING_WM_CHECK | awk '{print $NF}')" != "$1" ] &&
    xwininfo -id "$(xprop -root _NET_SUPPORTING_WM_CHECK | awk '{print $NF}')" >/dev/null 2>&1 &&
    ! xwininfo -children -id "$main" | grep -q "Parent window id: $root"
}
poll 60 covered || true
menu_shot restart_menu_full
for how in restart replace end; do
  check_window=$(xprop -root _NET_SUPPORTING_WM_CHECK | awk '{print $NF}')
  case $how in
    restart) openbox --restart ;;
    replace)
      old_wm=$WM_PID
      openbox --replace --sm-disable --config-file /etc/xdg/openbox/rc.xml >/dev/null 2>&1 &
      WM_PID=$!
      wait "$old_wm" 2>/dev/null || true
      ;;
    end)
      kill -TERM "$WM_PID"
      wait "$WM_PID" 2>/dev/null || true
      start_window_manager || { echo "openbox did not start again"; exit 1; }
      ;;
  esac
  poll 60 managed_by "$check_window" || true
  poll 60 eval 'has_size $screen_w $screen_h && full_state && covered' || true
  import -window root "$out/restart_$how.png"
  check "after openbox --$how the game fills the screen again ($(window_frame), $(full_state && echo marked || echo unmarked))" \
    "has_size $screen_w $screen_h && full_state && covered"
  give_focus
  menu_shot "restart_menu_$how"
  differs=$(compare -metric AE "$out/restart_menu_full.png" "$out/restart_menu_$how.png" null: 2>&1 || true)
  check "and its File menu offers to leave as before ($differs pixels differ)" "[ '$differs' = 0 ]"
done
menu_shot restart_menu_full

# Killed: it leaves the frame as it was. It is gone once its check window,
# which the game asks for, is.
check_window=$(xprop -root _NET_SUPPORTING_WM_CHECK | awk '{print $NF}')
kill -KILL "$WM_PID"
wait "$WM_PID" 2>/dev/null || true
WM_PID=""
poll 60 eval '! xwininfo -id "$check_window" >/dev/null 2>&1' || true
# The keyboard went back to the pointer's window as its frame went: it is
# given to the game again, as a click would.
poll 60 eval 'xdotool windowfocus "$main" 2>/dev/null; focused' || true
menu_shot restart_menu_before
xdotool key F11
menu_shot restart_menu_after
import -window root "$out/restart_no_wm.png"
check "without a window manager F11 leaves the screen the game's ($(window_frame))" \
  "has_size $screen_w $screen_h"
differs=$(compare -metric AE "$out/restart_menu_before.png" "$out/restart_menu_after.png" null: 2>&1 || true)
check "and the File menu reads as before F11 ($differs pixels differ)" "[ '$differs' = 0 ]"
greyed=no
greyed_in restart_menu_full restart_menu_before && greyed=yes
check "where leaving full screen is greyed out ($GREYED)" "[ $greyed = yes ]"

# A new window manager takes the window as it finds it: in full screen.
# The old one's marks stay on the root and the window, so it is there once
# its check window is, and it has framed the game's window.
start_window_manager || { echo "openbox did not start again"; exit 1; }
managed() {
  xwininfo -id "$(xprop -root _NET_SUPPORTING_WM_CHECK | awk '{print $NF}')" >/dev/null 2>&1 &&
    ! xwininfo -children -id "$main" | grep -q "Parent window id: $root"
}
poll 60 managed || true
poll 60 eval 'has_size $screen_w $screen_h && full_state' || true
check "the new window manager keeps full screen ($(window_frame))" \
  "has_size $screen_w $screen_h && full_state"
# It takes the window in, and the keyboard from it for a moment.
poll 60 eval 'xdotool windowfocus "$main" 2>/dev/null; focused' || true
xdotool key F11
# It answers by taking the mark off and keeping the screen's frame; the game
# then asks for its windowed bounds. A game that waits for its five-second
# bound on the change instead shows it here, however busy the machine: the
# time from the answer to the windowed frame is the game's alone.
poll 60 eval '! full_state' || true
answered=$(date +%s%N)
poll 60 eval 'has_size $width $height' || true
lag=$((($(date +%s%N) - answered) / 1000000))
import -window root "$out/restart_windowed.png"
check "F11 gives the window its windowed size back ($(window_frame), $width x $height before)" \
  "has_size $width $height && ! full_state"
check "$lag ms after the window manager's answer, not after the change's bound" "[ $lag -lt 3000 ]"
xdotool key F11
poll 60 eval 'has_size $screen_w $screen_h && full_state' || true
check "the next F11 fills the screen again ($(window_frame))" "has_size $screen_w $screen_h && full_state"
xdotool key F11
poll 60 eval 'has_size $width $height && ! full_state' || true
check "and one more leaves it ($(window_frame))" "has_size $width $height && ! full_state"
menu_shot restart_menu_windowed

# Ended cleanly in full screen: openbox gives the windowed frame back and
# leaves its mark.
xdotool key F11
poll 60 eval 'has_size $screen_w $screen_h && full_state' || true
check "F11 fills the screen before openbox ends ($(window_frame))" \
  "has_size $screen_w $screen_h && full_state"
check_window=$(xprop -root _NET_SUPPORTING_WM_CHECK | awk '{print $NF}')
kill -TERM "$WM_PID"
wait "$WM_PID" 2>/dev/null || true
WM_PID=""
poll 60 eval '! xwininfo -id "$check_window" >/dev/null 2>&1' || true
poll 60 eval 'has_size $width $height && ! full_state' || true
check "the game is windowed once openbox has ended ($(window_frame), $(full_state && echo marked || echo unmarked))" \
  "has_size $width $height && ! full_state"
poll 60 eval 'xdotool windowfocus "$main" 2>/dev/null; focused' || true
menu_shot restart_menu_ended
greyed=no
greyed_in restart_menu_windowed restart_menu_ended && greyed=yes
check "and its File menu greys out full screen ($GREYED)" "[ $greyed = yes ]"
start_window_manager || { echo "openbox did not start again"; exit 1; }
poll 60 managed || true
# A window manager that found the mark fills the screen as it takes the
# window in; a pass through the game's keys lets any answer of the game come.
poll 60 eval 'xdotool windowfocus "$main" 2>/dev/null; focused' || true
menu_shot restart_menu_managed || true
import -window root "$out/restart_after_end.png"
check "a window manager started later leaves it windowed ($(window_frame))" \
  "has_size $width $height && ! full_state"
differs=$(compare -metric AE "$out/restart_menu_windowed.png" "$out/restart_menu_managed.png" null: 2>&1 || true)
check "and its File menu offers full screen again ($differs pixels differ)" "[ '$differs' = 0 ]"

quit_and_read_kept
check "the preferences keep full screen off ($full)" "[ '$full' = false ]"
check "and the windowed size ($kept)" "[ \"\$(awk '{print \$4, \$5}' <<<\"\$kept\")\" = '463 336' ]"

[ "$failed" = 0 ] || exit 1
echo "all passed"
