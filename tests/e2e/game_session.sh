# Shell helpers of the tests that play a real game client with Reelwright (tests/e2e): an X
# server, made-up game data, the game's console log as the player reads it, key presses in
# the game window, and Reelwright started and ended as a player does. Sourced after
# `set -eu`, after ../support/x11.sh and make_work_folder. The test sets $case (the name of
# the run) and $game_pid, and calls end_game when it ends.
# shellcheck shell=sh
# shellcheck disable=SC2154  # $work, $artifacts, $program and $case: set by the test

need Xvfb xvfb
need xdpyinfo x11-utils
need xdotool xdotool
need python3 python3
need ss iproute2
need import imagemagick

e2e_folder=$(dirname "$0")

# Whether the child process has ended (it stays a zombie until waited for).
ended() { ! grep -q '^[0-9]* (.*) [^Z] ' "/proc/$1/stat" 2>/dev/null; }

# Ends the game if it still runs, while its X server still runs: without one a game may no
# longer end on SIGTERM. Its console log is kept in the artifacts folder.
game_pid=""
log=""
end_game() {
  if [ -n "$game_pid" ] && ! ended "$game_pid"; then
    kill "$game_pid" 2>/dev/null || true
    wait_for ended "$game_pid" || kill -s KILL "$game_pid" 2>/dev/null || true
  fi
  game_pid=""
  [ ! -e "$log" ] || cp "$log" "$artifacts/$case.qconsole.log"
}

# A game folder: the made-up data in id1/, and qw/ with the demo folder (no game makes it).
# The console log, qw/qconsole.log, is $log.
make_game_folder() {  # folder
  mkdir -p "$1/qw/demos" "$1/home"
  python3 "$e2e_folder/make_game_data.py" "$1/id1" || fail "$case: cannot make the game data"
  log="$1/qw/qconsole.log"
}

# The console log as the player reads it: the console draws bytes from 0x80 on as the
# same characters in another colour, a CR at the start of a line changes nothing and any
# other ends the line (the next text writes over it), and DarkPlaces's colour code ^7 is not
# shown.
readable_log() {
  { tr '\200-\377' '\000-\177' <"$log" | sed 's/\^7//g; s/^\r//' | tr '\r' '\n'; } 2>/dev/null
}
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
    ! ended "$game_pid" || fail "$case: the game ended; see $case.game.log"
    sleep 0.1
  done
}
# The console from the first line on that has the text, with Reelwright's bullet shown,
# for the test's output.
print_log_from() {  # text
  readable_log | sed -n "/$1/,\$p" | sed 's/\x05/•/g; s/^/  | /' | tr -d '\001-\011\013-\037'
}

# The game's visible window, once it reads its console.
find_window() {
  window=$(xdotool search --onlyvisible --pid "$game_pid" | head -n 1)
  [ -n "$window" ] || fail "$case: the game shows no window"
}

# A key press in the game window, which has the focus as a player's game has.
press_key() {
  xdotool windowfocus --sync "$window" key "$1" || fail "$case: cannot press $1 in the game"
}

# The UDP port the game listens on.
game_port() {  # program-name
  ss -H -u -l -n -p | sed -n "s/^.*:\([0-9][0-9]*\) .*users:((\"$1\".*\$/\1/p" | head -n 1
}

# The bytes of one line of the text file, a CRLF line end taken off.
has_line() { tr -d '\r' <"$1" | grep -q -x -F -e "$2"; }

# Reelwright with --on, a copy with its own settings file beside it (the program keeps its
# settings beside itself): key F9, demos in demos/, the scripts in <game-folder>/id1/, and
# the extra lines given.
start_reelwright() {  # game-folder [settings-line...]
  folder="$1/reelwright"
  mkdir -p "$folder"
  cp "$program" "$folder/reelwright"
  ini="$folder/rlwt.ini"
  printf '[Settings]\r\nKeyName=F9\r\nPathName=demos/\r\nID1Path=%s/id1/\r\n' "$1" >"$ini"
  shift
  for line in "$@"; do printf '%s\r\n' "$line" >>"$ini"; done
  # timeout in the background would pass SIGTERM on a second time, to the whole process
  # group, and a second signal while the window closes ends the program at once.
  (cd "$folder" && exec timeout --foreground 300 ./reelwright --on) \
    >"$artifacts/$case.reelwright.log" 2>&1 &
  program_pid=$!
  # Before Xvfb, which it would see go.
  pids="$program_pid $pids"
  wait_for sh -c 'ss -H -u -l -n "sport = :21000" | grep -q .' ||
    fail "$case: Reelwright does not listen on port 21000 (see $case.reelwright.log)"
}

# Closes Reelwright as SIGTERM does: status 0, and its last line in the game's console.
stop_reelwright() {
  kill -s TERM "$program_pid"
  status=0
  wait "$program_pid" || status=$?
  [ "$status" = 0 ] || fail "$case: Reelwright ended with status $status after SIGTERM"
  expect_in_log "Reelwright shutting down."
}
