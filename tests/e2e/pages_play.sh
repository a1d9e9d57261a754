#!/usr/bin/env bash
# A player's first run of the real program: the first start shows the about
# page and Escape closes it; the toolbar's New Game... button and the setup
# page's Start Game button start a game; the play keys move, turn and drop
# the piece; Ctrl+P shows the paused screen; Ctrl+Q quits with status 0.
# The screenshots are kept in the build folder.
set -euo pipefail
app=$1
out=$2
mkdir -p "$out"
source "$(dirname "$0")/lib.sh"
trap stop_all EXIT

failed=0
check() {
  if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; failed=1; fi
}

start_display || exit 1
# No PREFS_TOOL: this is the program's very first start.
unset PREFS_TOOL
start_app "$app" || { echo "window did not appear"; exit 1; }

info=$(xwininfo -name Fenwix)
wx=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
wy=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
height=$(awk '/Height:/ {print $2}' <<<"$info")
# The content area (463 x 336) lies below the menu bar.
wy=$((wy + height - 336))

# A shot of the content area alone, named pages_$1.
shot() {
  import -window root "$out/pages_root.png"
  convert "$out/pages_root.png" -crop "463x336+$wx+$wy" +repage "$out/pages_$1.png"
  rm -f "$out/pages_root.png"
}
grey() {
  convert "$out/pages_$1.png" -crop "1x1+$2+$3" -colorspace gray -format '%[fx:int(255*u)]' info:
}
# Per mille of a region's pixels in a block's strong colour (the board's
# own backdrop, the screens and the overlay are grey).
coloured() {
  convert "$out/pages_$1.png" -crop "$2" +repage -colorspace HSL -channel G -separate +channel \
    -threshold 35% -format '%[fx:int(1000*mean)]' info:
}
# How many pixels of a region differ between two shots.
differ() {
  convert "$out/pages_$1.png" -crop "$3" +repage "$out/a.png"
  convert "$out/pages_$2.png" -crop "$3" +repage "$out/b.png"
  compare -metric AE "$out/a.png" "$out/b.png" null: 2>&1 || true
  rm -f "$out/a.png" "$out/b.png"
}
# A left click at a point of the content area.
click() {
  xdotool mousemove $((wx + $1)) $((wy + $2)) click 1
}
# Takes shot $1 until the command $2 holds, for up to 10 s.
until_shot() {
  for _ in $(seq 40); do
    sleep 0.25
    shot "$1"
    eval "$2" && return 0
  done
  return 0
}

# The overlay's dark panel lies over the middle of the board, whose start
# screen is light grey.
overlay_shown() { [ "$(grey "$1" 175 240)" -lt 90 ]; }

# First start: the start-up step shows the about page.
until_shot about 'overlay_shown about'
check "the first start shows a page over the board ($(grey about 175 240))" 'overlay_shown about'
# The about page's header: white text centred near the top of the panel.
header=$(convert "$out/pages_about.png" -crop 200x40+75+90 -colorspace gray \
  -format '%[fx:int(255*maxima)]' info:)
check "the about page's header text ($header)" "[ $header -gt 220 ]"

xdotool key Escape
until_shot closed '! overlay_shown closed'
check "Escape closes it ($(grey closed 175 240))" '! overlay_shown closed'

# The toolbar's New Game... button opens the setup page; Start Game starts.
click 55 17
until_shot setup 'overlay_shown setup'
check "New Game... opens the setup page" 'overlay_shown setup'
# Cells are 15 pixels; the board's picture starts at (25, 35). The first
# piece starts in the middle columns of the top rows and falls a row in
# 0.4 s. Right after the start, ten presses of the move-left key take it to
# the left wall, where it is alone; the up arrow turns it there; "d" drops
# it to the floor. The shots are taken at once, the checks afterwards.
left_side=75x240+25+35     # columns 0-4, rows 0-15
floor_left=75x45+25+291    # columns 0-4, rows 17-19
click 334 273
sleep 0.5
for _ in $(seq 10); do xdotool key Left; done
sleep 0.2
shot moved
xdotool key Up
sleep 0.2
shot turned
xdotool key d
until_shot dropped "[ \$(coloured dropped $floor_left) -gt 20 ]"

# The start screen's light grey gives way to the board's near-white.
board=$(grey moved 175 250)
check "Start Game starts a game (board $board)" "[ $board -gt 200 ]"
check "and closes the page" '! overlay_shown moved'
moved=$(coloured moved $left_side)
check "Left moves the piece to the left wall ($moved)" "[ $moved -gt 3 ]"
turned=$(differ moved turned $left_side)
check "Up turns it (changed $turned pixels where it was)" "[ $turned -gt 30 ]"
floor=$(coloured dropped $floor_left)
check "d drops it to the floor ($floor)" "[ $floor -gt 20 ]"
before=$(coloured turned $left_side)
gone=$(coloured dropped $left_side)
check "and it is gone from where it was ($before to $gone)" "[ $before -gt 3 ] && [ $gone -lt 2 ]"

# Ctrl+P pauses: the light paused screen covers the board and the pause
# button turns green.
sleep 1
xdotool key ctrl+p
paused_screen() {
  local g
  g=$(grey paused 175 100)
  [ "$g" -gt 140 ] && [ "$g" -lt 200 ] && [ "$(coloured paused 301x301+25+35)" -lt 2 ]
}
until_shot paused paused_screen
screen=$(grey paused 175 100)
blocks=$(coloured paused 301x301+25+35)
check "Ctrl+P shows the paused screen ($screen, coloured $blocks)" paused_screen
green=$(convert "$out/pages_paused.png" -crop 24x24+113+6 -colorspace HSL -channel G \
  -separate -format '%[fx:int(100*mean)]' info:)
check "the pause button offers to resume (saturation $green%)" "[ $green -gt 8 ]"

xdotool key ctrl+q
for _ in $(seq 200); do
  kill -0 "$APP_PID" 2>/dev/null || break
  sleep 0.1
done
status=0
wait "$APP_PID" || status=$?
APP_PID=""
check "Ctrl+Q quits with status 0 (got $status)" "[ $status = 0 ]"

[ "$failed" = 0 ] || exit 1
echo "all passed"
