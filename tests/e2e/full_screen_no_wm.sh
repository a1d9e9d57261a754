#!/usr/bin/env bash
# Without a window manager nothing fills the screen: F11 leaves the window
# as it is, the File menu shows entering full screen greyed out, and a
# window manager started later enables it. A quit keeps full screen off for
# the next start. The screenshots are kept in the build folder.
source "$(dirname "$0")/lib.sh"
app=$1
out=$(run_folder "$2")

start_display || exit 1
start_app "$app" || { echo "window did not appear"; exit 1; }

frame=$(window_frame)
menu_shot no_wm_menu_before
xdotool key F11
# Keys are handled in order: once the menu opened after F11 shows, F11 has
# been handled.
menu_shot no_wm_menu_after
keep_screen no_wm_after_f11
check "F11 leaves the window as it is ($(window_frame))" "[ \"\$(window_frame)\" = '$frame' ]"
differs=$(differ no_wm_menu_before no_wm_menu_after)
check "the File menu still reads as before F11 ($differs pixels differ)" "[ '$differs' = 0 ]"

# A window manager that does full screen takes the window in; once the
# game has the keyboard again, its File menu offers full screen.
start_window_manager || { echo "openbox did not start"; exit 1; }
give_focus
menu_shot wm_menu
check_greyed "the File menu greys out full screen without a window manager, not with one" \
  wm_menu no_wm_menu_before

quit_and_read_kept
check "the preferences keep full screen off ($full)" "[ '$full' = false ]"

[ "$failed" = 0 ] || exit 1
echo "all passed"
