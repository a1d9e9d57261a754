#!/usr/bin/env bash
# A player's first run of the real program, under a window manager
# (openbox): the first start shows the about page and Escape closes it; the
# toolbar's New Game... button and the setup page's Start Game button start
# a game; the play keys move, turn and drop the piece, also after Tab and
# Shift+Tab, which give no toolbar button the keys of play; Ctrl+P shows the
# paused screen; Ctrl+Q quits with status 0. The screenshots are kept in the
# build folder.
source "$(dirname "$0")/lib.sh"
app=$1
out=$(run_folder "$2")

start_display || exit 1
start_window_manager || { echo "openbox did not start"; exit 1; }
# No PREFS_TOOL: this is the program's very first start.
unset PREFS_TOOL
# The test follows a falling piece: its clock runs slowly, so the piece
# cannot land while a busy machine takes its shots.
SLOW_CLOCK=20
start_app "$app" || { echo "window did not appear"; exit 1; }

read -r wx wy <<<"$(content_origin)"

# A shot of the content area alone, named pages_$1.
shot() {
  import -window root -crop "463x336+$wx+$wy" +repage "$out/pages_$1.png"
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
# A left click at a point of the content area.
click() {
  xdotool mousemove $((wx + $1)) $((wy + $2)) click 1
}

# The overlay's dark panel lies over the middle of the board, whose start
# screen is light grey.
overlay_shown() { [ "$(grey "$1" 175 240)" -lt 90 ]; }

# First start: the start-up step shows the about page.
until_shot about 'overlay_shown about' || true
check "the first start shows a page over the board ($(grey about 175 240))" 'overlay_shown about'
# The about page's header: white text centred near the top of the panel.
header=$(convert "$out/pages_about.png" -crop 200x40+75+90 -colorspace gray \
  -format '%[fx:int(255*maxima)]' info:)
check "the about page's header text ($header)" "[ $header -gt 220 ]"

xdotool key Escape
until_shot closed '! overlay_shown closed' || true
check "Escape closes it ($(grey closed 175 240))" '! overlay_shown closed'

# The toolbar's New Game... button opens the setup page; Start Game starts.
click 55 17
until_shot setup 'overlay_shown setup' || true
check "New Game... opens the setup page" 'overlay_shown setup'

# Cells are 15 pixels; the board's picture starts at (25, 35). The first
# piece starts in the middle columns of the top rows and falls a row in
# 0.4 s of the program's clock (8 s here). Ten presses of the move-left key
# take it to the left wall, where it is alone; the up arrow turns it there;
# "d" drops it to the floor. Each step is checked in a shot polled until the
# step is seen, and compares the piece with where an earlier shot saw it,
# never with where it was at a given time: the clock moves it down
# meanwhile.
# The blocks of a shot (the drop guide is pale and not counted).
blocks() { blocks_in "$(board_cells "$out/pages_$1.png")" "${2:-0}" "${3:-19}"; }
# The start screen's light grey has given way to the board's near-white and
# a piece is on it.
game_shown() {
  [ "$(grey "$1" 175 250)" -gt 200 ] && ! overlay_shown "$1" && [ -n "$(blocks "$1")" ]
}
# The only blocks on the board are the piece's, at the left wall.
at_wall() {
  local all
  all=$(blocks moved)
  [ -n "$all" ] && [ "$all" = "$(blocks moved 0 5)" ] && grep -q ',0$' <<<"$all"
}
click 334 273
until_shot started 'game_shown started' || true
board=$(grey started 175 250)
check "Start Game starts a game (board $board)" "[ $board -gt 200 ]"
check "and closes the page" '! overlay_shown started'

xdotool key Left Left Left Left Left Left Left Left Left Left
until_shot moved at_wall || true
moved=$(shape_of "$(blocks moved 0 5)")
check "Left moves the piece to the left wall ($(blocks moved | paste -sd' ' -))" at_wall

# Either way round: a quarter turn, not the same shape.
clockwise=$(quarter_turn "$moved")
counter=$(quarter_turn "$(quarter_turn "$clockwise")")
turned_seen() {
  local now
  now=$(shape_of "$(blocks turned 0 5)")
  [ "$now" != "$moved" ] && { [ "$now" = "$clockwise" ] || [ "$now" = "$counter" ]; }
}
xdotool key Up
until_shot turned turned_seen || true
turned=$(shape_of "$(blocks turned 0 5)")
check "Up turns it ($moved to $turned; blocks: $(blocks turned | paste -sd' ' -))" turned_seen

# While the game runs, Tab and Shift+Tab leave the keyboard with it: the
# space bar (the nudge key) and Return after them press no toolbar button,
# so no page opens and the game goes on. The Right at the end moves the
# piece one column to the right; once that shows, every key before it has
# been handled, the two nudges too: the piece is at least two rows lower.
top_row() { blocks "$1" 0 5 | cut -d, -f1 | sort -n | head -1; }
left_column() { blocks "$1" 0 5 | cut -d, -f2 | sort -n | head -1; }
turned_left=$(left_column turned)
tabbed_seen() {
  [ "$(shape_of "$(blocks tabbed 0 5)")" = "$turned" ] &&
    [ "$(left_column tabbed)" = $((turned_left + 1)) ]
}
xdotool key Tab space Return shift+Tab space Right
until_shot tabbed tabbed_seen || true
check "after Tab, Space, Return, Shift+Tab, Space no page shows ($(grey tabbed 175 240))" \
  '! overlay_shown tabbed'
check "nor the paused screen, and the game takes the keys ($(blocks tabbed | paste -sd' ' -))" \
  "game_shown tabbed && tabbed_seen"
turned_top=$(top_row turned)
tabbed_top=$(top_row tabbed)
check "the space bar nudged the piece (top row $turned_top to $tabbed_top)" \
  "[ '$tabbed_top' -ge $((turned_top + 2)) ]"

# The turned piece lies at the floor; nothing is left where it was seen.
on_floor() {
  [ "$(shape_of "$(blocks dropped 0 5)")" = "$turned" ] &&
    blocks dropped 0 5 | grep -q '^19,'
}
xdotool key d
until_shot dropped on_floor || true
check "d drops it to the floor ($(blocks dropped 0 5 | paste -sd' ' -))" on_floor
before=$(blocks tabbed 0 5)
left=$(comm -12 <(sort <<<"$before") <(blocks dropped 0 5 | sort) | paste -sd' ' -)
check "and it is gone from where it was ($(paste -sd' ' - <<<"$before"); still there: ${left:-none})" \
  "[ -n \"\$before\" ] && [ -z \"\$left\" ]"

# Ctrl+P pauses: the light paused screen covers the board and the pause
# button turns green.
xdotool key ctrl+p
paused_screen() {
  local g
  g=$(grey paused 175 100)
  [ "$g" -gt 140 ] && [ "$g" -lt 200 ] && [ "$(coloured paused 301x301+25+35)" -lt 2 ]
}
until_shot paused paused_screen || true
screen=$(grey paused 175 100)
tint=$(coloured paused 301x301+25+35)
check "Ctrl+P shows the paused screen ($screen, coloured $tint)" paused_screen
green=$(convert "$out/pages_paused.png" -crop 24x24+113+6 -colorspace HSL -channel G \
  -separate -format '%[fx:int(100*mean)]' info:)
check "the pause button offers to resume (saturation $green%)" "[ $green -gt 8 ]"

xdotool key ctrl+q
wait_app_exit
check "Ctrl+Q quits with status 0 (got $APP_STATUS)" "[ '$APP_STATUS' = 0 ]"

[ "$failed" = 0 ] || exit 1
echo "all passed"
