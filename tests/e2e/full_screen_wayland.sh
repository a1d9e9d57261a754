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

shot() { import -window root -crop "${out_w}x$out_h+0+0" +repage "$out/wayland_$1.png"; }
# The still picture of weston's screen: two shots in a row agree.
still() {
  shot "$1"
  cp "$out/wayland_$1.png" "$out/wayland_$1_prev.png"
  shot "$1"
  [ "$(compare -metric AE "$out/wayland_$1_prev.png" "$out/wayland_$1.png" null: 2>&1 || true)" = 0 ]
}
# weston's desktop shows its panel and background before the game starts;
# the panel's clock aside, the game is what differs from it.
poll 60 still desktop || true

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
  box=$(convert "$out/wayland_desktop.png" "$out/wayland_now.png" -compose difference -composite \
    -crop "${out_w}x$((out_h - 40))+0+40" +repage -threshold 5% -trim -format '%w %h %X %Y' info: \
    2>/dev/null) || return 1
  read -r bw bh _ _ <<<"$box"
  [ "$bw" -gt 300 ] && [ "$bh" -gt 300 ]
}
poll 90 found || { echo "window did not appear"; exit 1; }
poll 60 still windowed || true
found
read -r bw bh bx by <<<"$box"
by=$((by + 40))
echo "the game's window: ${bw}x$bh at $bx,$by"
# Its title bar, drawn by the toolkit, takes the keyboard when clicked.
xdotool mousemove $((bx + bw / 2)) $((by + 10)) click 1
xdotool mousemove $((out_w - 5)) $((out_h - 5))

# The far corner of weston's screen: the game's black in full screen, the
# desktop's background while the game is windowed.
corner() {
  shot now
  convert "$out/wayland_now.png" -crop "40x40+$((out_w - 45))+$((out_h - 45))" +repage \
    -colorspace gray -format '%[fx:mean]' info:
}
covered() { [ "$(awk -v m="$(corner)" 'BEGIN {print (m < 0.1)}')" = 1 ]; }
uncovered() { [ "$(awk -v m="$(corner)" 'BEGIN {print (m > 0.3)}')" = 1 ]; }

for n in 1 2 3 4; do
  xdotool key F11
  if [ $((n % 2)) = 1 ]; then
    poll 60 covered || true
    shot "full_$n"
    check "F11 $n fills weston's screen (the far corner's mean $(corner))" covered
  else
    poll 60 uncovered || true
    shot "windowed_$n"
    check "F11 $n, as soon as full screen showed, gives the window back (the far corner's mean $(corner))" \
      uncovered
  fi
done

quit_and_read_kept
check "the preferences keep full screen off ($full)" "[ '$full' = false ]"

[ "$failed" = 0 ] || exit 1
echo "all passed"
