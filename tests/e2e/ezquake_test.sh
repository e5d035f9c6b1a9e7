#!/bin/sh
# Reelwright with the real game: Debian's ezQuake on Xvfb, on made-up game data, played as a
# player plays it. The player names the demos from the game console, makes the game see the
# new scripts, binds the key once and presses it in the game window: the demo file appears,
# the "Recording" line comes every ten seconds, the key stops it, and the next press records
# the next number. Twice: with the game on port 27001, and with 27001 taken before the game
# starts, so that the game sits on another port and Reelwright answers where the commands
# came from (ConsolePort=sender).
# Usage: ezquake_test.sh <path-to-reelwright> <artifacts-folder>
# Leaves each game's console log, a screen of the game and the programs' logs in the
# artifacts folder.
set -eu

program=$1
artifacts=$2

here=$(dirname "$0")
. "$here/../support/x11.sh"

game=/usr/lib/games/ezquake/ezquake
[ -x "$game" ] || fail "$game is missing: install the Debian package ezquake"
need Xvfb xvfb
need xdpyinfo x11-utils
need xdotool xdotool
need python3 python3
need socat socat
need ss iproute2
need flock util-linux
need import imagemagick
make_work_folder "$artifacts"

# Whether the child process has ended (it stays a zombie until waited for).
ended() { ! grep -q '^[0-9]* (.*) [^Z] ' "/proc/$1/stat" 2>/dev/null; }

# ezQuake reads console commands from a FIFO named after the login (getlogin, which logname
# also asks; "(null)" without a login session). The name is the same for every game on this
# machine, network namespaces or not: one game at a time, and the FIFO goes with it.
login=$(logname 2>/dev/null) || login="(null)"
fifo="/tmp/ezquake_fifo_$login"
exec 9>"/tmp/reelwright-e2e-ezquake.lock"
flock -w 600 9 || fail "another ezQuake test holds /tmp/reelwright-e2e-ezquake.lock"
for exe in /proc/[0-9]*/exe; do
  [ "$(readlink "$exe" 2>/dev/null)" != "$game" ] ||
    fail "an ezQuake runs on this machine (${exe%/exe}); it would read the commands of $fifo"
done
rm -f "$fifo"
# The game goes first, while its X server still runs: without one it no longer ends on
# SIGTERM. Its FIFO goes with it.
game_pid=""
end_game() {
  if [ -n "$game_pid" ] && ! ended "$game_pid"; then
    kill "$game_pid" 2>/dev/null || true
    wait_for ended "$game_pid" || kill -s KILL "$game_pid" 2>/dev/null || true
  fi
  rm -f "$fifo"
}
trap 'end_game; cleanup' EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" \
  2>"$artifacts/ezquake_test.xvfb.log" &
pids="$pids $!"
wait_for test -s "$work/display" || fail "Xvfb did not start (see ezquake_test.xvfb.log)"
DISPLAY=:$(cat "$work/display")
export DISPLAY
wait_for xdpyinfo || fail "Xvfb does not answer on $DISPLAY"

# Under AddressSanitizer: libxkbcommon-x11 calls strndup on names that are counted, not
# terminated, which the strict string checks take for an overflow.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
  export ASAN_OPTIONS
fi

# The console log as the player reads it: the console draws bytes from 0x80 on as the
# same characters in another colour, and CR ends nothing.
readable_log() { { tr '\200-\377\r' '\000-\177\n' <"$log"; } 2>/dev/null; }
# How many times the text stands in the console log.
log_count() { readable_log | grep -a -o -F -e "$1" | wc -l; }
log_holds() { [ "$(log_count "$1")" -ge "${2:-1}" ]; }
# Waits up to 20 seconds (the "Recording" line comes every ten) for the text, or the n-th
# time of it, in the console log.
expect_in_log() {  # text [times]
  tries=200
  until log_holds "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] ||
      fail "$case: the game's console never showed '$1' ${2:-1} time(s); see $case.qconsole.log"
    ! ended "$game_pid" || fail "$case: the game ended; see $case.ezquake.log"
    sleep 0.1
  done
}

# A console command as the player types it.
type_in_console() {
  timeout 10 sh -c 'echo "$1" >"$2"' typing "$1" "$fifo" ||
    fail "$case: the game does not read its console FIFO $fifo"
}

# A key press in the game window, which has the focus as a player's game has.
press_key() {
  xdotool windowfocus --sync "$window" key "$1" || fail "$case: cannot press $1 in the game"
}

# The UDP port the game listens on.
game_port() {
  ss -H -u -l -n -p | sed -n 's/^.*:\([0-9][0-9]*\) .*users:(("ezquake".*$/\1/p'
}

# The bytes of one line of the text file, a CRLF line end taken off.
has_line() { tr -d '\r' <"$1" | grep -q -x -F -e "$2"; }

