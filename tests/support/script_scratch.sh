# What the test scripts share, sourced with `test_name` set: `fail`, a check of the
# programs a script drives (`needs "HINT" PROGRAM...`), a scratch directory whose
# processes (their ids added to `pids`) are stopped and which is removed at the end,
# and an X server of the script's own (`start_xvfb`).
fail() {
  echo "$test_name: $*" >&2
  exit 1
}
needs() { # HINT PROGRAM...
  local hint=$1 program
  shift
  for program in "$@"; do
    command -v "$program" >/dev/null || fail "$program is missing ($hint)"
  done
}

scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# An Xvfb on a display it picks free, of the size asked (1280x1024 unless told), which
# it names once it is ready; DISPLAY is then set to it. Without -noreset the server
# resets when a client's first look at the display closes, under a window being opened.
start_xvfb() { # [WIDTHxHEIGHT]
  local named
  named=$(mktemp -p "$scratch" display.XXXXXX)
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${1:-1280x1024}x24" 3>"$named" \
    2>"$scratch/xvfb.log" &
  pids+=($!)
  for _ in $(seq 100); do
    grep -q . "$named" 2>/dev/null && break
    sleep 0.1
  done
  grep -q . "$named" || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
  export DISPLAY=":$(head -n1 "$named")"
}
