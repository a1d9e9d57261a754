#!/usr/bin/env bash
# The real program shows its whole game window: the toolbar band, the board
# with its start screen and the score board. Keys typed into it start a game,
# drop a piece, and "t" turns the board: the piece on the floor goes to a
# side, the shaded edge that marks the next turn's bottom moves to that side,
# and a second "t" brings both back. The screenshots are kept in the build
# folder.
source "$(dirname "$0")/lib.sh"
app=$1
out=$(run_folder "$2")

start_display || exit 1
# The test follows falling pieces: their clock runs slowly, so a piece
# cannot land, nor the next one come, while a busy machine takes its shots.
SLOW_CLOCK=20
start_app "$app" || { echo "window did not appear"; exit 1; }

read -r _ _ width _ <<<"$(window_frame)"
[ "$width" = "463" ] || { echo "unexpected window width $width"; exit 1; }

# A shot of the window's content area alone.
shot() { content_shot "$1"; }
# How many pixels of a region $3 differ between two shots.
differ_in() {
  crop "$1" "$1_part" "$3" && crop "$2" "$2_part" "$3" && differ "$1_part" "$2_part"
}

# The toolbar band: light at its top, black along its bottom line. The
# board (301 x 301 at (25, 35)) under the light grey start screen, its title
# in the middle; the score board (108 x 108 at (351, 131)) right of it.
start_values() {
  top=$(grey start 200 1)
  bottom=$(grey start 200 34)
  screen=$(grey start 175 40)
  title=$(measure start 301x60+25+150 1000000 colour DDDDDD)
  score=$(measure start 100x100+355+135 255 grey_max)
  beside=$(grey start 340 300)
}
start_shown() {
  start_values
  [ "$top" -gt 100 ] && [ "$bottom" -lt 10 ] && [ "$screen" -gt 150 ] && [ "$title" -gt 0 ] &&
    [ "$score" -gt 60 ] && [ "$beside" -lt 10 ]
}
until_shot start start_shown || true
start_values
check "toolbar band ($top over $bottom)" "[ $top -gt 100 ] && [ $bottom -lt 10 ]"
check "start screen over the board ($screen)" "[ $screen -gt 150 ]"
check "start screen text (in its colour: $title per million)" "[ $title -gt 0 ]"
check "score board ($score)" "[ $score -gt 60 ]"
check "black window background ($beside)" "[ $beside -lt 10 ]"

# Any key on the start screen opens the new-game page, a dark panel over
# the board; Return starts a game. The page stays, saying "Loading...", until
# the game starts a moment later on the program's slow clock, and takes every
# key until then: the test waits for the board's own white in place of the
# page before the next key.
xdotool key q
until_shot newgame 'overlay_shown newgame' || true
check "a key opens the new-game page ($(grey newgame 175 240))" 'overlay_shown newgame'
xdotool key Return
running() { [ "$(grey "$1" 40 60)" -gt 230 ] && [ "$(grey "$1" 175 240)" -gt 230 ]; }
until_shot playing 'running playing' || true
changed=$(differ_in start playing 301x301+25+35)
check "the game runs, no start screen nor page ($changed pixels changed)" \
  "running playing && [ $changed -gt 45000 ]"

# The share of a board edge strip (4 pixels wide, x = $2) in the grey of
# the shade, which marks the edge that the next turn brings to the bottom.
shaded() { measure "$1" "4x301+$2+35" 100 grey_between 75 90; }
# Which edge of a shot's board is shaded: left, right or none.
shade_side() {
  local left right
  left=$(shaded "$1" 25)
  right=$(shaded "$1" 322)
  if [ "$left" -gt 50 ] && [ "$right" -lt 20 ]; then
    echo left
  elif [ "$right" -gt 50 ] && [ "$left" -lt 20 ]; then
    echo right
  else
    echo none
  fi
}
# Takes shot $1 until its shaded edge is $2 ("any": either edge) and, with
# $3, until the dropped piece is on the floor ("floor") or gone from it
# ("off"): a turn lasts a third of a second of the program's clock (about
# seven seconds here), longer on a busy machine. The shade moves at the
# turn's first frame, the cells only at its end.
settled() {
  local wanted=$2 floor=${3:-}
  until_shot "$1" 'side=$(shade_side "$1"); { [ "$side" = "$wanted" ] ||
    { [ "$wanted" = any ] && [ "$side" != none ]; }; } && on_floor "$1" "$floor"' || true
}

# Cells are 15 pixels; the board's picture starts at (25, 35). Away from the
# middle columns, where the next piece falls and its drop guide lies.
floor_left=75x45+25+291    # columns 0-4, rows 17-19
top_left=45x75+25+35       # columns 0-2, rows 0-4: the floor turned clockwise
bottom_right=45x75+281+260 # columns 17-19, rows 15-19: turned the other way

# Whether the blocks on the floor of shot $1 are as $2 says: "floor" on
# it, "off" gone from it, "" either.
on_floor() {
  case $2 in
    floor) [ "$(coloured "$1" $floor_left)" -gt 20 ] ;;
    off) [ "$(coloured "$1" $floor_left)" -lt 5 ] ;;
    *) true ;;
  esac
}

# The piece goes to the left wall and drops to the floor, where a clock tick
# fixes it; the next piece then starts at the top, in the middle columns.
landed() {
  local cells
  cells=$(board_cells landed)
  [ -n "$(blocks_in "$cells" 0 4 | grep '^1[7-9],')" ] && [ -n "$(blocks_in "$cells" 6 13)" ]
}
xdotool key Left Left Left Left Left Left Left Left Left Left d
until_shot landed landed || true
check "the piece lands on the floor and the next one starts" landed

# "t" turns the board: the shade moves from one edge to the other, the
# blocks on the floor go to the side that the shade moved to, and a second
# "t" brings both back.
settled before any
first=$(shade_side before)
other=left
[ "$first" = left ] && other=right
check "one edge is shaded ($first)" "[ $first != none ]"
floor=$(coloured before $floor_left)
check "the dropped piece lies on the floor ($floor)" "[ $floor -gt 20 ]"
xdotool key t
settled turned "$other" off
turned=$(shade_side turned)
check "one turn moves the shade ($first to $turned)" "[ $turned = $other ]"
side_region=$top_left
[ "$other" = right ] && side_region=$bottom_right
side=$(coloured turned $side_region)
floor_turned=$(coloured turned $floor_left)
check "the turn takes the blocks from the floor ($floor to $floor_turned)" \
  "[ $floor_turned -lt 5 ]"
check "the turn puts them on the $other side ($side)" "[ $side -gt 20 ]"
xdotool key t
settled back "$first" floor
back=$(shade_side back)
check "a second turn brings it back ($turned to $back)" "[ $back = $first ]"
floor_back=$(coloured back $floor_left)
side_back=$(coloured back $side_region)
check "and the blocks back to the floor ($floor_back, side $side_back)" \
  "[ $floor_back -gt 20 ] && [ $side_back -lt 5 ]"

[ "$failed" = 0 ] || exit 1
echo "all passed"
