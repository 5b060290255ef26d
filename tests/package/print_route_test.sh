#!/usr/bin/env bash
# The installed print route (zylk3-print) with an lp and a notify-send that keep what
# they are given: it reports a print as lp took it or not, tells every failure of its
# own through the desktop's notifications, and their body holds the one reason.
set -euo pipefail
build=$(cd "$1" && pwd)

test_name="print route test"
source "$(dirname "$0")/../support/script_scratch.sh"

cmake --install "$build" --prefix "$scratch/usr" >/dev/null
route=$scratch/usr/lib/zylk3/zylk3-print
printf 'Да\n' >"$scratch/letter.txt"
"$build/zylk3tool" from-text "$scratch/letter.txt" -o "$scratch/letter.zy"
"$build/zylk3tool" print "$scratch/letter.zy" -o "$scratch/letter.prn"

# Each notification's words, one a line, after a line of its own.
mkdir "$scratch/bin"
printf '#!/bin/sh\n{ echo --; printf "%%s\\n" "$@"; } >>"%s/notified"\n' "$scratch" \
  >"$scratch/bin/notify-send"
chmod +x "$scratch/bin/notify-send"
lp_does() { # SHELL LINES: what the stand-in lp does
  printf '#!/bin/sh\n%s\n' "$1" >"$scratch/bin/lp"
  chmod +x "$scratch/bin/lp"
}
# Only what the route itself runs, for a system without lp.
mkdir "$scratch/no-lp"
for tool in sh dirname readlink mktemp cat grep tail rm; do
  ln -s "$(command -v "$tool")" "$scratch/no-lp/$tool"
done
ln -s "$scratch/bin/notify-send" "$scratch/no-lp/notify-send"

# As the editor runs it: SIGPIPE ignored, which its commands inherit.
code=0
print() { # INPUT [ENVIRONMENT...]
  local input=$1
  shift
  rm -f "$scratch/notified" "$scratch/job"
  code=0
  trap '' PIPE
  env -i PATH="$scratch/bin:/usr/bin:/bin" CUPS_SERVER="$scratch/no-cups.sock" \
    PAPERCONF="$scratch/no-papersize" ZYLK3_JOB_TITLE=letter.zy "$@" \
    "$route" <"$input" >"$scratch/out" 2>"$scratch/err" || code=$?
  trap - PIPE
}
told() { # BODY: the one notification, and its body
  local expected
  expected=$(printf -- '--\n--app-name=zylk3\n--icon=zylk3\nzylk3: letter.zy was not printed\n%s' "$1")
  [ "$(cat "$scratch/notified" 2>/dev/null)" = "$expected" ] ||
    fail "notified '$(cat "$scratch/notified" 2>/dev/null)', not '$1'"
  grep -qxF "$1" "$scratch/err" || fail "stderr said '$(cat "$scratch/err")', not '$1'"
  [ "$code" -eq 1 ] || fail "the failed print ended with $code"
}

# The job taken, whatever lp's messages say: it is printed, and nothing is told.
lp_does 'cat >"'"$scratch"'/job"; echo failed >&2; echo "lp: job 3 failed to hold, sent" >&2'
print "$scratch/letter.prn"
[ "$code" -eq 0 ] || fail "a print that lp took ended with $code: $(cat "$scratch/err")"
[ ! -e "$scratch/notified" ] || fail "a print that lp took was told as failed: $(cat "$scratch/notified")"
[ "$(head -c 5 "$scratch/job")" = "%PDF-" ] || fail "lp was given no PDF"

# lp refuses the job at once: its words alone, not the preview's broken pipe behind them.
lp_does 'echo "lp: The printer or class does not exist." >&2; exit 1'
print "$scratch/letter.prn"
told "lp: The printer or class does not exist."

# lp takes all, but the preview failed: the job was cut short.
lp_does 'cat >"'"$scratch"'/job"'
head -c 70000000 /dev/zero >"$scratch/huge.prn"
print "$scratch/huge.prn"
told "zylk3tool: preview: standard input: is larger than 64 MiB, more than any document or print"

# The route's own failures: no temporary folder, no lp.
print "$scratch/letter.prn" TMPDIR="$scratch/gone"
told "zylk3-print: no temporary folder can be made in $scratch/gone"
print "$scratch/letter.prn" PATH="$scratch/no-lp"
told "zylk3-print: lp is not to be found (it comes with the package cups-client)"
echo "print route: every print told as it went"
