#!/bin/sh
# The installed /usr/bin/reelwright as a new user meets it, in a fresh home without a config
# folder: --on without a display opens the listener at start and says it is ready; a KEY=zz
# datagram is answered and kept in ~/.config/reelwright/rlwt.ini, made by the program;
# SIGTERM sends the shutdown message and ends it with status 0. Then --version, --help
# (naming that file), an unknown option (status 2) and a display that cannot be reached
# (status 1, one line).
# Runs in a private network namespace (tools/in-netns): ports 21000 and 27001 are private.
# Usage: installed_program.sh <version>
set -eu

version=$1
program=/usr/bin/reelwright

. "$(dirname "$0")/../support/x11.sh"

home=$(mktemp -d)
pids=""
cleanup() {
  for pid in $pids; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$home"
}
trap cleanup EXIT
# A new user's environment: no display, no config folder yet.
unset DISPLAY WAYLAND_DISPLAY XDG_CONFIG_HOME QT_QPA_PLATFORM
HOME=$home
export HOME

: >"$home/console.bin"
socat -u UDP-RECV:27001,bind=127.0.0.1 OPEN:"$home/console.bin",append &
pids="$pids $!"
port_bound() { ss -H -u -l -n "sport = :$1" | grep -q .; }
wait_for port_bound 27001 || fail "cannot listen on 127.0.0.1:27001"
console_holds() { grep -a -q -F -e "$1" "$home/console.bin"; }

QT_QPA_PLATFORM=offscreen timeout --foreground 60 "$program" --on 2>"$home/stderr" &
program_pid=$!
pids="$pids $program_pid"
wait_for console_holds "ready." || fail "no ready message"
wait_for port_bound 21000 || fail "--on did not open the listener"
{ printf '\377\377\377\377'; printf KEY=zz; } >"$home/key.bin"
socat -u OPEN:"$home/key.bin" UDP-SENDTO:127.0.0.1:21000
key_kept() { grep -q "^KeyName=zz$(printf '\r')\$" "$home/.config/reelwright/rlwt.ini"; }
wait_for key_kept || fail "KeyName=zz is not in ~/.config/reelwright/rlwt.ini"
console_holds "zz" || fail "KEY=zz was not answered"
kill -TERM "$program_pid"
status=0
wait "$program_pid" || status=$?
[ "$status" = 0 ] || fail "SIGTERM ended it with status $status: $(cat "$home/stderr")"
console_holds "shutting down." || fail "no shutdown message after SIGTERM"

[ "$("$program" --version)" = "reelwright $version" ] || fail "--version says $("$program" --version)"
"$program" --help | grep -qxF "Settings file: $home/.config/reelwright/rlwt.ini" ||
  fail "--help does not name ~/.config/reelwright/rlwt.ini"
status=0
"$program" --bogus 2>"$home/stderr" || status=$?
[ "$status" = 2 ] && [ "$(wc -l <"$home/stderr")" = 1 ] && grep -q "'--bogus'" "$home/stderr" ||
  fail "--bogus: status $status, $(cat "$home/stderr")"
display=90
while [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
status=0
DISPLAY=:$display "$program" 2>"$home/stderr" || status=$?
[ "$status" = 1 ] && [ "$(wc -l <"$home/stderr")" = 1 ] && grep -qF "':$display'" "$home/stderr" ||
  fail "an unreachable display: status $status, $(cat "$home/stderr")"
echo "installed_program: passed"
