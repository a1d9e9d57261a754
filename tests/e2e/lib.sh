# Helpers for the end-to-end tests: a private X display and the program on it.
# Nothing here waits a fixed time: every wait polls for what it needs, up to
# a generous bound, so a loaded machine only takes longer. A test sources it
# first: it stops at an error and cleans up at its end (a test with more to
# clean up sets a trap of its own that calls stop_all).
set -euo pipefail
trap stop_all EXIT

# No session bus, for everything a test starts. Left unset, libdbus has
# dbus-launch (dbus-x11) start one on demand on the test's display: the
# toolkit's menu bar waits for it at start, longer than a test waits under
# a slowed clock, and it outlives the test. Set by the desktop the tests
# run from, it would lend the program that desktop's global menu. An
# address of no known kind is refused at once, and nothing is started.
export DBUS_SESSION_BUS_ADDRESS=disabled:

# The tests' own folder, where their helpers are.
E2E_DIR=$(dirname "${BASH_SOURCE[0]}")

# A fresh folder below $1 for this run's screenshots, named by the time it
# starts and a unique tail, so that runs in one build tree, side by side or
# one after another, never share a file. Says where it is, for a failed
# run's log.
run_folder() {
  local folder
  mkdir -p "$1"
  folder=$(mktemp -d "$1/$(date +%Y%m%d-%H%M%S)-XXXXXX")
  echo "screenshots: $folder" >&2
  echo "$folder"
}

# Waits $1 seconds between two looks of a poll without starting a program:
# a read that nothing answers, from a pipe of the test's own.
nap_pipe=$(mktemp -u)
mkfifo "$nap_pipe"
exec {NAP}<>"$nap_pipe"
rm -f "$nap_pipe"
nap() { read -r -t "$1" -u "$NAP" _ || true; }

# Runs a command until it succeeds, for at most $1 seconds; fails when it
# never did.
poll() {
  local limit=$1
  shift
  local end=$((SECONDS + limit))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    nap 0.1
  done
}

# Runs one check, an expression, and reports it by its name $1. A test goes
# on past a failed check and fails at its end, so every check is seen.
failed=0
check() {
  if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; failed=1; fi
}

# The window titled "Fenwix", as `xwininfo -name` finds it: its id, or
# nothing while there is none. find_game sets GAME to it instead, and fails
# while there is none.
find_game() { ask find Fenwix && GAME=$SCREEN_REPLY && [ -n "$GAME" ]; }
game_window() { find_game && echo "$GAME"; }
# A window's frame as the window system has it, the game window's by
# default (menu bar and content): left, top, width, height; nothing while
# the window is not there. read_frame sets FRAME to them and the map state
# (X's: 2 shown, 1 in a hidden parent, 0 not mapped, in the dock), and
# fails while the window is not there; FRAME_REGION is "WxH+X+Y".
read_frame() {
  local id=${1:-}
  if [ -z "$id" ]; then find_game || return 1; id=$GAME; fi
  ask frame "$id" && read -ra FRAME <<<"$SCREEN_REPLY" && [ "${#FRAME[@]}" = 5 ] || return 1
  FRAME_REGION="${FRAME[2]}x${FRAME[3]}+${FRAME[0]}+${FRAME[1]}"
}
window_frame() { read_frame "$@" && echo "${FRAME[*]:0:4}"; }
map_state() { read_frame "$1" && echo "${FRAME[4]}"; }
# The top left of the content area, 463 x 336 below the menu bar: "x y".
content_origin() { read_frame && echo "${FRAME[0]} $((FRAME[1] + FRAME[3] - 336))"; }
# Whether the game window's frame is $1 x $2.
has_size() { read_frame && [ "${FRAME[2]} ${FRAME[3]}" = "$1 $2" ]; }
# Whether the game window is marked full screen (_NET_WM_STATE).
full_state() {
  find_game && ask marks "$GAME" && [[ " $SCREEN_REPLY " == *" _NET_WM_STATE_FULLSCREEN "* ]]
}

