# What the test scripts share, sourced with `test_name` set: `fail`, a check of the
# programs a script drives (`needs "HINT" PROGRAM...`), and a scratch directory whose
# processes (their ids added to `pids`) are stopped and which is removed at the end.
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
