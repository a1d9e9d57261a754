#!/usr/bin/env bash
# Full screen under a real window manager (openbox): F11 fills the screen;
# there the menu bar stays wherever the pointer goes, and the board keeps
# its place; F11 again gives the window its windowed frame back, 463 x 336
# of content, and that is the frame kept in the preferences at the quit.
# The screenshots are kept in the build folder.
source "$(dirname "$0")/lib.sh"
app=$1
out=$(run_folder "$2")

start_under_window_manager "$app"

until_size() { poll 60 has_size "$1" "$2"; }
# The whole screen, and a part of a shot: "WxH+X+Y". Shots are compared
# where they differ by more than 1 %: a board drawn again may round its
# gradient a level differently.
SHOT_PREFIX=fullscreen_
shot() { screen_shot "$1"; }
part() { crop "$1" "$3" "$2"; }

read -r x y width height <<<"$(window_frame)"
bar=$((height - 336))
check "the window starts 463 wide with a menu bar over 336 of content ($width x $height)" \
  "[ $width = 463 ] && [ $bar -gt 10 ] && [ $bar -lt 40 ]"
keep_screen windowed
part windowed "463x336+$x+$((y + bar))" windowed_content
part windowed "160x$bar+$x+$y" windowed_bar

read -r screen_w screen_h < <(screen_size)
xdotool key F11
until_size "$screen_w" "$screen_h" || true
read -r _ _ w h <<<"$(window_frame)"
check "F11 fills the screen ($w x $h)" "[ $w = $screen_w ] && [ $h = $screen_h ]"

# The pointer over the middle, then a key: any key on the start screen opens
# the new-game page, so once the page shows, the moves before it were seen.
shot full_before
xdotool mousemove $((screen_w / 2)) $((screen_h / 2))
xdotool key q
page_shown() {
  shot full_page
  [ "$(differ full_before full_page 1 1000)" -gt 1000 ]
}
poll 60 page_shown || true
# On a loaded machine the page, or the layout for the full screen, may still
# be drawing: the still picture is the one two shots in a row agree on.
poll 60 still full_page 1 || true
keep_shot full_page
# For two seconds the pointer keeps moving over the middle: the menu bar
# stays at the top, and nothing on the screen moves. This watches for a
# change that must not come, so it looks for a while instead of polling.
bar_gone=0
moved=0
for i in $(seq 10); do
  xdotool mousemove $((screen_w / 2 + 9 * i)) $((screen_h / 2 - 5 * i))
  sleep 0.2
  shot full_moving
  part full_moving "160x$bar+0+0" full_bar
  [ "$(differ windowed_bar full_bar 1 100)" -gt 100 ] && bar_gone=$((bar_gone + 1))
  [ "$(differ full_page full_moving 1 0)" -gt 0 ] && moved=$((moved + 1))
done
keep_shot full_moving
check "in full screen the menu bar stays while the pointer moves (gone in $bar_gone of 10 shots)" \
  "[ $bar_gone = 0 ]"
check "and the screen keeps still (changed in $moved of 10 shots)" "[ $moved = 0 ]"

xdotool key Escape
xdotool key F11
until_size 463 "$height" || true
read -r x y w h <<<"$(window_frame)"
check "F11 again gives the window back its 463 x 336 of content ($w x $((h - bar)))" \
  "[ $w = 463 ] && [ $h = $height ]"
# The board and the panels stand where they stood before.
same=1000000
looks_as_before() {
  shot back
  part back "463x336+$x+$((y + bar))" back_content
  same=$(differ windowed_content back_content 1)
  [ "$same" -lt 50 ]
}
poll 60 looks_as_before || true
keep_shot back
check "the window looks as it did before full screen ($same pixels differ)" "[ $same -lt 50 ]"

# In and out once more: the frame kept is still the windowed one.
xdotool key F11
until_size "$screen_w" "$screen_h" || true
xdotool key F11
until_size 463 "$height" || true
read -r _ _ w h <<<"$(window_frame)"
check "a second time out it is 463 x 336 again ($w x $((h - bar)))" \
  "[ $w = 463 ] && [ $h = $height ]"

quit_and_read_kept
check "the preferences keep the windowed size ($kept)" keeps_windowed_size

[ "$failed" = 0 ] || exit 1
echo "all passed"