# Starts Xvfb, with a white root so black windows show, for the whole test,
# and the screen reader on it.
# The server takes a free display itself (-displayfd) and writes its number
# once it listens. -noreset: by default a server resets when its last client
# leaves and drops every connection it accepted but had not yet set up, so
# a program starting just as a short-lived client (a poll, a screen grab)
# ends could not connect to a display that was still running.
start_display() {
  local dfile number=""
  XVFB_LOG=$(mktemp)
  dfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -wr -nolisten tcp -noreset 3>"$dfile" >"$XVFB_LOG" 2>&1 &
  XVFB_PID=$!
  local end=$((SECONDS + 60))
  # Only a whole line: the number is followed by a newline.
  until IFS= read -r number <"$dfile" 2>/dev/null; do
    if ! kill -0 "$XVFB_PID" 2>/dev/null || [ "$SECONDS" -ge "$end" ]; then
      number=""
      break
    fi
    nap 0.1
  done
  rm -f "$dfile"
  if [ -z "$number" ]; then
    echo "Xvfb did not start"
    show_display_log
    return 1
  fi
  DISPLAY=":$number"
  export DISPLAY
  display_answers && start_screen_reader
}

# Xvfb's own output, for a failed test.
show_display_log() {
  [ -n "${XVFB_LOG:-}" ] && [ -f "$XVFB_LOG" ] || return 0
  echo "--- Xvfb on ${DISPLAY:-no display} (pid ${XVFB_PID:-none}), its log:"
  cat "$XVFB_LOG"
  echo "--- end of the Xvfb log"
}

# Waits until the display takes a client; says why not when it never does.
display_answers() {
  poll 30 xwininfo -root >/dev/null 2>&1 && return 0
  local state=gone
  kill -0 "${XVFB_PID:-0}" 2>/dev/null && state="still running"
  echo "display $DISPLAY does not answer (its Xvfb is $state)"
  show_display_log
  return 1
}

