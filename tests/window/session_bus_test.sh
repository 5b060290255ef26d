#!/usr/bin/env bash
# The window and the session's message bus: where no bus runs, the editor starts none
# (the bus library would start a daemon for the display that outlives the program),
# seen by strace in every process the run starts; where one runs, the window is left
# to use it. Either way a print's command gets the environment the editor got.
set -euo pipefail
build=$(cd "$1" && pwd)

test_name="session bus test"
source "$(dirname "$0")/../support/script_scratch.sh"
needs "scripts/deps installs xvfb, strace, dbus-daemon and dbus-x11 (dbus-launch)" \
  Xvfb strace dbus-daemon dbus-launch

start_xvfb

# The editor in its window, run to its end by its key script: past the page-size
# question and the title screen, a letter typed and printed to a command that writes
# down its environment, then Esc Y. Every program the run starts is traced, and none
# may be left: strace waits for all of them (a bus daemon would hold it to the timeout).
zylk3() { # NAME [VARIABLE=VALUE...]
  local name=$1 code=0
  shift
  (cd "$scratch" && exec env -i PATH="$build:/usr/bin:/bin" DISPLAY="$DISPLAY" SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS=detect_leaks=0 ZYLK3_VIDEO=window ZYLK3_KEYS='n{Enter}a{F6}{Esc}y' \
    ZYLK3_PRINTER="|env >$scratch/$name.env" "$@" \
    timeout 20 strace -f -qq -e trace=execve,connect -o "$scratch/$name.trace" "$build/zylk3" \
    </dev/null >"$scratch/$name.out" 2>"$scratch/$name.err") || code=$?
  if grep -E 'execve\("[^"]*dbus-(launch|daemon)"' "$scratch/$name.trace"; then
    fail "$name: a session bus was started"
  fi
  [ "$code" -eq 0 ] || fail "$name: the run ended with $code: $(cat "$scratch/$name.err")"
  [ -s "$scratch/$name.env" ] || fail "$name: the print's command did not run"
}

# 1. No bus: none is started, and the print's command finds no bus address either.
zylk3 no-bus
grep -q '^DBUS_SESSION_BUS_ADDRESS=' "$scratch/no-bus.env" &&
  fail "the print's command was given a bus address: $(grep DBUS "$scratch/no-bus.env")"

# 2. A bus of the session's: the window speaks to it, and the print's command gets its
# address as it was.
bus=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 \
  --address="unix:path=$scratch/bus") || fail "dbus-daemon did not start"
address=$(head -n1 <<<"$bus")
pids+=("$(tail -n1 <<<"$bus")")
zylk3 session-bus DBUS_SESSION_BUS_ADDRESS="$address"
grep -q "connect(.*$scratch/bus" "$scratch/session-bus.trace" ||
  fail "the window did not speak to the session's bus"
grep -qxF "DBUS_SESSION_BUS_ADDRESS=$address" "$scratch/session-bus.env" ||
  fail "the print's command was given '$(grep DBUS "$scratch/session-bus.env")', not $address"
echo "$test_name: passed"
