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

# Runs a command until it succeeds, for at most $1 seconds; fails when it
# never did.
poll() {
  local limit=$1
  shift
  local end=$((SECONDS + limit))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

# Runs one check, an expression, and reports it by its name $1. A test goes
# on past a failed check and fails at its end, so every check is seen.
failed=0
check() {
  if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; failed=1; fi
}

# The game window's frame as the window system has it, menu bar and
# content: left, top, width, height.
window_frame() {
  xwininfo -name Fenwix | awk '/Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
    /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}
# The top left of the content area, 463 x 336 below the menu bar: "x y".
content_origin() {
  local x y w h
  read -r x y w h <<<"$(window_frame)"
  echo "$x $((y + h - 336))"
}

# Starts Xvfb, with a white root so black windows show, for the whole test.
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
    sleep 0.1
  done
  rm -f "$dfile"
  if [ -z "$number" ]; then
    echo "Xvfb did not start"
    show_display_log
    return 1
  fi
  DISPLAY=":$number"
  export DISPLAY
  display_answers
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

# The preferences file, below the home folder.
PREFS_FILE=data/org.fenwix.Fenwix/org.fenwix.Fenwix

# Ends process $1 (SIGTERM, SIGKILL when it outlives 20 s) and reaps it.
end_process() {
  kill "$1" 2>/dev/null || return 0
  poll 20 eval "! kill -0 $1 2>/dev/null" || kill -KILL "$1" 2>/dev/null
  wait "$1" 2>/dev/null || true
}

# Ends the program, the window manager and the display and removes the
# home. As the EXIT trap it takes the script's status ($1 when called from
# another trap) and shows the server's log after a failure. The server is
# reaped before the test ends, so nothing of it outlives the test.
stop_all() {
  local status=${1:-$?}
  [ -n "${APP_PID:-}" ] && end_process "$APP_PID"
  APP_PID=""
  stop_window_manager
  [ "$status" = 0 ] || show_display_log
  [ -n "${XVFB_PID:-}" ] && end_process "$XVFB_PID"
  XVFB_PID=""
  [ -n "${XVFB_LOG:-}" ] && rm -f "$XVFB_LOG"
  [ -n "${HOME_DIR:-}" ] && rm -rf "$HOME_DIR"
  return 0
}

# The program's home, made on first use and kept across its starts. The
# start-up update check asks a closed local port, never the internet.
make_home() {
  [ -n "${HOME_DIR:-}" ] && return 0
  HOME_DIR=$(mktemp -d)
  "$(dirname "${BASH_SOURCE[0]}")/write_prefs.py" "$HOME_DIR/$PREFS_FILE" \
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
  local info x y w h
  info=$(xwininfo -name Fenwix 2>/dev/null) || return 1
  grep -q 'Map State: IsViewable' <<<"$info" || return 1
  x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
  y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
  w=$(awk '/Width:/ {print $2}' <<<"$info")
  h=$(awk '/Height:/ {print $2}' <<<"$info")
  [ "$(import -window root -crop "${w}x$h+$x+$y" +repage -colorspace gray \
    -format '%[fx:standard_deviation > 0.02]' info: 2>/dev/null)" = 1 ]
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
# window is shown and painted. With PREFS_TOOL set, the first start's about
# page is taken as seen; with SLOW_CLOCK set, the program's clock runs that
# many times slower; with APP_ERR set, the program's standard error goes to
# that file.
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
    LSAN_OPTIONS="suppressions=$(dirname "${BASH_SOURCE[0]}")/lsan.supp" "$1" \
    2>"${APP_ERR:-/dev/stderr}" &
  APP_PID=$!
  local end=$((SECONDS + 90))
  until window_shown; do
    kill -0 "$APP_PID" 2>/dev/null || return 1
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

# Takes shot $1 with the script's own `shot` until the command $2 holds,
# for at most 60 s; fails when it never did (the shot is the last one).
until_shot() {
  local end=$((SECONDS + 60))
  while :; do
    shot "$1"
    eval "$2" && return 0
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

# Waits until the program has ended, for up to a minute, and reaps it:
# APP_STATUS is its exit status, or "still running".
wait_app_exit() {
  APP_STATUS="still running"
  poll 60 eval '! kill -0 "$APP_PID" 2>/dev/null' || return 0
  APP_STATUS=0
  wait "$APP_PID" || APP_STATUS=$?
  APP_PID=""
}

# The cells of a 20 x 20 board in a shot of the window's content area (the
# board's picture at (25, 35), cells of 15 pixels), one line per row from
# the top: "#" a block, "+" the pale drop guide, "." empty. A cell is read at
# its centre, by its colour's saturation (the backdrop is grey).
board_cells() {
  convert "$1" -crop 300x300+25+35 +repage -sample '20x20!' -colorspace HSB -channel G \
    -separate +channel -depth 8 txt:- |
    awk -F'[,:() ]+' 'NR > 1 {
        cell[$2 "," $1] = $3 > 115 ? "#" : ($3 > 25 ? "+" : ".")
      }
      END {
        for (r = 0; r < 20; r++) {
          line = ""
          for (c = 0; c < 20; c++) line = line cell[r "," c]
          print line
        }
      }'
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

# Starts openbox on the display, with its stock settings, and waits until it
# manages windows: for what a window manager decides (full screen, the frame
# it gives back). stop_window_manager ends it.
start_window_manager() {
  openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >/dev/null 2>&1 &
  WM_PID=$!
  poll 60 eval "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    ! kill -0 $WM_PID 2>/dev/null" && kill -0 "$WM_PID" 2>/dev/null
}

# Starts another window manager, the command given, with a home of its own
# below the game's, and waits until it says it runs: its check window names
# itself.
start_other_window_manager() {
  make_home
  mkdir -p "$HOME_DIR/wm"
  HOME="$HOME_DIR/wm" "$@" >/dev/null 2>&1 &
  WM_PID=$!
  manager_runs() {
    local id
    id=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | awk '/window id/ {print $NF}')
    [ -n "$id" ] && xprop -id "$id" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "$id"
  }
  poll 60 eval "manager_runs || ! kill -0 $WM_PID 2>/dev/null" && kill -0 "$WM_PID" 2>/dev/null
}

# A display, openbox on it and the game $1 shown on it; the test ends where
# one of them does not come.
start_under_window_manager() {
  start_display || exit 1
  start_window_manager || { echo "openbox did not start"; exit 1; }
  start_app "$1" || { echo "window did not appear"; exit 1; }
}

# The root window's width and height.
screen_size() {
  xwininfo -root | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}'
}

# Ctrl+Q, checked to end the game with status 0 ($1 names the quit); then
# $kept is the game window's bounds the preferences keep and $full their
# full screen setting.
quit_and_read_kept() {
  xdotool key ctrl+q
  wait_app_exit
  check "${1:-Ctrl+Q} quits with status 0 (got $APP_STATUS)" "[ '$APP_STATUS' = 0 ]"
  kept=$("$(dirname "${BASH_SOURCE[0]}")/read_prefs.py" "$HOME_DIR/$PREFS_FILE" windowList || true)
  full=$("$(dirname "${BASH_SOURCE[0]}")/read_prefs.py" "$HOME_DIR/$PREFS_FILE" Fullscreen || true)
}

stop_window_manager() {
  [ -n "${WM_PID:-}" ] && end_process "$WM_PID"
  WM_PID=""
}

# A menu of the program's window $main, opened, as a picture: popup is the
# open menu's window; menu_shot presses alt+$2 (f by default), saves what
# opens as $out/$1.png once two shots of it agree (it may still be
# drawing), and closes it again. Keys are handled in order: once the menu
# shows, every key before it has been handled.
popup() { xdotool search --onlyvisible --pid "$APP_PID" 2>/dev/null | grep -vx "$main" | head -1; }
menu_still() {
  cp "$out/$2.png" "$out/$2_prev.png"
  import -window "$1" "$out/$2.png"
  compare -metric AE "$out/$2_prev.png" "$out/$2.png" null: 2>/dev/null
}
menu_shot() {
  local id
  xdotool key "alt+${2:-f}"
  poll 60 eval '[ -n "$(popup)" ]' || return 1
  id=$(popup)
  import -window "$id" "$out/$1.png"
  poll 60 menu_still "$id" "$1" || true
  xdotool key Escape
  poll 60 eval '[ -z "$(popup)" ]'
}
# Whether menu shot $2 shows greyed out the one item in which it differs
# from shot $1: what differs lies within one item's row (less than a fifth
# of the menu's height), and there $1 has dark text and $2 only grey.
# GREYED says what was found.
greyed_in() {
  local differs box rows menu dark1 dark2
  differs=$(compare -metric AE "$out/$1.png" "$out/$2.png" null: 2>&1 || true)
  GREYED="$differs pixels differ"
  [ "$differs" != 0 ] || return 1
  # The box around the pixels that differ: WxH+X+Y.
  box=$(convert "$out/$1.png" "$out/$2.png" -compose difference -composite -threshold 0 \
    -trim -format '%wx%h%X%Y' info:) || return 1
  rows=${box#*x}
  rows=${rows%%[+-]*}
  menu=$(identify -format '%h' "$out/$1.png")
  darkest() {
    convert "$out/$1.png" -crop "$box" +repage -colorspace gray -format '%[fx:int(100*minima)]' info:
  }
  dark1=$(darkest "$1")
  dark2=$(darkest "$2")
  GREYED="$GREYED, within $box of a menu $menu high; darkest there $dark1% and $dark2%"
  [ $((rows * 5)) -lt "$menu" ] && [ "$dark1" -lt 30 ] && [ "$dark2" -gt 50 ]
}
