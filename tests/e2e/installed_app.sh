#!/usr/bin/env bash
# The build installs as a desktop application: the bundle under lib/fenwix,
# a launcher link in bin, a desktop entry that desktop-file-validate
# accepts and the icon in the hicolor theme. The launcher, found on PATH
# by the entry's Exec and started from another folder with a fresh home,
# shows the window with the bundle's pictures, its icon and the class the
# entry names; Ctrl+Q quits it with status 0. The README's removal command
# leaves nothing behind. The icon at 48 and 256 pixels is kept in the
# build folder, with a shot of the window.
source "$(dirname "$0")/lib.sh"
cmake=$1
build=$2
source_dir=$3
out=$(run_folder "$4")

prefix=$(mktemp -d)
started_in=$(mktemp -d)
cleanup() {
  stop_all
  rm -rf "$prefix" "$started_in"
}
trap cleanup EXIT

"$cmake" --install "$build" --prefix "$prefix" >/dev/null || { echo "install failed"; exit 1; }

# The layout.
bundle=$prefix/lib/fenwix
check "the program in the bundle" "[ -x '$bundle/bin/fenwix' ] && [ ! -L '$bundle/bin/fenwix' ]"
check "the bundle's Resources, all of them" \
  "diff <(ls '$build/Fenwix/Resources') <(ls '$bundle/Resources') >/dev/null"
check "the launcher is a relative link to it ($(readlink "$prefix/bin/fenwix" || true))" \
  "[ -L '$prefix/bin/fenwix' ] && [ \"\$(readlink '$prefix/bin/fenwix')\" = ../lib/fenwix/bin/fenwix ]"

entry=$prefix/share/applications/org.fenwix.Fenwix.desktop
check "the desktop entry" "[ -f '$entry' ]"
validation=$(desktop-file-validate "$entry" 2>&1) && valid=1 || valid=0
[ -z "$validation" ] || echo "$validation"
check "desktop-file-validate accepts it" \
  "[ $valid = 1 ] && ! grep -qiE 'error|warning' <<<\"\$validation\""
key() { sed -n "s/^$1=//p" "$entry"; }
check "its Name ($(key Name))" "[ \"\$(key Name)\" = Fenwix ]"
check "a one-line Comment ($(key Comment))" "[ -n \"\$(key Comment)\" ] && [ \$(grep -c '^Comment=' '$entry') = 1 ]"
check "Exec=fenwix" "[ \"\$(key Exec)\" = fenwix ]"
check "Icon=org.fenwix.Fenwix" "[ \"\$(key Icon)\" = org.fenwix.Fenwix ]"
check "Categories=Game;BlocksGame;" "[ \"\$(key Categories)\" = 'Game;BlocksGame;' ]"

icons=$prefix/share/icons/hicolor
check "the scalable icon" "cmp -s '$icons/scalable/apps/org.fenwix.Fenwix.svg' \
  '$source_dir/resources/desktop/AppIcon.svg'"
for size in 48 128 256; do
  png=$icons/${size}x${size}/apps/org.fenwix.Fenwix.png
  got=$(identify -format '%wx%h' "$png" 2>/dev/null || echo none)
  check "the ${size}-pixel icon ($got)" "[ '$got' = ${size}x${size} ]"
done
cp "$icons/48x48/apps/org.fenwix.Fenwix.png" "$out/icon_48.png"
cp "$icons/256x256/apps/org.fenwix.Fenwix.png" "$out/icon_256.png"

# What software centres read: AppStream metainfo that appstreamcli accepts
# without an error or a warning, whose launchable is the entry installed
# beside it and whose latest release is the version built.
metainfo=$prefix/share/metainfo/org.fenwix.Fenwix.metainfo.xml
check "the metainfo" "[ -f '$metainfo' ]"
for how in "validate --no-net $metainfo" "validate-tree --no-net $prefix"; do
  # shellcheck disable=SC2086 # the command's words
  said=$(appstreamcli $how 2>&1) && ok=1 || ok=0
  [ "$ok" = 1 ] && ! grep -qE '^[EW]: ' <<<"$said" || echo "$said"
  check "appstreamcli ${how%% *} accepts it" \
    "[ $ok = 1 ] && ! grep -qE '^[EW]: ' <<<\"\$said\""
done
tag() { sed -n "s|.*<$1[^>]*>\(.*\)</$1>.*|\1|p" "$metainfo" 2>/dev/null; }
check "its id ($(tag id))" "[ \"\$(tag id)\" = org.fenwix.Fenwix ]"
check "its launchable, the entry ($(tag launchable))" \
  "[ -f \"$prefix/share/applications/\$(tag launchable)\" ]"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=\([0-9]*\.[0-9]*\).*/\1/p' "$build/CMakeCache.txt")
release=$(grep -so '<release [^>]*version="[^"]*"' "$metainfo" | head -n 1 | sed 's/.*version="//; s/"$//' || true)
check "its latest release, the version built ($release, $version)" \
  "[ -n '$version' ] && [ '$release' = '$version' ]"
check "no project licence while there is none" "! grep -qs project_license '$metainfo'"

# The launcher as the desktop starts it: by the entry's Exec, on PATH, from
# a folder that holds no Resources.
start_display || exit 1
cd "$started_in"
export PATH="$prefix/bin:$PATH"
start_app "$(key Exec)" || { echo "window did not appear"; exit 1; }

# Per mille of a region's pixels in near white.
white() { measure installed "$1" 1000 grey_above 80; }
# Pictures from the bundle: the trophy on the toolbar's highscore button
# and the close button of the about page that a first start shows. Without
# them both places stay dark.
trophy=16x16+378+9
close=12x12+65+70
pictures() { [ "$(white $trophy)" -gt 100 ] && [ "$(white $close)" -gt 20 ]; }
pictures_shown() { content_shot installed && pictures; }
poll 60 pictures_shown || true
keep_shot installed
check "the bundle's pictures (trophy $(white $trophy), close button $(white $close))" pictures

class=$(xprop -name Fenwix WM_CLASS | sed -n 's/.*", "\(.*\)"$/\1/p' || true)
check "the window's class is the entry's StartupWMClass ($class)" \
  "[ -n '$class' ] && [ '$class' = \"\$(key StartupWMClass)\" ]"
# The whole property: xprop cuts long ones short unless told.
window_icons=$(xprop -len 1000000 -name Fenwix _NET_WM_ICON |
  grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ' || true)
check "the window's icon (${window_icons:-none})" \
  "grep -q '(48 x 48)' <<<'$window_icons' && grep -q '(256 x 256)' <<<'$window_icons'"

xdotool key ctrl+q
wait_app_exit
check "Ctrl+Q quits with status 0 (got $APP_STATUS)" "[ '$APP_STATUS' = 0 ]"

# The README's command for ~/.local, run on this prefix.
removal=$(awk '/^    rm -r ~\/\.local\// {on = 1} on {print; if ($0 !~ /\\$/) exit}' "$source_dir/README.md")
check "the README says how to remove it" "[ -n '$removal' ]"
if [ -n "$removal" ]; then
  eval "${removal//\~\/.local/$prefix}"
  left=$(find "$prefix" \( -type f -o -type l \) | sed "s|^$prefix/||" | tr '\n' ' ')
  check "which removes everything (left: ${left:-nothing})" \
    "[ -z '$left' ] && [ ! -e '$prefix/lib/fenwix' ]"
fi

[ "$failed" = 0 ] || exit 1
echo "all passed"
