#!/bin/sh
# Reelwright with the real game: Debian's DarkPlaces on Xvfb, on made-up game data, started
# as a QuakeWorld player starts it (-game qw, +cl_port 27001 +net_sourceaddresscheck 0) and
# played before connecting, the only time it starts a recording. The player types the
# commands into the console (here its standard input) with 127.0.0.1, binds the key once
# and presses it in the game window: the demo file appears, the "Recording" line comes every
# ten seconds, the key stops it, and the next press records the next number.
# Usage: darkplaces_test.sh <path-to-reelwright> <artifacts-folder>
# Leaves the console log, a screen of the game and the programs' logs in the artifacts
# folder.
set -eu

program=$1
artifacts=$2

. "$(dirname "$0")/../support/x11.sh"
make_work_folder "$artifacts"
. "$(dirname "$0")/game_session.sh"

game=/usr/games/darkplaces
[ -x "$game" ] || fail "$game is missing: install the Debian package darkplaces"
trap 'end_game; cleanup' EXIT

start_xvfb

case=darkplaces
base="$work/$case"
make_game_folder "$base"

# The game reads console commands from its standard input, kept open here on descriptor 8.
mkfifo "$work/console"
(cd "$base" && exec env HOME="$base/home" "$game" -basedir "$base" -nohome -game qw -nosound \
  -condebug +vid_fullscreen 0 +cl_port 27001 +net_sourceaddresscheck 0) \
  <"$work/console" >"$artifacts/$case.game.log" 2>&1 &
game_pid=$!
exec 8>"$work/console"
type_in_console() { echo "$1" >&8; }

type_in_console "echo e2e: the console hears"
expect_in_log "e2e: the console hears"
find_window
port=$(game_port darkplaces)
[ "$port" = 27001 ] || fail "the game sits on port $port, not 27001"

start_reelwright "$base"
expect_in_log "Reelwright ready."
type_in_console "packet 127.0.0.1:21000 NAME=dp"
expect_in_log "QW print command from server at 127.0.0.1:21000:"
expect_in_log "Filename : dp"
expect_in_log "Start and stop configs prepared for dp"
expect_in_log "Starting with dp0000.qwd"
# The player binds the key once; a press before the game has read the line would be lost.
type_in_console 'bind F9 "exec cm_record.cfg"'
type_in_console "bind F9"
expect_in_log '"F9" = "exec cm_record.cfg"'

# DarkPlaces names its demos .dem, whatever the script's echo says.
press_key F9
wait_for test -e "$base/qw/demos/dp0000.dem" || fail "the first press recorded nothing"
expect_in_log "recording to demos/dp0000.dem."
expect_in_log "Recording to dp0000.qwd"
expect_in_log "$(printf '?\005 Recording')"
import -window root "$artifacts/$case.png"
press_key F9
expect_in_log "-- End of recording --"
press_key F9
wait_for test -e "$base/qw/demos/dp0001.dem" || fail "the third press recorded nothing"
expect_in_log "recording to demos/dp0001.dem."
press_key F9
expect_in_log "-- End of recording --" 2
has_line "$base/id1/cm_record.cfg" "record demos/dp0002" ||
  fail "after two demos cm_record.cfg does not record demos/dp0002"

stop_reelwright
type_in_console "quit"
wait_for ended "$game_pid" || fail "the game did not quit"
end_game
echo "$case: the player's console, from Reelwright's first reply to a command on:"
print_log_from '^QW print command from server at 127\.0\.0\.1:21000:$'
echo "darkplaces_test: passed"
