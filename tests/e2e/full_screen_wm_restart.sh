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

xdotool key F11
poll 60 eval 'has_size $screen_w $screen_h && full_state' || true
check "F11 fills the screen ($(window_frame))" "has_size $screen_w $screen_h"

# Restarted (openbox --restart), replaced (openbox --replace), or ended with
# a new one started at once: for a moment no window manager runs, and the
# windowed frame comes back with the mark of full screen still on. The new
# one finds the mark and fills the screen again, and the game follows it
# there: it covers the screen, and its File menu offers to leave as before.
# The new one is there once the old one's check window has gone and a new
# one names itself, and it has framed the game's window.
poll 60 covered || true
menu_shot restart_menu_full
for how in restart replace end; do
  check_window=$(watch_window_manager)
  case $how in
    restart) openbox --restart ;;
    replace)
      old_wm=$WM_PID
      HOME="$WM_HOME" openbox --replace --sm-disable --config-file /etc/xdg/openbox/rc.xml >/dev/null 2>&1 &
      WM_PID=$!
      wait "$old_wm" 2>/dev/null || true
      ;;
    end)
      end_window_manager TERM
      start_window_manager || { echo "openbox did not start again"; exit 1; }
      ;;
  esac
  poll 60 eval 'wm_replaced "$check_window" && framed' ||
    { echo "openbox did not come back after --$how"; exit 1; }
  poll 60 eval 'has_size $screen_w $screen_h && full_state && covered' || true
  keep_screen "restart_$how"
  check "after openbox --$how the game fills the screen again ($(window_frame), $(full_state && echo marked || echo unmarked))" \
    "has_size $screen_w $screen_h && full_state && covered"
  give_focus
  menu_shot "restart_menu_$how"
  differs=$(differ restart_menu_full "restart_menu_$how")
  check "and its File menu offers to leave as before ($differs pixels differ)" "[ '$differs' = 0 ]"
done
menu_shot restart_menu_full

# Killed: it leaves the frame as it was. It is gone once its check window,
# which the game asks for, is.
end_window_manager KILL || true
# The keyboard went back to the pointer's window as its frame went: it is
# given to the game again, as a click would.
give_focus
menu_shot restart_menu_before
xdotool key F11
menu_shot restart_menu_after
keep_screen restart_no_wm
check "without a window manager F11 leaves the screen the game's ($(window_frame))" \
  "has_size $screen_w $screen_h"
differs=$(differ restart_menu_before restart_menu_after)
check "and the File menu reads as before F11 ($differs pixels differ)" "[ '$differs' = 0 ]"
check_greyed "where leaving full screen is greyed out" restart_menu_full restart_menu_before

# A new window manager takes the window as it finds it: in full screen.
# The old one's marks stay on the root and the window: it is there once its
# own check window names itself, and it has framed the game's window.
start_window_manager || { echo "openbox did not start again"; exit 1; }
poll 60 framed || true
poll 60 eval 'has_size $screen_w $screen_h && full_state' || true
check "the new window manager keeps full screen ($(window_frame))" \
  "has_size $screen_w $screen_h && full_state"
# It takes the window in, and the keyboard from it for a moment.
give_focus
xdotool key F11
# It answers by taking the mark off and keeping the screen's frame; the game
# then asks for its windowed bounds.
windowed_lag "$width" "$height"
keep_screen restart_windowed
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
end_window_manager TERM || true
poll 60 eval 'has_size $width $height && ! full_state' || true
check "the game is windowed once openbox has ended ($(window_frame), $(full_state && echo marked || echo unmarked))" \
  "has_size $width $height && ! full_state"
give_focus
menu_shot restart_menu_ended
check_greyed "and its File menu greys out full screen" restart_menu_windowed restart_menu_ended
start_window_manager || { echo "openbox did not start again"; exit 1; }
poll 60 framed || true
# A window manager that found the mark fills the screen as it takes the
# window in; a pass through the game's keys lets any answer of the game come.
give_focus
menu_shot restart_menu_managed || true
keep_screen restart_after_end
check "a window manager started later leaves it windowed ($(window_frame))" \
  "has_size $width $height && ! full_state"
differs=$(differ restart_menu_windowed restart_menu_managed)
check "and its File menu offers full screen again ($differs pixels differ)" "[ '$differs' = 0 ]"

quit_and_read_kept
check "the preferences keep full screen off ($full)" "[ '$full' = false ]"
check "and the windowed size ($kept)" keeps_windowed_size

[ "$failed" = 0 ] || exit 1
echo "all passed"
