#!/bin/sh
# The real reelwright.exe under Wine, black box, as a player on Windows meets it: an unknown
# argument is named on standard error (status 2); --version and --help show their texts in a
# box; started with --on, the window comes up with its caption, size, place and controls and
# the listener already open, and STATUS is answered with IdleStatusMessage's exact bytes at
# 127.0.0.1:27001; OFF closes the listener; with port 21000 held by another program ON fails
# with error 10048 in the error box, and once the port is free ON opens it; closing the
# window sends ShutdownMessage and the program ends with status 0.
# Runs inside tools/wine-session (a Wine prefix and an X display) and tools/in-netns (ports
# 21000 and 27001 are private).
# Usage: smoke_test.sh <path-to-reelwright.exe> <artifacts-folder> <version>
set -eu

program=$1
artifacts=$2
version=$3

. "$(dirname "$0")/../support/x11.sh"

need wine wine
need socat socat
need ss iproute2
need xdotool xdotool
need xclip xclip
need grep grep
need import imagemagick
need convert imagemagick
[ -n "${WINEPREFIX:-}" ] && [ -n "${DISPLAY:-}" ] ||
  fail "run it through tools/wine-session, which gives it a Wine prefix and a display"

make_work_folder "$artifacts"

# The bytes given as hex pairs.
bytes() {
  for pair in "$@"; do
    # shellcheck disable=SC2059
    printf "\\$(printf %03o "0x$pair")"
  done
}
hi_program="85 20 D2 E5 E5 EC F7 F2 E9 E7 E8 F4 A0"  # 0x85 " " hi "Reelwright "
hi_key="CB E5 F9 EE E1 ED E5 A0 A0 BA A0"           # hi "Keyname  : "
hi_path="D0 E1 F4 E8 EE E1 ED E5 A0 BA A0"          # hi "Pathname : "
hi_file="C6 E9 EC E5 EE E1 ED E5 A0 BA A0"          # hi "Filename : "
# PrintPackets for the empty settings of a first start.
ready_packet() {
  bytes FF FF FF FF 6E 0A 0A 0A $hi_program; printf 'ready.'; bytes 0A 0D $hi_key 0A 0D
  bytes $hi_path 0A 0D 00
}
idle_packet() {
  bytes FF FF FF FF 6E 0A 0A 0A $hi_key 0A 0D $hi_path 0A 0D $hi_file 0A 0D
  printf -- '-- NOT RECORDING -- '; bytes 0D 00
}
shutdown_packet() {
  bytes FF FF FF FF 6E 0A 0A 0A $hi_program; printf 'shutting down.'; bytes 0A 0D 00
}

# The console: every datagram to 127.0.0.1:27001, one after the other in one file.
: >"$work/console.bin"
socat -u UDP-RECV:27001,bind=127.0.0.1 OPEN:"$work/console.bin",append &
pids="$pids $!"
port_bound() { ss -H -u -l -n "sport = :$1" | grep -q .; }
wait_for port_bound 27001 || fail "cannot listen on 127.0.0.1:27001"
console_is() { "$@" >"$work/expected.bin"; cmp -s "$work/console.bin" "$work/expected.bin"; }
show_console() { od -A d -t x1 "$work/console.bin" | head -20; }

# The program keeps its settings beside itself: run a copy in a folder of its own.
cp "$program" "$work/reelwright.exe"

status=0
(cd "$work" && exec timeout 60 wine ./reelwright.exe --bogus) >"$work/refused.out" \
  2>"$work/refused.err" || status=$?
[ "$status" = 2 ] || fail "--bogus ended with status $status, not 2"
[ "$(tr -d '\r' <"$work/refused.err")" = \
  "reelwright: unknown argument '--bogus' (reelwright --help lists the options)" ] ||
  fail "--bogus was answered with '$(cat "$work/refused.err")'"

# Runs the program with the arguments: it shows one box, whose text begins as given, Return
# dismisses it, and the program ends with status 0. Wine's message-box trace tells what the
# box says (its first 300 characters, with a line break written as \n).
expect_box() {  # text arguments...
  text=$1
  shift
  (cd "$work" && WINEDEBUG=trace+msgbox exec timeout 60 wine ./reelwright.exe "$@") \
    >"$work/box.log" 2>&1 &
  box_pid=$!
  wait_for window_named Reelwright || fail "no box for $*"
  box_begins() { grep -qF "MSGBOX_OnInit L\"$text" "$work/box.log"; }
  wait_for box_begins || fail "the box for $* does not begin with '$text':
$(grep MSGBOX_OnInit "$work/box.log")"
  xdotool windowfocus "$(window_named Reelwright)"
  xdotool key Return
  status=0
  wait "$box_pid" || status=$?
  [ "$status" = 0 ] || fail "$* ended with status $status"
}
expect_box "reelwright $version\"" --version
expect_box "Usage: reelwright [--on]\\n" --help

# Wine's message-box trace tells what each box it draws says.
(cd "$work" && WINEDEBUG=trace+msgbox exec timeout 60 wine ./reelwright.exe --on) \
  >"$artifacts/smoke_test.wine.log" 2>&1 &