# The screen reader (screen.py): one process that looks at the display for
# the whole test, so that a poll starts no program for a look. ask sends it
# one request and sets SCREEN_REPLY to its answer, forking nothing, for the
# polls; ask_screen prints the answer. Both fail where the reader could not
# answer (and say why on standard error).
start_screen_reader() {
  local pipe
  pipe=$(mktemp -u)
  mkfifo "$pipe.in" "$pipe.out"
  "$E2E_DIR/screen.py" <"$pipe.in" >"$pipe.out" &
  SCREEN_PID=$!
  exec {SCREEN_IN}>"$pipe.in" {SCREEN_OUT}<"$pipe.out"
  rm -f "$pipe.in" "$pipe.out"
  ask size || { echo "the screen reader did not start"; return 1; }
}
ask() {
  local IFS=$'\t' token="$BASHPID.$RANDOM" reply
  SCREEN_REPLY=""
  printf '%s\t%s\n' "$token" "$*" >&"$SCREEN_IN" || return 1
  # An answer to another token would be a late one to a request given up.
  while IFS= read -r -t 600 -u "$SCREEN_OUT" reply; do
    [ "${reply%% *}" = "$token" ] || continue
    reply=${reply#"$token "}
    if [[ $reply == error* ]]; then
      echo "screen reader: $*: $reply" >&2
      return 1
    fi
    SCREEN_REPLY=$reply
    return 0
  done
  return 1
}
ask_screen() {
  ask "$@" || return 1
  [ -z "$SCREEN_REPLY" ] || printf '%s\n' "$SCREEN_REPLY"
}
stop_screen_reader() {
  [ -n "${SCREEN_PID:-}" ] || return 0
  exec {SCREEN_IN}>&- {SCREEN_OUT}<&-
  end_process "$SCREEN_PID"
  SCREEN_PID=""
}

# The preferences file, below the home folder.
PREFS_FILE=data/org.fenwix.Fenwix/org.fenwix.Fenwix

# Ends process $1 (SIGTERM, SIGKILL when it outlives 20 s) and reaps it.
end_process() {
  kill "$1" 2>/dev/null || return 0
  poll 20 eval "! kill -0 $1 2>/dev/null" || kill -KILL "$1" 2>/dev/null
  wait "$1" 2>/dev/null || true
}

# Ends the program, the window manager, the screen reader and the display
# and removes the homes. As the EXIT trap it takes the script's status ($1
# when called from another trap) and shows the server's log after a
# failure. The server is reaped before the test ends, so nothing of it
# outlives the test.
stop_all() {
  local status=${1:-$?}
  [ -n "${APP_PID:-}" ] && end_process "$APP_PID"
  APP_PID=""
  stop_window_manager
  [ -n "${BUS_PID:-}" ] && kill "$BUS_PID" 2>/dev/null
  BUS_PID=""
  stop_screen_reader
  [ "$status" = 0 ] || show_display_log
  [ -n "${XVFB_PID:-}" ] && end_process "$XVFB_PID"
  XVFB_PID=""
  [ -n "${XVFB_LOG:-}" ] && rm -f "$XVFB_LOG"
  [ -n "${HOME_DIR:-}" ] && rm -rf "$HOME_DIR"
  [ -n "${WM_HOME:-}" ] && rm -rf "$WM_HOME"
  return 0
}

# The program's home, made on first use and kept across its starts. The
# start-up update check asks a closed local port, never the internet.
make_home() {
  [ -n "${HOME_DIR:-}" ] && return 0
  HOME_DIR=$(mktemp -d)
  "$E2E_DIR/write_prefs.py" "$HOME_DIR/$PREFS_FILE" \
    "SoftwareUpdateCheckURL=http://127.0.0.1:9/fenwix_update.txt"
}

# Runs a command in the program's home.
in_home() {
  make_home
  HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/config" XDG_DATA_HOME="$HOME_DIR/data" "$@"
}

# Whether the window titled "Fenwix" is on the screen and painted: its
# picture is not of one colour.
window_shown() {
  read_frame && [ "${FRAME[4]}" = 2 ] && screen_shot shown "$FRAME_REGION" &&
    ask measure "${SHOT_PREFIX}shown" "" 10000 grey_std && [ "$SCREEN_REPLY" -gt 200 ]
}

# CLOCK_ENV: the environment that runs program $1 with its clock $2 times
# slower than the machine's (libfaketime): every timer of it, the game's
# clock too, and every wait for a time. A test that follows a falling piece
# then looks much faster than the piece falls, however busy the machine.
# File times stay true, or the font cache would count as stale. The address
# sanitizer's runtime must come first among preloaded libraries.
slowed_clock() {
  local faketime sanitizer
  faketime=$(ls /usr/lib/*/faketime/libfaketimeMT.so.1 2>/dev/null | head -1)
  [ -n "$faketime" ] || { echo "libfaketime is not installed"; return 1; }
  sanitizer=$(ldd "$1" | awk '$1 ~ /^libasan/ {print $3}')
  CLOCK_ENV=("LD_PRELOAD=${sanitizer:+$sanitizer:}$faketime"
    "FAKETIME=+0 x$(awk -v n="$2" 'BEGIN {print 1 / n}')" NO_FAKE_STAT=1)
}

# Runs the program in its home (a fresh one, or the one HOME_DIR names,
# prepared by the test), once the display answers, and waits until its
# window is shown and painted; main is then that window. With PREFS_TOOL
# set, the first start's about page is taken as seen; with SLOW_CLOCK set,
# the program's clock runs that many times slower; with APP_ERR set, the
# program's standard error goes to that file. Appended: the test's own
# standard error, reopened to be written over, would lose what the test
# wrote to it so far where that is a file.
SLOW_CLOCK=""
APP_ERR=""
start_app() {
  make_home
  if [ -n "${PREFS_TOOL:-}" ]; then in_home "$PREFS_TOOL" seen || return 1; fi
  display_answers || return 1
  CLOCK_ENV=()
  if [ -n "${SLOW_CLOCK:-}" ]; then slowed_clock "$1" "$SLOW_CLOCK" || return 1; fi
  env "${CLOCK_ENV[@]}" HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/config" XDG_DATA_HOME="$HOME_DIR/data" \
    QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
    LSAN_OPTIONS="suppressions=$E2E_DIR/lsan.supp" "$1" \
    2>>"${APP_ERR:-/dev/stderr}" &
  APP_PID=$!
  local end=$((SECONDS + 90))
  until window_shown; do
    kill -0 "$APP_PID" 2>/dev/null || return 1
    [ "$SECONDS" -lt "$end" ] || return 1
    nap 0.1
  done
  find_game
  main=$GAME
}

# Shots: pictures of the screen that the screen reader keeps by name, below
# ${SHOT_PREFIX}, and a test reads while it polls. keep_shot saves one as
# $out/${SHOT_PREFIX}NAME.png, for the one who looks at a test's run.
SHOT_PREFIX=""
# Shot $1 of the screen, the whole or the region $2 ("WxH+X+Y").
screen_shot() { ask grab "$SHOT_PREFIX$1" "${2:-}"; }
# Shot $1 of the game window's content area alone.
content_shot() {
  read_frame && screen_shot "$1" "463x336+${FRAME[0]}+$((FRAME[1] + FRAME[3] - 336))"
}
# Shot $2 of where the window $1 lies on the screen.
window_shot() { read_frame "$1" && screen_shot "$2" "$FRAME_REGION"; }
# Saves shot $1 as $out/${SHOT_PREFIX}$2.png ($2 is $1 by default).
keep_shot() { ask save "$SHOT_PREFIX$1" "$out/$SHOT_PREFIX${2:-$1}.png"; }
# Takes shot $1 of the whole screen and keeps it.
keep_screen() { screen_shot "$1" && keep_shot "$1"; }
# Cuts the region $3 of shot $1 out as shot $2.
crop() { ask crop "$SHOT_PREFIX$1" "$SHOT_PREFIX$2" "$3"; }
# A shot's width and height.
shot_size() { ask_screen shot_size "$SHOT_PREFIX$1"; }
# How many pixels differ between shots $1 and $2, where a channel is at
# least $3 per cent of its range apart (0: any difference), as
# `compare -fuzz $3% -metric AE` counts; with $4, the count stops once past
# it. Shots of two sizes differ everywhere.
differ() { ask_screen differ "$SHOT_PREFIX$1" "$SHOT_PREFIX$2" "${3:-0}" ${4:+"$4"}; }
# A measure of the region $2 of shot $1 ("" for all of it): int($3 * value)
# where the value is $4 (screen.py's measure): grey_mean, grey_min,
# grey_max, grey_std; sat_mean (HSL saturation); the share of the pixels
# with sat_above P or grey_above P per cent, grey_between P Q, colour
# RRGGBB.
measure() {
  local name=$1
  shift
  ask_screen measure "$SHOT_PREFIX$name" "$@"
}
# The grey level, 0-255, of the pixel ($2, $3) of shot $1.
grey() { measure "$1" "1x1+$2+$3" 255 grey_mean; }
# Per mille of the pixels of region $2 of shot $1 in a block's strong
# colour (HSL saturation over 35 %): the board's own backdrop, its shade,
# the screens and the overlay are grey.
coloured() { measure "$1" "$2" 1000 sat_above 35; }

# Whether the picture holds still: shot $1, taken twice in a row with the
# command $3... (the test's `shot` by default, given the shot's name last),
# agrees with itself to $2 per cent (0: exactly). The shot is the later one.
still() {
  local name=$1 fuzz=${2:-0}
  shift $(($# < 2 ? $# : 2))
  [ $# -gt 0 ] || set -- shot
  "$@" "${name}_prev" && "$@" "$name" &&
    ask differ "$SHOT_PREFIX${name}_prev" "$SHOT_PREFIX$name" "$fuzz" 0 && [ "$SCREEN_REPLY" = 0 ]
}
# The mean grey, per mille, of the 40 x 40 square $2 pixels (0) in from the
# far corner of shot $1; read_far_corner sets SCREEN_REPLY to it.
read_far_corner() {
  local size inset=${2:-0}
  ask shot_size "$SHOT_PREFIX$1" && read -ra size <<<"$SCREEN_REPLY" &&
    ask measure "$SHOT_PREFIX$1" "40x40+$((size[0] - 40 - inset))+$((size[1] - 40 - inset))" 1000 grey_mean
}
far_corner() { read_far_corner "$@" && echo "$SCREEN_REPLY"; }
# Whether the game covers the screen: the far corner of shot $1, $3 pixels
# in (0), is dark, its mean grey below $2 per mille (500). Without $1, a
# new shot of the whole screen.
covered() {
  local name=${1:-covered}
  [ -n "${1:-}" ] || screen_shot covered || return 1
  read_far_corner "$name" "${3:-0}" && [ "$SCREEN_REPLY" -lt "${2:-500}" ]
}

# The overlay's dark panel (a page, the about page) lies over the middle of
# the board of content shot $1, whose start screen is light grey.
overlay_shown() { [ "$(grey "$1" 175 240)" -lt 90 ]; }

# Takes shot $1 with the script's own `shot` until the command $2 holds,
# for at most 60 s, and keeps the last one; fails when it never held.
until_shot() {
  local end=$((SECONDS + 60)) status=0
  until shot "$1" && eval "$2"; do
    [ "$SECONDS" -lt "$end" ] || { status=1; break; }
    nap 0.1
  done
  keep_shot "$1" || true
  return $status
}

# Waits until the program has ended, for up to $1 seconds (a minute), and
# reaps it: APP_STATUS is its exit status, or "still running".
wait_app_exit() {
  APP_STATUS="still running"
  poll "${1:-60}" eval '! kill -0 "$APP_PID" 2>/dev/null' || return 0
  APP_STATUS=0
  wait "$APP_PID" || APP_STATUS=$?
  APP_PID=""
}

# The cells of a 20 x 20 board in content shot $1 (the board's picture at
# (25, 35), cells of 15 pixels), one line per row from the top: "#" a
# block, "+" the pale drop guide, "." empty. A cell is read at its centre,
# by its colour's saturation (the backdrop is grey).
board_cells() {
  local answer rows
  answer=$(ask_screen cells "$SHOT_PREFIX$1") || return 1
  read -ra rows <<<"$answer"
  printf '%s\n' "${rows[@]}"
}

# The blocks of a board_cells picture ($1) in columns $2 to $3, one
# "row,column" pair a line.
blocks_in() {
  awk -v from="$2" -v to="$3" '{
      for (c = from; c <= to; c++) if (substr($0, c + 1, 1) == "#") printf "%d,%d\n", NR - 1, c
    }' <<<"$1"
}

# The shape of "row,column" pairs ($1, a pair a line or apart by spaces):
# moved to the top left corner and sorted, on one line.
shape_of() {
  tr ' ' '\n' <<<"$1" | awk -F, 'BEGIN { n = 0 } NF == 2 { r[n] = $1; c[n] = $2; n++ }
    END {
      for (i = 0; i < n; i++) {
        if (i == 0 || r[i] < top) top = r[i]
        if (i == 0 || c[i] < left) left = c[i]
      }
      for (i = 0; i < n; i++) printf "%d,%d\n", r[i] - top, c[i] - left
    }' | sort | paste -sd' ' -
}

# A shape after a quarter turn clockwise.
quarter_turn() {
  shape_of "$(tr ' ' '\n' <<<"$1" | awk -F, 'NF == 2 { printf "%d,%d\n", $2, -$1 }')"
}

# Window managers: openbox for what a window manager decides (full screen,
# the frame it gives back), others where a test names them, in a home of
# their own beside the game's. One runs once it says so: the root names its
# check window, and that window names itself. A window manager gone leaves
# its marks on the root, naming a window that is no more, so a mark alone
# says nothing.
wm_runs() { ask manager && [ -n "$SCREEN_REPLY" ]; }
# The check window of the window manager that runs, watched from now on:
# wm_gone tells when it is no more, even once another window has its number
# (nothing: none ran).
watch_window_manager() { ask_screen watch_manager; }
wm_gone() { [ -z "$1" ] || { ask manager_gone "$1" && [ "$SCREEN_REPLY" = 1 ]; }; }
# Whether the window manager whose check window was $1 has gone and one
# runs (again).
wm_replaced() { wm_gone "$1" && wm_runs; }
# Whether a window manager has taken the game window in: its parent is a
# frame, not the root.
framed() {
  local parent
  find_game && ask parent "$GAME" && parent=$SCREEN_REPLY && ask root && [ "$parent" != "$SCREEN_REPLY" ]
}

# Starts a window manager, the command given, and waits until it runs.
# fluxbox is told to set no wallpaper: it would look for a tool the machine
# lacks, and the message window saying so would take the keyboard.
start_other_window_manager() {
  if [ -z "${WM_HOME:-}" ]; then
    WM_HOME=$(mktemp -d)
    mkdir -p "$WM_HOME/.fluxbox"
    echo 'background: none' >"$WM_HOME/.fluxbox/overlay"
  fi
  HOME="$WM_HOME" "$@" >/dev/null 2>&1 &
  WM_PID=$!
  poll 60 eval 'wm_runs || ! kill -0 $WM_PID 2>/dev/null' && kill -0 "$WM_PID" 2>/dev/null
}
# The command that starts window manager $1 (openbox, fluxbox, metacity,
# icewm or xfwm4) as WM_COMMAND, and in WM_REPLACE what it adds to replace
# one of its kind that runs (none: it cannot). xfwm4 gets a session bus of
# its own, which the game never sees, and no compositor: it would show a
# new menu on the screen only a while after the menu shows.
window_manager_command() {
  WM_REPLACE=(--replace)
  case "$1" in
    openbox) WM_COMMAND=(openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml) ;;
    icewm | metacity) WM_COMMAND=("$1") ;;
    fluxbox) WM_COMMAND=(fluxbox) WM_REPLACE=() ;;
    xfwm4)
      command -v dbus-daemon >/dev/null || { echo "dbus-daemon is not installed"; return 1; }
      local bus
      read -r bus BUS_PID < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 | paste -sd' ')
      WM_COMMAND=(env DBUS_SESSION_BUS_ADDRESS="$bus" xfwm4 --compositor=off)
      ;;
    *)
      echo "no window manager '$1'"
      return 2
      ;;
  esac
  command -v "$1" >/dev/null || { echo "$1 is not installed"; return 1; }
}

# Starts openbox, with its stock settings.
start_window_manager() {
  start_other_window_manager openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml
}

# Ends the window manager with signal $1 (TERM, KILL), reaps it, and waits
# until it has gone: its check window is no more.
end_window_manager() {
  local check
  check=$(watch_window_manager)
  kill "-$1" "$WM_PID"
  wait "$WM_PID" 2>/dev/null || true
  WM_PID=""
  poll 60 wm_gone "$check"
}

stop_window_manager() {
  [ -n "${WM_PID:-}" ] && end_process "$WM_PID"
  WM_PID=""
}

# A display, openbox on it and the game $1 shown on it; the test ends where
# one of them does not come.
start_under_window_manager() {
  start_display || exit 1
  start_window_manager || { echo "openbox did not start"; exit 1; }
  start_app "$1" || { echo "window did not appear"; exit 1; }
}

# The root window's width and height.
screen_size() { ask_screen size; }

# Ctrl+Q, checked to end the game with status 0 ($1 names the quit); then
# $kept is the game window's bounds the preferences keep and $full their
# full screen setting.
quit_and_read_kept() {
  xdotool key ctrl+q
  wait_app_exit
  check "${1:-Ctrl+Q} quits with status 0 (got $APP_STATUS)" "[ '$APP_STATUS' = 0 ]"
  kept=$("$E2E_DIR/read_prefs.py" "$HOME_DIR/$PREFS_FILE" windowList || true)
  full=$("$E2E_DIR/read_prefs.py" "$HOME_DIR/$PREFS_FILE" Fullscreen || true)
}
# Whether the bounds kept ($kept) are the windowed size, 463 x 336.
keeps_windowed_size() { [ "$(awk '{print $4, $5}' <<<"$kept")" = '463 336' ]; }

# Milliseconds since the moment ${1} (an $EPOCHREALTIME).
ms_since() { echo $(((${EPOCHREALTIME//[.,]/} - ${1//[.,]/}) / 1000)); }
# The game's own part in leaving full screen after F11: once the window
# manager has answered by taking the mark off, lag is the milliseconds until
# the frame is windowed, $1 x $2. A game that waits for its five-second
# bound on the change shows it here, however busy the machine.
windowed_lag() {
  local answered
  poll 60 eval '! full_state' || true
  answered=$EPOCHREALTIME
  poll 60 eval "has_size $1 $2 && ! full_state" || true
  lag=$(ms_since "$answered")
}

# The ids of the program's shown windows, as `xdotool search --onlyvisible
# --pid` finds them, and how many; read_app_windows sets APP_WINDOWS to
# them.
read_app_windows() { ask windows "$APP_PID" && read -ra APP_WINDOWS <<<"$SCREEN_REPLY"; }
app_windows() { read_app_windows && echo "${APP_WINDOWS[*]}"; }
shown_windows() { read_app_windows && echo "${#APP_WINDOWS[@]}"; }

# Whether the game window ($main) has the keyboard, as `xdotool
# getwindowfocus` tells.
focused() { ask focus && [ "$SCREEN_REPLY" = "$main" ]; }
# Gives the keyboard to the game window, as a click would, again until it
# has it: a window manager taking a window in may take the keyboard from it
# for a moment.
give_focus() { poll 60 eval 'ask give_focus "$main"; focused' || true; }

# Keys are handled in order: once a menu opened after them shows, every key
# before it has been handled. Opens the File menu and closes it again.
keys_handled() {
  local before
  read_app_windows || return 1
  before=${#APP_WINDOWS[@]}
  xdotool key alt+f
  poll 60 eval 'read_app_windows && [ "${#APP_WINDOWS[@]}" -gt '"$before"' ]' || return 1
  xdotool key Escape
  poll 60 eval 'read_app_windows && [ "${#APP_WINDOWS[@]}" -le '"$before"' ]'
}

# A menu of the program's window $main, opened, as a picture: popup is the
# open menu's window; menu_shot presses alt+$2 (f by default), keeps what
# opens as shot $1 once it is drawn and two shots of it agree (it may still
# be drawing), and closes it again. Keys are handled in order: once the menu
# shows, every key before it has been handled.
popup() {
  local id
  read_app_windows || return 0
  for id in "${APP_WINDOWS[@]}"; do
    [ "$id" = "$main" ] || { echo "$id"; return 0; }
  done
}
# A menu shown but not drawn yet shows what lay beneath it: drawn, it
# differs from the screen before it opened, shot $1_under.
menu_drawn() {
  still "$1" 0 window_shot "$2" && crop "$1_under" "$1_beneath" "$FRAME_REGION" &&
    [ "$(differ "$1_beneath" "$1" 0 1)" != 0 ]
}
menu_shot() {
  local id
  screen_shot "$1_under"
  xdotool key "alt+${2:-f}"
  poll 60 eval '[ -n "$(popup)" ]' || return 1
  id=$(popup)
  poll 60 menu_drawn "$1" "$id" || true
  keep_shot "$1"
  xdotool key Escape
  poll 60 eval '[ -z "$(popup)" ]'
}
# Whether menu shot $2 shows greyed out the one item in which it differs
# from shot $1: what differs lies within one item's row (less than a fifth
# of the menu's height), and there $1 has dark text and $2 only grey.
# GREYED says what was found; check_greyed checks it by the name $1.
check_greyed() {
  local greyed=no
  greyed_in "$2" "$3" && greyed=yes
  check "$1 ($GREYED)" "[ $greyed = yes ]"
}
greyed_in() {
  local differs w h x y box menu dark1 dark2
  differs=$(differ "$1" "$2")
  GREYED="$differs pixels differ"
  [ "$differs" != 0 ] || return 1
  # The box around the pixels that differ.
  read -r w h x y <<<"$(ask_screen changed_box "$SHOT_PREFIX$1" "$SHOT_PREFIX$2" "" 0)"
  box="${w}x$h+$x+$y"
  read -r _ menu <<<"$(shot_size "$1")"
  dark1=$(measure "$1" "$box" 100 grey_min)
  dark2=$(measure "$2" "$box" 100 grey_min)
  GREYED="$GREYED, within $box of a menu $menu high; darkest there $dark1% and $dark2%"
  [ $((h * 5)) -lt "$menu" ] && [ "$dark1" -lt 30 ] && [ "$dark2" -gt 50 ]
}
