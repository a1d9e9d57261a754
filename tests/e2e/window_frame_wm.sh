#!/usr/bin/env bash
# Under a real window manager (openbox), which draws its title bar outside
# the window, the window's whole frame, title bar included, lies on the
# screen: at a first start (which asks for the top left of the screen), at
# the start after a quit, and at a start at scale 2. The screenshots are
# kept in the build folder.
source "$(dirname "$0")/lib.sh"
app=$1
out=$(run_folder "$2")

start_display || exit 1
start_window_manager || { echo "openbox did not start"; exit 1; }
read -r screen_w screen_h < <(screen_size)

# The whole frame as the window manager draws it, "left top right bottom":
# the window less the decoration it reports (_NET_FRAME_EXTENTS gives left,
# right, top, bottom), empty until it reports one.
whole_frame() {
  local x y w h extents l r t b
  read -r x y w h <<<"$(window_frame)"
  extents=$(ask_screen numbers "$(game_window)" _NET_FRAME_EXTENTS)
  [ -n "$extents" ] || return 0
  read -r l r t b <<<"$extents"
  echo "$((x - l)) $((y - t)) $((x + w + r)) $((y + h + b)) $t"
}
on_screen() {
  local left top right bottom title
  read -r left top right bottom title <<<"$(whole_frame)"
  [ -n "$title" ] && [ "$title" -gt 0 ] && [ "$left" -ge 0 ] && [ "$top" -ge 0 ] &&
    [ "$right" -le "$screen_w" ] && [ "$bottom" -le "$screen_h" ]
}

# The title bar is drawn: its strip is not the white of the root.
title_drawn() {
  local left top right bottom title
  read -r left top right bottom title <<<"$(whole_frame)"
  [ "$(measure "$1" "$((right - left))x$title+$left+$top" 1000 grey_mean)" -lt 900 ]
}

look() {
  local name=$1
  poll 60 on_screen || true
  keep_screen "$name"
  check "$2: the whole frame lies on the screen ($(whole_frame))" on_screen
  check "$2: the title bar shows" "title_drawn $name"
}

start_app "$app" || { echo "window did not appear"; exit 1; }
look frame_first_start "a first start"
quit_and_read_kept
echo "bounds kept: $kept"

start_app "$app" || { echo "window did not appear again"; exit 1; }
look frame_second_start "the start after"
xdotool key ctrl+q
wait_app_exit

# A first start again, in a new home, at scale 2.
rm -rf "$HOME_DIR"
HOME_DIR=""
QT_SCALE_FACTOR=2 start_app "$app" || { echo "window did not appear at scale 2"; exit 1; }
look frame_scale_2 "a first start at scale 2"
xdotool key ctrl+q
wait_app_exit

[ "$failed" = 0 ] || exit 1
echo "all passed"