# One evening of play. case: the name of the run; console_port: the ConsolePort setting,
# or "" for none.
play() {
  case=$1
  console_port=$2
  base="$work/$case"
  log="$artifacts/$case.qconsole.log"
  mkdir -p "$base/qw/demos" "$base/home" "$base/reelwright"
  # The game writes its console log where it stays after the test.
  rm -f "$log"
  ln -s "$log" "$base/qw/qconsole.log"
  python3 "$here/make_game_data.py" "$base/id1" || fail "$case: cannot make the game data"

  (cd "$base" && exec env HOME="$base/home" "$game" -basedir "$base" -nosound -window \
    -width 640 -height 480 -condebug -clientport 27001) >"$artifacts/$case.ezquake.log" 2>&1 9>&- &
  game_pid=$!
  expect_in_log "ezQuake Initialized"
  [ -p "$fifo" ] || fail "$case: the game made no console FIFO $fifo"
  # The game reads its FIFO once a frame, after the video set-up that follows the line above.
  type_in_console "echo e2e: the console hears"
  expect_in_log "e2e: the console hears"
  window=$(xdotool search --onlyvisible --pid "$game_pid" | head -n 1)
  [ -n "$window" ] || fail "$case: the game shows no window"
  port=$(game_port)
  echo "$case: the game listens on UDP port $port"

  # Reelwright keeps its settings beside itself: a copy with its own file.
  cp "$program" "$base/reelwright/reelwright"
  {
    printf '[Settings]\r\nKeyName=F9\r\nPathName=demos/\r\nID1Path=%s/id1/\r\n' "$base"
    [ -z "$console_port" ] || printf 'ConsolePort=%s\r\n' "$console_port"
  } >"$base/reelwright/rlwt.ini"
  (cd "$base/reelwright" && exec timeout 300 ./reelwright --on) \
    >"$artifacts/$case.reelwright.log" 2>&1 &
  program_pid=$!
  # Before Xvfb, which it would see go.
  pids="$program_pid $pids"
  wait_for sh -c 'ss -H -u -l -n "sport = :21000" | grep -q .' ||
    fail "$case: Reelwright does not listen on port 21000 (see $case.reelwright.log)"

  type_in_console "packet localhost:21000 NAME=e2e"
  expect_in_log "127.0.0.1:21000: print"
  expect_in_log "Filename : e2e"
  expect_in_log "Start and stop configs prepared for e2e"
  expect_in_log "Starting with e2e0000.qwd"
  has_line "$base/id1/cm_record.cfg" "record demos/e2e0000" ||
    fail "$case: cm_record.cfg does not record demos/e2e0000"
  # The game listed its folders at start, before the scripts were there.
  type_in_console "fs_restart"
  expect_in_log "Current search path:"
  # The player binds the key once; a press before the game has read the line would be lost.
  type_in_console 'bind F9 "exec cm_record.cfg"'
  type_in_console "bind F9"
  expect_in_log '"F9" = "exec cm_record.cfg"'

  press_key F9
  wait_for test -e "$base/qw/demos/e2e0000.qwd" || fail "$case: the first press recorded nothing"
  expect_in_log "Recording to demos/e2e0000.qwd"
  expect_in_log "Recording to e2e0000.qwd"
  expect_in_log "$(printf '?\005 Recording')"
  import -window root "$artifacts/$case.png"
  press_key F9
  expect_in_log "-- End of recording --"
  press_key F9
  wait_for test -e "$base/qw/demos/e2e0001.qwd" || fail "$case: the third press recorded nothing"
  expect_in_log "Recording to demos/e2e0001.qwd"
  press_key F9
  expect_in_log "-- End of recording --" 2
  has_line "$base/id1/cm_record.cfg" "record demos/e2e0002" ||
    fail "$case: after two demos cm_record.cfg does not record demos/e2e0002"

  kill -s TERM "$program_pid"
  status=0
  wait "$program_pid" || status=$?
  [ "$status" = 0 ] || fail "$case: Reelwright ended with status $status after SIGTERM"
  expect_in_log "Reelwright shutting down."

  type_in_console "quit"
  wait_for ended "$game_pid" || fail "$case: the game did not quit"
  game_pid=""
}

play on-27001 ""
[ "$port" = 27001 ] || fail "$case: the game sits on port $port, not 27001"
log_holds "Reelwright ready." || fail "$case: the game's console never showed Reelwright ready."

# Port 27001 taken before the game starts: the game moves to another port.
socat -u UDP-RECV:27001 OPEN:"$work/port-27001.bin",creat,append &
pids="$pids $!"
wait_for sh -c 'ss -H -u -l -n "sport = :27001" | grep -q .' || fail "cannot take port 27001"
play moved-sender sender
[ "$port" != 27001 ] || fail "$case: the game sits on 27001, which another socket holds"
echo "$case: the player's console, from Reelwright's first reply on:"
readable_log | sed -n '/^127\.0\.0\.1:21000: print$/,$p' | sed 's/\x05/•/g; s/^/  | /' |
  tr -d '\001-\011\013-\037'
echo "ezquake_test: passed"
