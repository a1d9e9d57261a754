#!/usr/bin/env bash
# The waits of a start that finds the single-run lock taken all end. A
# stand-in holds the lock as a run does between taking it and listening
# (lock_holder.py): the start asks again until that run listens, then ends
# with status 0, or until the lock is free, then plays; a run that never
# answers is asked for a few seconds, then the start says that the program
# runs. SIGTERM, SIGINT and SIGHUP end every wait within seconds, with
# status 0 and no file changed: a holder that does not listen yet, one that
# turns every call away, one whose queue of calls is full. Two first starts
# at once give one game and no complaint. Screenshots are kept in the build
# folder.
source "$(dirname "$0")/lib.sh"
app=$1
out=$(run_folder "$2")
holder_script="$(dirname "$0")/lock_holder.py"
# A holder and a start still running when the test ends go with it.
trap 'status=$?; end_holder; [ -n "${LATER:-}" ] && end_process "$LATER"
  [ -n "${OTHER:-}" ] && end_process "$OTHER"; stop_all $status' EXIT

start_display || exit 1
make_home
lock="$HOME_DIR/$PREFS_FILE.lock"
socket_file="$HOME_DIR/$PREFS_FILE.socket"

# Every file below the home, sockets aside: name, size, time of change and
# content; folders by name.
files() {
  (cd "$HOME_DIR" && find . -type d | sort &&
    find . -type f -printf '%p %s %T@\n' | sort && find . -type f -exec md5sum {} + | sort -k2)
}

# HOLDER: the stand-in, holding the lock once this returns; commands go to
# it with `tell`, and it logs to $holder_log.
start_holder() {
  local control
  holder_log="$out/holder-$1.log"
  control=$(mktemp -u)
  mkfifo "$control"
  python3 "$holder_script" "$lock" "$socket_file" "$holder_log" <"$control" &
  HOLDER=$!
  exec 5>"$control"
  rm -f "$control"
  poll 60 grep -qsx locked "$holder_log"
}
tell() {
  echo "$1" >&5
  poll 60 grep -qsx "$1" "$holder_log"
}
end_holder() {
  [ -n "${HOLDER:-}" ] || return 0
  exec 5>&-
  end_process "$HOLDER"
  HOLDER=""
}
calls() { grep -csx call "$holder_log" || true; }

# LATER: a start in the home, its standard error kept in $out/$1.err.
start_later() {
  env HOME="$HOME_DIR" XDG_CONFIG_HOME="$HOME_DIR/config" XDG_DATA_HOME="$HOME_DIR/data" \
    QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy \
    LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan.supp" "$app" 2>"$out/$1.err" &
  LATER=$!
}
# The start has opened the lock file: it is past its own lock and into its
# waits, with its quit signals taken. Told by what is found, not by how
# the search ends: the start opens and closes its calls' sockets meanwhile,
# and one gone before it was read fails the search. One process, so it
# answers well within the few seconds the start asks for.
opened_lock() {
  [ -n "$(find "/proc/$LATER/fd" -mindepth 1 -maxdepth 1 -lname "$lock" -print -quit 2>/dev/null)" ]
}
reaches_lock() { poll 60 eval 'opened_lock || ! kill -0 "$LATER" 2>/dev/null' && opened_lock; }
plays() { poll 90 eval 'window_shown || ! kill -0 "$LATER" 2>/dev/null' && window_shown; }
# Waits up to $1 seconds for the start's end: LATER_STATUS is its status,
# or "still running".
later_ends() {
  LATER_STATUS="still running"
  poll "$1" eval '! kill -0 "$LATER" 2>/dev/null' || return 0
  LATER_STATUS=0
  wait "$LATER" || LATER_STATUS=$?
  LATER=""
}
said() { tr '\n' ' ' <"$out/$1.err"; }
# It did not say that the program runs (the toolkit may warn of its own).
quiet() { ! grep -q 'already running' "$out/$1.err"; }
no_window() { [ -z "$(xdotool search --onlyvisible --name '^Fenwix$' 2>/dev/null)" ]; }