program_pid=$!
pids="$pids $program_pid"

wait_for window_named Reelwright || fail "no window captioned Reelwright appeared"
window=$(window_named Reelwright)
wait_for console_is ready_packet || { show_console; fail "no ReadyMessage at the start"; }
wait_for port_bound 21000 || fail "--on did not open the listener on port 21000"

# Wine draws the frame itself: the X window is the outer window, a fixed frame around the
# client area, with the caption above it.
eval "$(xdotool getwindowgeometry --shell "$window")"
frame=$(((WIDTH - 227) / 2))
caption=$((HEIGHT - 119 - 2 * frame))
[ $((WIDTH - 227)) = $((2 * frame)) ] && [ "$frame" -ge 1 ] && [ "$frame" -le 8 ] &&
  [ "$caption" -ge 10 ] && [ "$caption" -le 40 ] ||
  fail "outer size ${WIDTH}x${HEIGHT} holds no 227x119 client area in a fixed frame"
[ "$X" = $(((1024 - WIDTH) / 2)) ] && [ "$Y" = $(((768 - HEIGHT) / 2)) ] ||
  fail "window at $X,$Y is not centred on the 1024x768 screen"
left=$((X + frame))
top=$((Y + frame + caption))

import -window root "$artifacts/smoke_test.png"
pixel() {
  convert "$artifacts/smoke_test.png" -format "%[pixel:p{$((left + $1)),$((top + $2))}]" info:
}
background=$(pixel 200 12)
# Each control's edges differ from the window's background, and the pixels just outside
# them do not.
while read -r name x y w h; do
  middle=$((y + h / 2))
  centre=$((x + w / 2))
  [ "$(pixel "$x" "$middle")" != "$background" ] || fail "no $name at $x,$y"
  [ "$(pixel $((x + w - 1)) "$middle")" != "$background" ] || fail "$name is narrower than $w"
  [ "$(pixel "$centre" "$y")" != "$background" ] || fail "no $name at $x,$y"
  [ "$(pixel "$centre" $((y + h - 1)))" != "$background" ] || fail "$name is lower than $h"
  [ "$(pixel $((x - 1)) "$middle")" = "$background" ] || fail "something left of $name"
  [ $((x + w)) -ge 227 ] || [ "$(pixel $((x + w)) "$middle")" = "$background" ] ||
    fail "$name is wider than $w"
  [ "$(pixel "$centre" $((y - 1)))" = "$background" ] || fail "something above $name"
  [ "$(pixel "$centre" $((y + h)))" = "$background" ] || fail "$name is higher than $h"
done <<EOF_LAYOUT
$control_layout
EOF_LAYOUT

expect_packet_prefix_on_clipboard

click() {  # x y, in the client area
  xdotool mousemove $((left + $1)) $((top + $2)) click 1
}
on() { click 20 12; }
off() { click 61 12; }

# A CommandPacket as the game's packet command sends it. socat sends what one read gives
# it as one datagram: from a pipe fed piece by piece that could be the header alone, so
# the packet goes through a file.
{ bytes FF FF FF FF; printf STATUS; } >"$work/status.bin"
socat -u OPEN:"$work/status.bin" UDP-SENDTO:127.0.0.1:21000
expected_after_status() { ready_packet; idle_packet; }
wait_for console_is expected_after_status ||
  { show_console; fail "STATUS was not answered with IdleStatusMessage alone"; }

off
port_free() { ! port_bound 21000; }
wait_for port_free || fail "OFF did not free port 21000"
socat -u UDP-RECV:21000 /dev/null &
holder_pid=$!
pids="$pids $holder_pid"
wait_for port_bound 21000 || fail "the second program could not take port 21000"
on
wait_for window_named reelwright || fail "no error box titled reelwright after ON on a held port"
box=$(window_named reelwright)
import -window root "$artifacts/smoke_test.error_box.png"
box_says() { grep -qF "MSGBOX_OnInit L\"$1\"" "$artifacts/smoke_test.wine.log"; }
wait_for box_says "Error 10048 (Address already in use) Binding Socket." ||
  fail "the error box does not say 'Error 10048 (Address already in use) Binding Socket.':
$(grep MSGBOX_OnInit "$artifacts/smoke_test.wine.log")"
xdotool windowfocus "$box"
xdotool key Return
box_gone() { ! window_named reelwright; }
wait_for box_gone || fail "the error box did not close with Return"
kill "$holder_pid"
wait_for port_free || fail "the second program did not let go of port 21000"
on
wait_for port_bound 21000 || fail "ON did not open the listener on port 21000"

xdotool windowfocus "$window"
xdotool key alt+F4
expect_clean_exit "$program_pid"
expected_at_end() { ready_packet; idle_packet; shutdown_packet; }
wait_for console_is expected_at_end || { show_console; fail "no ShutdownMessage at the close"; }
echo "smoke_test: passed; the screens are in $artifacts"
