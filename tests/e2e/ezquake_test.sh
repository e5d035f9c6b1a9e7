#!/bin/sh
# Reelwright with the real game: Debian's ezQuake on Xvfb, on made-up game data, played as a
# player plays it. The player names the demos from the game console, makes the game see the
# new scripts, binds the key once and presses it in the game window: the demo file appears,
# the "Recording" line comes every ten seconds, the key stops it, and the next press records
# the next number. Twice: with the game on port 27001, and with 27001 taken before the game
# starts, so that the game sits on another port and Reelwright answers where the commands
# came from (ConsolePort=sender).
# Usage: ezquake_test.sh <path-to-reelwright> <artifacts-folder>
# Leaves each run's console log, a screen of the game and the programs' logs in the
# artifacts folder.
set -eu

program=$1
artifacts=$2

. "$(dirname "$0")/../support/x11.sh"
make_work_folder "$artifacts"
. "$(dirname "$0")/game_session.sh"

game=/usr/lib/games/ezquake/ezquake
[ -x "$game" ] || fail "$game is missing: install the Debian package ezquake"
need socat socat
need flock util-linux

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
trap 'end_game; rm -f "$fifo"; cleanup' EXIT

start_xvfb

# A console command as the player types it.
type_in_console() {
  # shellcheck disable=SC2016  # expanded by the inner shell
  timeout 10 sh -c 'echo "$1" >"$2"' typing "$1" "$fifo" ||
    fail "$case: the game does not read its console FIFO $fifo"
}

# One evening of play. case: the name of the run; then the lines for rlwt.ini.
play() {
  case=$1
  shift
  base="$work/$case"
  make_game_folder "$base"

  # 9>&-: a game that outlived the test must not keep the lock.
  (cd "$base" && exec env HOME="$base/home" "$game" -basedir "$base" -nosound -window \
    -width 640 -height 480 -condebug -clientport 27001) >"$artifacts/$case.game.log" 2>&1 9>&- &
  game_pid=$!
  expect_in_log "ezQuake Initialized"
  [ -p "$fifo" ] || fail "$case: the game made no console FIFO $fifo"
  # The game reads its FIFO once a frame, after the video set-up that follows the line above.
  type_in_console "echo e2e: the console hears"
  expect_in_log "e2e: the console hears"
  find_window
  port=$(game_port ezquake)
  echo "$case: the game listens on UDP port $port"

  start_reelwright "$base" "$@"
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

  stop_reelwright
  type_in_console "quit"
  wait_for ended "$game_pid" || fail "$case: the game did not quit"
  end_game
}

play on-27001
[ "$port" = 27001 ] || fail "$case: the game sits on port $port, not 27001"
log_holds "Reelwright ready." || fail "$case: the game's console never showed Reelwright ready."

# Port 27001 taken before the game starts: the game moves to another port.
socat -u UDP-RECV:27001 OPEN:"$work/port-27001.bin",creat,append &
pids="$pids $!"
wait_for sh -c 'ss -H -u -l -n "sport = :27001" | grep -q .' || fail "cannot take port 27001"
play moved-sender ConsolePort=sender
[ "$port" != 27001 ] || fail "$case: the game sits on 27001, which another socket holds"
echo "$case: the player's console, from Reelwright's first reply on:"
print_log_from '^127\.0\.0\.1:21000: print$'
echo "ezquake_test: passed"
