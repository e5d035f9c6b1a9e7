#!/bin/sh
# The real program on a real X server (Xvfb at 96 dpi) under a window manager (Openbox),
# as a person sees it: the window's size, icon, title-bar actions and place on the screen, the
# controls where they belong, the packet prefix on the clipboard, the context menu, and a
# close that ends the program with status 0.
# Usage: window_test.sh <path-to-reelwright> <artifacts-folder>
# Leaves window_test.png (the screen) and the logs in the artifacts folder.
set -eu

program=$1
artifacts=$2

. "$(dirname "$0")/../support/x11.sh"

need Xvfb xvfb
need openbox openbox
need wmctrl wmctrl
need xdotool xdotool
need xwininfo x11-utils
need xprop x11-utils
need xdpyinfo x11-utils
need xclip xclip
need pgrep procps
need import imagemagick
need convert imagemagick
make_work_folder "$artifacts"

# The program keeps its settings beside itself: run a copy, never the build tree's.
cp "$program" "$work/reelwright"

start_xvfb -dpi 96

openbox --sm-disable >"$artifacts/window_test.openbox.log" 2>&1 &
pids="$pids $!"
wait_for wmctrl -m || fail "Openbox did not start (see window_test.openbox.log)"

# timeout ends a program that would not close (status 124) and passes on its status.
(cd "$work" && exec timeout 60 ./reelwright) 2>"$artifacts/window_test.reelwright.log" &
program_pid=$!
pids="$pids $program_pid"

wait_for window_named Reelwright || fail "no window captioned Reelwright appeared"
window=$(window_named Reelwright)

# Outer frame: left, right, top and bottom borders that the window manager adds.
wait_for xprop -id "$window" -notype _NET_FRAME_EXTENTS
set -- $(xprop -id "$window" -notype _NET_FRAME_EXTENTS | tr -cs '0-9' ' ')
frame_left=$1 frame_right=$2 frame_top=$3 frame_bottom=$4

info=$(xwininfo -id "$window")
field() { echo "$info" | sed -n "s/^ *$1: *//p"; }
left=$(field 'Absolute upper-left X')
top=$(field 'Absolute upper-left Y')
width=$(field Width)
height=$(field Height)

import -window root "$artifacts/window_test.png"

[ "$width" = 227 ] && [ "$height" = 119 ] ||
  fail "client area is ${width}x${height}, not 227x119"

# Centred by its outer size; the frame's size is known only once the window is mapped, so
# allow at most the frame itself.
outer_width=$((width + frame_left + frame_right))
outer_height=$((height + frame_top + frame_bottom))
off_x=$((left - frame_left - (1024 - outer_width) / 2))
off_y=$((top - frame_top - (768 - outer_height) / 2))
[ "${off_x#-}" -le $((frame_left + frame_right)) ] &&
  [ "${off_y#-}" -le $((frame_top + frame_bottom)) ] ||
  fail "window at $left,$top is not centred on the 1024x768 screen"

# Every size of the icon reaches the window manager, which picks one for each place. xprop
# reads only the start of a long property unless told how much.
icon=$(xprop -len 1000000 -id "$window" _NET_WM_ICON)
for size in 16 32 48 256; do
  case $icon in *"Icon ($size x $size)"*) ;; *) fail "the window's icon has no ${size}x$size image" ;; esac
done

actions=$(xprop -id "$window" -notype _NET_WM_ALLOWED_ACTIONS)
for action in _NET_WM_ACTION_CLOSE _NET_WM_ACTION_MINIMIZE; do
  case $actions in *"$action"*) ;; *) fail "the window manager offers no $action" ;; esac
done
for action in _NET_WM_ACTION_MAXIMIZE_HORZ _NET_WM_ACTION_MAXIMIZE_VERT _NET_WM_ACTION_RESIZE; do
  case $actions in *"$action"*) fail "the window manager offers $action" ;; esac
done

# The controls, checked on the screen: a point inside each differs from the window's
# background, and the points around it are background.
background=$(convert "$artifacts/window_test.png" -format "%[pixel:p{$((left + 200)),$((top + 12))}]" info:)
pixel() {
  convert "$artifacts/window_test.png" -format "%[pixel:p{$((left + $1)),$((top + $2))}]" info:
}
expect_control() {  # x y what
  [ "$(pixel "$1" "$2")" != "$background" ] || fail "no $3 at $1,$2 in the client area"
}
expect_background() {  # x y what
  [ "$(pixel "$1" "$2")" = "$background" ] || fail "something covers $1,$2 ($3)"
}
while read -r name x y w h; do
  middle=$((y + h / 2))
  expect_control $((x + 4)) "$middle" "$name"
  expect_control $((x + w - 5)) "$middle" "$name"
  expect_background $((x - 1)) "$middle" "left of $name"
  [ $((x + w)) -ge 227 ] || expect_background $((x + w)) "$middle" "right of $name"
  expect_background $((x + w / 2)) $((y - 1)) "above $name"
  expect_background $((x + w / 2)) $((y + h)) "below $name"
done <<EOF
$control_layout
EOF

expect_packet_prefix_on_clipboard

# The context menu of the window's background, opened with the mouse: its first item,
# "Reply to the client's port", writes its key at once.
# The menu is a new window of the program's (Qt makes it at its first showing); the program
# runs under timeout.
reelwright_pid=$(pgrep -x -P "$program_pid" reelwright) || fail "no reelwright under timeout"
program_windows() { xdotool search --pid "$reelwright_pid" | wc -l; }
windows_before=$(program_windows)
menu_open() { [ "$(program_windows)" -gt "$windows_before" ]; }
xdotool mousemove --window "$window" 200 12 click 3
wait_for menu_open || fail "a right click on the background opened no menu"
xdotool mousemove_relative 16 10 click 1
wait_for grep -q "^ConsolePort=sender" "$work/rlwt.ini" ||
  fail "choosing \"Reply to the client's port\" wrote no ConsolePort=sender"

wmctrl -i -c "$window"
expect_clean_exit "$program_pid"
echo "window_test: passed; the screen is in $artifacts/window_test.png"
