# Shell helpers of the black-box tests that drive the real program: tests/x11 (Xvfb and a
# window manager), the game clients in tests/e2e, the Windows edition's smoke test under
# Wine, and the installed package's program.
# Sourced after `set -eu`.
# shellcheck shell=sh

test_name=${0##*/}
test_name=${test_name%.sh}

fail() {
  echo "$test_name: FAILED: $*" >&2
  exit 1
}

need() {
  command -v "$1" >/dev/null 2>&1 || fail "$1 is missing: install the Debian package $2"
}

# The artifacts folder for screens and logs, and a scratch folder $work that goes, with the
# programs started in the background and listed in $pids, when the test ends.
make_work_folder() {  # artifacts-folder
  mkdir -p "$1"
  work=$(mktemp -d)
  pids=""
  trap cleanup EXIT
}
# Waits for what it ends: an X server still exiting when the next test starts its own can
# remove that one's socket file, and the next test's clients then find no display.
cleanup() {
  for pid in $pids; do kill "$pid" 2>/dev/null || true; done
  for pid in $pids; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}

# Waits up to ten seconds for a command to succeed.
wait_for() {
  tries=100
  until "$@" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.1
  done
}

# An X server of the test's own on a 1024x768 screen, with the Xvfb options given (-dpi 96);
# DISPLAY names it and its log is $artifacts/<test>.xvfb.log. -noreset: the server would
# otherwise reset when its last client leaves (xdpyinfo here) and refuse the next one for
# that moment.
start_xvfb() {  # [Xvfb options]
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset "$@" 3>"$work/display" \
    2>"$artifacts/$test_name.xvfb.log" &
  pids="$pids $!"
  wait_for test -s "$work/display" || fail "Xvfb did not start (see $test_name.xvfb.log)"
  DISPLAY=:$(cat "$work/display")
  export DISPLAY
  wait_for xdpyinfo || fail "Xvfb does not answer on $DISPLAY"
  # Under AddressSanitizer: libxkbcommon-x11 calls strndup on names that are counted, not
  # terminated, which the strict string checks take for an overflow.
  if [ -n "${ASAN_OPTIONS:-}" ]; then
    ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
    export ASAN_OPTIONS
  fi
}

# A visible window by its exact name (xdotool matches without regard to case: the main
# window is captioned Reelwright, the error box is titled reelwright).
window_named() {
  for candidate in $(xdotool search --onlyvisible --name "^$1\$"); do
    if [ "$(xdotool getwindowname "$candidate")" = "$1" ]; then
      echo "$candidate"
      return 0
    fi
  done
  return 1
}

# The controls, one a line: name left top width height, in the client area as designed
# at 96 dpi.
# shellcheck disable=SC2034  # read by the tests that source this file
control_layout="ON 2 4 39 17
OFF 42 4 39 17
CLIP 82 4 39 17
key 52 24 57 21
path 52 48 173 21
id1path 52 72 173 21
filename 52 96 121 21"

# The window puts the game's packet command, addressed to the listener, on the clipboard.
expect_packet_prefix_on_clipboard() {
  clipboard=$(xclip -o -selection clipboard; echo .)
  [ "$clipboard" = "packet localhost:21000 ." ] ||
    fail "the clipboard holds '${clipboard%.}', not 'packet localhost:21000 '"
}

# The program with this process id ends with status 0 once its window is closed.
expect_clean_exit() {
  status=0
  wait "$1" || status=$?
  [ "$status" = 0 ] || fail "the program ended with status $status after its window was closed"
}
