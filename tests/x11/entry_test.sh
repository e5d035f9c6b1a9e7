#!/bin/sh
# The real program's entry as a shell starts it: --version and --help (naming the settings
# file beside the program), an unknown argument (one line, status 2), a display that cannot
# be reached (one line naming it, status 1, never Qt's abort), and, without a display,
# --on: the listener is open at start and answers STATUS, and SIGTERM, SIGINT or SIGHUP
# closes the window as the user would: the shutdown message is sent and the status is 0.
# Usage: entry_test.sh <path-to-reelwright> <artifacts-folder> <version>
set -eu

program=$1
artifacts=$2
version=$3

. "$(dirname "$0")/../support/x11.sh"

need socat socat
need ss iproute2
make_work_folder "$artifacts"
log="$artifacts/entry_test.log"
: >"$log"

# The program keeps its settings beside itself: run a copy, never the build tree's.
cp "$program" "$work/reelwright"

# Runs the copy with no display; its status, standard output and standard error are kept.
run() {
  status=0
  (cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@") \
    >"$work/out" 2>"$work/err" || status=$?
  { echo "\$ $*: status $status"; cat "$work/out" "$work/err"; } >>"$log"
}
expect_run() {  # status stdout stderr: exactly so
  [ "$status" = "$1" ] && [ "$(cat "$work/out")" = "$2" ] && [ "$(cat "$work/err")" = "$3" ] ||
    fail "expected status $1, output '$2' and errors '$3'; see entry_test.log"
}

run ./reelwright --version
expect_run 0 "reelwright $version" ""
run ./reelwright --help
[ "$status" = 0 ] && grep -qx "Usage: reelwright \[--on\]" "$work/out" &&
  grep -qxF "Settings file: $work/rlwt.ini" "$work/out" ||
  fail "--help does not name $work/rlwt.ini; see entry_test.log"
run ./reelwright --of
expect_run 2 "" "reelwright: unknown argument '--of' (reelwright --help lists the options)"

hint="to run without a window: QT_QPA_PLATFORM=offscreen reelwright --on"
# A display number with no server: no socket of that number in the usual folder.
display=90
while [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
run env DISPLAY=":$display" ./reelwright
expect_run 1 "" "reelwright: cannot open a window on the X display ':$display'; $hint"
run env WAYLAND_DISPLAY=rlwt-test-no-compositor XDG_RUNTIME_DIR="$work" ./reelwright
expect_run 1 "" \
  "reelwright: cannot open a window on the Wayland display 'rlwt-test-no-compositor'; $hint"

# The console: every datagram to 127.0.0.1:27001, one after the other in one file.
: >"$work/console.bin"
socat -u UDP-RECV:27001,bind=127.0.0.1 OPEN:"$work/console.bin",append &
pids="$pids $!"
port_bound() { ss -H -u -l -n "sport = :$1" | grep -q .; }
wait_for port_bound 27001 || fail "cannot listen on 127.0.0.1:27001"
console_holds() { [ "$(grep -a -o -F -e "$1" "$work/console.bin" | wc -l)" = "$2" ]; }
{ printf '\377\377\377\377'; printf STATUS; } >"$work/status.bin"

# timeout in the foreground passes a signal to the program once; in the background it
# would send it a second time to its whole process group, and a second signal while the
# window closes ends the program at once.
for signal in TERM INT HUP; do
  (cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    timeout --foreground 60 ./reelwright --on) >>"$log" 2>&1 &
  program_pid=$!
  runs=$((${runs:-0} + 1))
  wait_for console_holds "ready." "$runs" || fail "no ready message with --on ($signal)"
  wait_for port_bound 21000 || fail "--on did not open the listener at start"
  socat -u OPEN:"$work/status.bin" UDP-SENDTO:127.0.0.1:21000
  wait_for console_holds "-- NOT RECORDING --" "$runs" || fail "STATUS was not answered"
  kill -s "$signal" "$program_pid"
  status=0
  wait "$program_pid" || status=$?
  [ "$status" = 0 ] || fail "SIG$signal ended the program with status $status"
  console_holds "shutting down." "$runs" || fail "no shutdown message after SIG$signal"
done
echo "entry_test: passed"
