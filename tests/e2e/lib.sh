# Helpers for the end-to-end tests: a private X display and the program on it.

# Starts Xvfb on a free display with a white root, so black windows show.
# Xvfb writes the display number once it is ready for clients. The number
# is drawn at random from a high range: the lowest free one may still be
# held by a display another test run is shutting down.
start_display() {
  local dfile number="" try candidate
  dfile=$(mktemp)
  for try in $(seq 20); do
    candidate=$((RANDOM % 800 + 100))
    [ -e "/tmp/.X${candidate}-lock" ] && continue
    : >"$dfile"
    Xvfb ":$candidate" -displayfd 3 -screen 0 1024x768x24 -wr -nolisten tcp 3>"$dfile" >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 600); do
      number=$(head -1 "$dfile" 2>/dev/null || true)
      [ -n "$number" ] && break
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    # A display that takes no client (seen on a loaded machine) is dropped
    # for another number.
    if [ -n "$number" ]; then
      for _ in $(seq 50); do
        xwininfo -root -display ":$number" >/dev/null 2>&1 && break 2
        sleep 0.1
      done
      kill "$XVFB_PID" 2>/dev/null || true
      number=""
    fi
  done
  rm -f "$dfile"
  if [ -z "$number" ]; then
    echo "Xvfb did not start"
    return 1
  fi
  DISPLAY=":$number"
  export DISPLAY
}

# The preferences file, below the home folder.
PREFS_FILE=data/org.fenwix.Fenwix/org.fenwix.Fenwix

stop_all() {
  [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null || true
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
  [ -n "${HOME_DIR:-}" ] && rm -rf "$HOME_DIR"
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

# Runs the program in its home (a fresh one, or the one HOME_DIR names,
# prepared by the test) and waits for its window. With PREFS_TOOL set, the
# first start's about page is taken as seen.
start_app() {
  make_home
  if [ -n "${PREFS_TOOL:-}" ]; then in_home "$PREFS_TOOL" seen || return 1; fi
  HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/config" XDG_DATA_HOME="$HOME_DIR/data" \
    QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
    LSAN_OPTIONS="suppressions=$(dirname "${BASH_SOURCE[0]}")/lsan.supp" "$1" &
  APP_PID=$!
  for _ in $(seq 600); do
    if xwininfo -root -tree 2>/dev/null | grep -q '"Fenwix"'; then
      sleep 0.5  # let it paint
      return 0
    fi
    kill -0 "$APP_PID" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# Starts openbox on the display, with its stock settings, and waits until it
# manages windows: for what a window manager decides (full screen, the frame
# it gives back). stop_window_manager ends it.
start_window_manager() {
  openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >/dev/null 2>&1 &
  WM_PID=$!
  for _ in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$WM_PID" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

stop_window_manager() {
  [ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null || true
}
