#!/usr/bin/env bash
# Bursts of F11 under a real window manager (openbox), the presses 0 to
# 150 ms apart, faster than the window manager answers on a loaded machine,
# and a few presses with the window manager held still until the game has
# handled them all.
# From the moment the window manager's state and the frame agree, the game
# looks as the window is within two seconds beside a full processor load,
# not counting the time it waits for a processor (the lag is printed).
# Once the presses are handled and the window manager is done, the window
# is whole: full screen, or windowed at its size with its menu bar, and it
# looks as it did; one F11 takes it to the other state and one more back,
# so the game and the window agree. A quit in full screen keeps full screen
# on and the windowed bounds, never the screen's, and so does a quit soon
# after a burst, with the state the screen showed. The screenshots are kept
# in the build folder.
source "$(dirname "$0")/lib.sh"
app=$1
out=$(run_folder "$2")
# A window manager left held still would hold up the end by 20 s.
trap 'status=$?; [ -z "${WM_PID:-}" ] || kill -CONT "$WM_PID" 2>/dev/null; stop_all $status' EXIT

# Once settled in state $2, the window looks as it does in that state (in
# full screen the game covers the screen, its far corner too), and one F11
# takes it to the other and one more back. $1 names the step.
whole_and_toggles() {
  local to
  poll 60 looks_like "$2" || true
  check "$1: and looks as it does $2" "looks_like $2"
  if [ "$2" = full ]; then check "$1: the game covers the screen" "covered now"; fi
  for to in "$(other "$2")" "$2"; do
    xdotool key F11
    poll 60 looks_like "$to" || true
    check "$1: F11 makes it $to ($(wm_state))" "looks_like $to"
  done
}

start_under_window_manager "$app"
read -r screen_w screen_h < <(screen_size)
read -r _ _ width height <<<"$(window_frame)"

SHOT_PREFIX=burst_
shot() { screen_shot "$1"; }
# What the window manager shows: "full" (the state and the screen's size),
# "windowed" (neither, at the game's size) or "between"; read_wm_state sets
# WM_STATE to it.
read_wm_state() {
  local marked=no
  full_state && marked=yes
  if [ $marked = yes ] && has_size "$screen_w" "$screen_h"; then
    WM_STATE=full
  elif [ $marked = no ] && has_size "$width" "$height"; then
    WM_STATE=windowed
  else
    WM_STATE=between
  fi
}
wm_state() { read_wm_state && echo "$WM_STATE"; }
is_state() { read_wm_state && [ "$WM_STATE" = "$1" ]; }
# The part of a shot that shows the game: the whole screen in full screen,
# the window's frame (menu bar and content) when windowed.
game_part() { read_frame && crop "$1" "$2" "$FRAME_REGION"; }
# Whether the screen shows the game in state $1 as the reference shot of
# that state shows it: fewer pixels differ by more than 1 %. In full screen
# the title's glyph edges may come out a shade apart from one entry to the
# next; a layout for another size, or a menu bar gone, differs in far more.
looks_like() {
  local most=50
  [ "$1" = full ] && most=$((screen_w * screen_h / 100))
  is_state "$1" || return 1
  shot now
  game_part now now_game
  [ "$(differ "ref_$1" now_game 1 "$most")" -lt "$most" ]
}

# The state the window settles in: the same whole state on both sides of a
# pass through the game's key handling, so nothing is still on its way.
settled() {
  local first second
  for _ in $(seq 10); do
    keys_handled || return 1
    poll 60 eval '! is_state between' || return 1
    first=$(wm_state)
    keys_handled || return 1
    second=$(wm_state)
    [ "$first" = "$second" ] && { echo "$first"; return 0; }
  done
  return 1
}
other() { [ "$1" = full ] && echo windowed || echo full; }

# What each state looks like, from a calm change each way: the picture two
# shots in a row agree on once the game has handled the change, so a layout
# still drawing on a loaded machine is not taken for it. In full screen the
# game covers the whole screen, its far corner too.
keys_handled || true
poll 60 still still || true
game_part still ref_windowed
keep_shot ref_windowed
xdotool key F11
poll 60 is_state full || true
check "F11 fills the screen ($(wm_state))" "is_state full"
keys_handled || true
poll 60 eval 'still still && covered still' || true
check "the game covers the screen" "covered still"
game_part still ref_full
keep_shot ref_full
xdotool key F11
poll 60 looks_like windowed || true
check "F11 gives the window back as it was" "looks_like windowed"

