#!/usr/bin/env bash
# A player's first run of the real program, under a window manager
# (openbox): the first start shows the about page and Escape closes it; the
# toolbar's New Game... button and the setup page's Start Game button start
# a game; the play keys move, turn and drop the piece, also after Tab and
# Shift+Tab, which give no toolbar button the keys of play, and after a lone
# Alt, which gives the menu bar none; Alt+F opens the File menu; Ctrl+P
# shows the paused screen, where a lone Alt does hand the keys to the menu
# bar (a letter of no menu then goes nowhere, until Escape gives the keys
# back), and where Shift+Tab and Space press a toolbar button once the
# window is back in front; Ctrl+Q quits with status 0. The screenshots are
# kept in the build folder.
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
SHOT_PREFIX=pages_
shot() { content_shot "$1"; }
# A left click at a point of the content area.
click() {
  xdotool mousemove $((wx + $1)) $((wy + $2)) click 1
}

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
blocks() { blocks_in "$(board_cells "$1")" "${2:-0}" "${3:-19}"; }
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
    grep -q '^19,' <<<"$(blocks dropped 0 5)"
}
xdotool key d
until_shot dropped on_floor || true
check "d drops it to the floor ($(blocks dropped 0 5 | paste -sd' ' -))" on_floor
before=$(blocks tabbed 0 5)
left=$(comm -12 <(sort <<<"$before") <(blocks dropped 0 5 | sort) | paste -sd' ' -)
check "and it is gone from where it was ($(paste -sd' ' - <<<"$before"); still there: ${left:-none})" \
  "[ -n \"\$before\" ] && [ -z \"\$left\" ]"

# A lone Alt during play leaves the keys with the game: the Right after it
# moves the next piece. (Had the menu bar taken the keys, it would look the
# same in this style, but Right would only move its choice to the next
# menu.)
# The falling piece's blocks: those above the rows where the dropped one lies.
falling() { blocks "$1" | awk -F, '$1 < 15'; }
falling_column() { falling "$1" | cut -d, -f2 | sort -n | head -1; }
until_shot spawned '[ -n "$(falling spawned)" ]' || true
spawned_shape=$(shape_of "$(falling spawned)")
spawned_left=$(falling_column spawned)
# Whether the falling piece of shot $1 is the one first seen, moved $2
# columns to the right.
moved_by() {
  [ "$(shape_of "$(falling "$1")")" = "$spawned_shape" ] &&
    [ "$(falling_column "$1")" = $((spawned_left + $2)) ]
}
xdotool key alt
xdotool key Right
until_shot alt 'moved_by alt 1' || true
check "after a lone Alt, Right moves the next piece (column $spawned_left to $(falling_column alt))" \
  'moved_by alt 1'

# Alt with a letter still opens its menu: the File menu drops over the
# toolbar's dark strip. Escape closes it, a second one lets go of the menu
# bar, and the keys are the game's again. The second waits until the menu
# has gone: until then the menu holds the keyboard.
menu_shown() { [ "$(grey "$1" 40 12)" -gt 150 ]; }
xdotool key alt+f
until_shot file_menu 'menu_shown file_menu' || true
check "Alt+F opens the File menu during play ($(grey file_menu 40 12))" 'menu_shown file_menu'
xdotool key Escape
until_shot menu_closed '! menu_shown menu_closed' || true
check "Escape closes it ($(grey menu_closed 40 12))" '! menu_shown menu_closed'
xdotool key Escape Right
until_shot keys_back 'moved_by keys_back 2' || true
check "and after a second one Right moves the piece (column $(falling_column keys_back))" \
  'moved_by keys_back 2'

# Ctrl+P pauses: the light paused screen covers the board and the pause
# button turns green.
xdotool key ctrl+p
paused_screen() {
  local g
  g=$(grey "${1:-paused}" 175 100)
  [ "$g" -gt 140 ] && [ "$g" -lt 200 ] && [ "$(coloured "${1:-paused}" 301x301+25+35)" -lt 2 ]
}
until_shot paused paused_screen || true
screen=$(grey paused 175 100)
tint=$(coloured paused 301x301+25+35)
check "Ctrl+P shows the paused screen ($screen, coloured $tint)" paused_screen
green=$(convert "$out/pages_paused.png" -crop 24x24+113+6 -colorspace HSL -channel G \
  -separate -format '%[fx:int(100*mean)]' info:)
check "the pause button offers to resume (saturation $green%)" "[ $green -gt 8 ]"

# On the paused screen a lone Alt still hands the keys to the menu bar: d,
# the letter of no menu, goes nowhere, and Down then opens its first menu.
# Escape closes it and a second one lets go of the menu bar, which takes
# both: the game still waits.
xdotool key alt
xdotool key d Down
until_shot paused_alt 'menu_shown paused_alt' || true
check "a lone Alt, then d and Down, on the paused screen opens the File menu ($(grey paused_alt 40 12))" \
  'menu_shown paused_alt'
xdotool key Escape
until_shot paused_escape '! menu_shown paused_escape' || true
check "and the d did not resume the game ($(grey paused_escape 175 100))" \
  'paused_screen paused_escape'
# Nothing shows that the menu bar has let go, nor that the game did not
# take the Escape. Tab does: on the paused screen it moves the focus onto
# the toolbar's first button, whose ring shows.
new_game_ring() { [ "$(coloured "$1" 100x20+7+8)" -gt 30 ]; }
xdotool key Escape Tab
until_shot paused_tab 'new_game_ring paused_tab' || true
check "Escape, Escape close it; Tab then shows the focus on New Game... ($(coloured paused_tab 100x20+7+8), before $(coloured paused 100x20+7+8))" \
  'new_game_ring paused_tab && ! new_game_ring paused'
check "and the game still waits paused" 'paused_screen paused_tab'

# Another window in front and the game's back: the window takes the focus
# (no control has it). Shift+Tab then reaches the toolbar's last button,
# Info, and Space presses it: the about page shows over the paused game.
game_window=$(xdotool search --onlyvisible --name '^Fenwix$' | head -1)
active_is_game() { [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = Fenwix ]; }
xmessage -name other -center 'another window' 2>/dev/null &
other=$!
other_active() { [ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = other ]; }
poll 60 other_active || true
check "another window takes the focus" other_active
# Asked again until the window manager has done it.
activate_game() {
  xdotool windowactivate "$game_window" 2>/dev/null || true
  poll 2 active_is_game
}
poll 60 activate_game || true
check "and the game takes it back" active_is_game
end_process "$other"
xdotool key shift+Tab space
until_shot shift_tab_space 'overlay_shown shift_tab_space' || true
check "on the paused screen Shift+Tab, Space opens the about page ($(grey shift_tab_space 175 240))" \
  'overlay_shown shift_tab_space'
xdotool key Escape
until_shot info_closed '! overlay_shown info_closed' || true
check "and the game did not resume: Escape leaves the paused screen" 'paused_screen info_closed'

# Once Escape has taken the keys back from the menu bar, d resumes the game.
xdotool key alt
xdotool key Escape d
until_shot resumed 'game_shown resumed' || true
check "a lone Alt, Escape, then d resumes the game ($(grey resumed 175 250))" 'game_shown resumed'

xdotool key ctrl+q
wait_app_exit
check "Ctrl+Q quits with status 0 (got $APP_STATUS)" "[ '$APP_STATUS' = 0 ]"

[ "$failed" = 0 ] || exit 1
echo "all passed"
