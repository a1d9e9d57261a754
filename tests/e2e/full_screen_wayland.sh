#!/usr/bin/env bash
# Full screen on Wayland: the game as a Wayland client of weston (its X11
# back end, on the test's own Xvfb). The compositor says nothing of where a
# window lies, and there is no mark of full screen to read: the game knows
# full screen by its frame's size. F11 fills weston's screen and the next
# F11, pressed as soon as the game covers the screen, gives the window back,
# and so on: each F11 acts once the last change shows. A quit keeps full
# screen off after an even number of them. The screenshots are kept in the
# build folder.
source "$(dirname "$0")/lib.sh"
app=$1
out=$(run_folder "$2")
command -v weston >/dev/null || { echo "weston is not installed"; exit 1; }
trap 'status=$?; [ -z "${WESTON_PID:-}" ] || end_process "$WESTON_PID"; stop_all $status' EXIT

start_display || exit 1
make_home
# weston's screen, a window on the X display at its top left.
out_w=960
out_h=700
runtime="$HOME_DIR/runtime"
mkdir -m 700 "$runtime"
XDG_RUNTIME_DIR=$runtime weston --backend=x11-backend.so --width=$out_w --height=$out_h \
  --use-pixman --socket=fenwix-test >"$out/weston.log" 2>&1 &
WESTON_PID=$!
poll 60 eval '[ -S "$runtime/fenwix-test" ] || ! kill -0 $WESTON_PID 2>/dev/null' || true
[ -S "$runtime/fenwix-test" ] || { echo "weston did not start"; cat "$out/weston.log"; exit 1; }

SHOT_PREFIX=wayland_
shot() { screen_shot "$1" "${out_w}x$out_h+0+0"; }
# weston's desktop shows its panel and background before the game starts;
# the panel's clock aside, the game is what differs from it. The still
# picture of weston's screen: two shots in a row agree.
poll 60 still desktop || true
keep_shot desktop

if [ -n "${PREFS_TOOL:-}" ]; then in_home "$PREFS_TOOL" seen || exit 1; fi
env HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/config" XDG_DATA_HOME="$HOME_DIR/data" \
  XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=fenwix-test QT_QPA_PLATFORM=wayland \
  SDL_AUDIODRIVER=dummy LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan.supp" "$app" &
APP_PID=$!
# The game's window: where the screen differs from the desktop, below the
# panel, by more than a few pixels.
box=""
found() {
  shot now
  box=$(ask_screen changed_box wayland_desktop wayland_now "${out_w}x$((out_h - 40))+0+40" 5) || return 1
  read -r bw bh _ _ <<<"$box"
  [ "$bw" -gt 300 ] && [ "$bh" -gt 300 ]
}
poll 90 found || { echo "window did not appear"; exit 1; }
poll 60 still windowed || true
keep_shot windowed
found
read -r bw bh bx by <<<"$box"
by=$((by + 40))
echo "the game's window: ${bw}x$bh at $bx,$by"
# Its title bar, drawn by the toolkit, takes the keyboard when clicked.
xdotool mousemove $((bx + bw / 2)) $((by + 10)) click 1
xdotool mousemove $((out_w - 5)) $((out_h - 5))

# The far corner of weston's screen, 5 pixels in: the game's black (below
# 100 per mille) in full screen, the desktop's background (over 300) while
# the game is windowed.
filled() { shot now && covered now 100 5; }
uncovered() { shot now && ! covered now 301 5; }

for n in 1 2 3 4; do
  xdotool key F11
  if [ $((n % 2)) = 1 ]; then
    poll 60 filled || true
    keep_shot now "full_$n"
    check "F11 $n fills weston's screen (the far corner's mean $(far_corner now 5) per mille)" filled
  else
    poll 60 uncovered || true
    keep_shot now "windowed_$n"
    check "F11 $n, as soon as full screen showed, gives the window back (the far corner's mean $(far_corner now 5) per mille)" \
      uncovered
  fi
done

quit_and_read_kept
check "the preferences keep full screen off ($full)" "[ '$full' = false ]"

[ "$failed" = 0 ] || exit 1
echo "all passed"