# How long the game takes to look as the window is, from the moment the
# window manager's state and the frame agree on full screen or windowed:
# sets lag in ms, waited to the part of it the game's main thread spent
# waiting for a processor, and own to the rest. The game's content follows
# the frame at once: a loaded machine takes a few hundred milliseconds of
# the game's own to lay it out and draw it, far less than the five seconds
# a game waiting for its bound on the change would add. On a machine many
# times oversubscribed the wait for a processor can be seconds more; it is
# the machine's, not the game's. The screen reader watches the screen, a
# few times a second.
look_lag() {
  local result
  result=$(ask_screen look_lag burst_ref_full burst_ref_windowed "$width" "$height" 60 "$APP_PID") || true
  read -r _ lag waited <<<"$result"
  if [ -n "${waited:-}" ]; then own=$((lag - waited)); else lag=timeout waited=0 own=timeout; fi
}
quick() { [ "$own" != timeout ] && [ "$own" -lt 2000 ]; }

# Bursts of 3 to 21 presses, each 0 to 150 ms after the one before, from
# a fixed sequence: one xdotool keeps the pace.
seed=7
next() {
  seed=$(((seed * 1103515245 + 12345) % 2147483648))
  drawn=$((seed / 65536 % $1))
}
# The next burst; sets presses.
burst() {
  local keys=(key F11)
  next 19
  presses=$((3 + drawn))
  for _ in $(seq 2 "$presses"); do
    next 151
    keys+=(sleep "$(printf '0.%03d' "$drawn")" key F11)
  done
  xdotool "${keys[@]}"
}
n=0
for _ in $(seq 6); do
  n=$((n + 1))
  burst
  look_lag || true
  check "burst $n: the game looks as the window is $lag ms after they agree ($waited ms waiting for a processor)" quick
  state=$(settled) || state="never settled"
  keep_screen "after_$n"
  check "burst $n of $presses presses: the window settles whole ($state)" "[ '$state' = full ] || [ '$state' = windowed ]"
  [ "$state" = full ] || [ "$state" = windowed ] || continue
  whole_and_toggles "burst $n" "$state"
done

# A window manager that answers only after the game has handled every
# press: it is held still meanwhile.
n=0
for presses in 2 3 1 2; do
  n=$((n + 1))
  from=$(settled) || from="never settled"
  kill -STOP "$WM_PID"
  for _ in $(seq "$presses"); do xdotool key F11; done
  keys_handled || true
  kill -CONT "$WM_PID"
  look_lag || true
  check "late answer $n: the game looks as the window is $lag ms after they agree ($waited ms waiting for a processor)" quick
  state=$(settled) || state="never settled"
  keep_screen "late_$n"
  check "late answer $n, $presses presses from $from: the window settles whole ($state)" \
    "[ '$state' = full ] || [ '$state' = windowed ]"
  [ "$state" = full ] || [ "$state" = windowed ] || continue
  whole_and_toggles "late answer $n" "$state"
done

# A quit in full screen: full screen at the next start, in the windowed
# bounds.
is_state full || xdotool key F11
poll 60 is_state full || true
check "F11 fills the screen for the quit" "is_state full"
quit_and_read_kept
check "the preferences keep full screen on ($full)" "[ '$full' = true ]"
check "and the windowed size ($kept)" keeps_windowed_size

# Quits soon after bursts: once the game has handled the presses and the
# window manager has answered, whatever the game may still have to lay out.
# The preferences keep the state the screen showed and the windowed size,
# and the next start comes back in that state, whole.
for n in 1 2 3; do
  start_app "$app" || { echo "window did not come back"; exit 1; }
  if [ "$full" = true ]; then
    poll 60 eval 'is_state full && { shot now; covered now; }' || true
    check "the start after quit $n fills the screen again, covered ($(wm_state))" \
      "is_state full && covered now"
  else
    poll 60 is_state windowed || true
    check "the start after quit $n is windowed ($(wm_state))" "is_state windowed"
  fi
  burst
  keys_handled || true
  poll 60 eval '! is_state between' || true
  state=$(wm_state)
  quit_and_read_kept "quit $n after $presses presses ($state):"
  check "quit $n: the preferences keep what the screen showed ($full, $state)" \
    "[ '$full' = \"\$([ '$state' = full ] && echo true || echo false)\" ]"
  check "quit $n: and the windowed size ($kept)" keeps_windowed_size
done

[ "$failed" = 0 ] || exit 1
echo "all passed"
