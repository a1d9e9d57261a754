#!/usr/bin/env bash
# The tests' preferences tool never shows a window: a file without a game
# reads as none, a kept game reads back, and a damaged file or kept game is
# reported on standard error with status 1, the file left as it was.
here=$(dirname "$0")
source "$here/lib.sh"
tool=$1

# Runs the tool in the home; its output goes to $out, its status to $status
# (124: it did not end within a minute).
tool() {
  status=0
  out=$(in_home timeout -s KILL 60 "$tool" "$@" 2>&1 | grep -v XDG_RUNTIME_DIR) || status=${PIPESTATUS[0]}
}
# Runs the tool with the preferences file holding the bytes $1.
with_file() {
  printf "$1" >"$HOME_DIR/$PREFS_FILE"
  shift
  tool "$@"
}

make_home
rm -f "$HOME_DIR/$PREFS_FILE"
tool show
check "no file: no game ($out)" "[ $status = 0 ] && grep -q '^no game' <<<\"\$out\""
tool game
tool show
check "a kept game reads back ($out)" "[ $status = 0 ] && grep -q '^game level=3 score=1234' <<<\"\$out\""

for command in show seen game; do
  with_file '\x01\x05hello\x09abc' "$command"
  check "damaged file, $command: status 1 ($status)" "[ $status = 1 ]"
  check "damaged file, $command: said so ($out)" "grep -q 'preferences file is damaged' <<<\"\$out\""
  check "damaged file, $command: left as it was" \
    "cmp -s <(printf '\x01\x05hello\x09abc') \"\$HOME_DIR/\$PREFS_FILE\""
done
"$here/write_prefs.py" "$HOME_DIR/$PREFS_FILE" "GameState=xyzzy"
tool show
check "damaged kept game: status 1 ($status)" "[ $status = 1 ]"
check "damaged kept game: said so ($out)" "grep -q 'kept game is damaged' <<<\"\$out\""

exit $failed