# Two first starts at once: the one that lost the lock asks the winner,
# again should the winner not listen yet.
echo "-- two first starts at once"
start_later first-a
OTHER=$LATER
start_later first-b
check "a window is shown" "poll 90 window_shown"
# One of them ends once it was heard; it may be either.
ended=""
one_ended() {
  for pid in "$OTHER" "$LATER"; do kill -0 "$pid" 2>/dev/null || { ended=$pid; return 0; }; done
  return 1
}
check "one of the two starts ends" "poll 60 one_ended"
status=0
wait "$ended" || status=$?
if [ "$ended" = "$OTHER" ]; then name=first-a; playing=$LATER; else name=first-b; playing=$OTHER; fi
check "it ends with status 0 (got $status)" "[ $status = 0 ]"
check "and does not say that the program runs ($(said $name))" "quiet $name"
check "one window" "[ $(xdotool search --onlyvisible --name '^Fenwix$' | wc -l) = 1 ]"
import -window root "$out/two_first_starts.png"
OTHER=""
LATER=$playing
xdotool key ctrl+q
later_ends 60
check "the game quits with status 0 (got $LATER_STATUS)" "[ '$LATER_STATUS' = 0 ]"

echo "-- the holder listens while the start asks again"
start_holder listens
before=$(files)
start_later listens
check "the start reaches its lock" reaches_lock
tell listen
later_ends 60
check "it ends with status 0 (got $LATER_STATUS)" "[ '$LATER_STATUS' = 0 ]"
check "it does not say that the program runs ($(said listens))" "quiet listens"
check "the holder was asked once ($(calls))" "[ $(calls) = 1 ]"
check "the start showed no window" no_window
check "and changed no file" "[ \"\$(files)\" = \"\$before\" ]"
end_holder

echo "-- the holder ends before it listens"
start_holder frees
start_later frees
check "the start reaches its lock" reaches_lock
tell free
end_holder
check "the start plays once the lock is free" plays
import -window root "$out/after_the_holder_ended.png"
check "it holds the lock now" "! flock -n '$lock' true"
xdotool key ctrl+q
later_ends 60
check "it quits with status 0 (got $LATER_STATUS)" "[ '$LATER_STATUS' = 0 ]"

echo "-- the holder never listens"
start_holder never
start_later never
from=$SECONDS
later_ends 90
check "the start ends with status 1 (got $LATER_STATUS)" "[ '$LATER_STATUS' = 1 ]"
check "saying that the program runs ($(said never))" "grep -qx 'Fenwix is already running.' '$out/never.err'"
echo "it ended after $((SECONDS - from)) s"
check "having shown no window" no_window
end_holder

# A quit signal ends each wait within seconds, whatever keeps the holder
# from answering: it does not listen (none), it turns calls away, or its
# queue is full. The start asks for a few seconds only, so each signal
# comes as soon as the start waits.
for row in "none INT" "refuse TERM" "full HUP"; do
  read -r mode signal <<<"$row"
  echo "-- SIG$signal while the holder's socket: $mode"
  start_holder "$mode-$signal"
  [ "$mode" = none ] || tell "$mode"
  before=$(files)
  start_later "$mode-$signal"
  check "the start reaches its lock" reaches_lock
  [ "$mode" = refuse ] && check "the holder turned a call away" "poll 60 eval '[ \$(calls) -ge 1 ]'"
  kill "-$signal" "$LATER" 2>/dev/null || true
  from=$(date +%s%3N)
  later_ends 20
  check "SIG$signal ends the start with status 0 (got $LATER_STATUS)" "[ '$LATER_STATUS' = 0 ]"
  [ "$LATER_STATUS" = "still running" ] || echo "it ended $(($(date +%s%3N) - from)) ms after the signal"
  check "it does not say that the program runs ($(said "$mode-$signal"))" "quiet $mode-$signal"
  check "it showed no window" no_window
  check "and changed no file" "[ \"\$(files)\" = \"\$before\" ]"
  [ -n "${LATER:-}" ] && end_process "$LATER"
  LATER=""
  end_holder
done

exit $failed
