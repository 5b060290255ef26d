#!/usr/bin/env bash
# The desktop's F6, as the menu entry starts the program, against a CUPS of the test's
# own (its own socket, spool and queues; the system's are never touched): an A4 and a
# Letter PDF queue get pages of their own paper with the dots at their true size, a raw
# queue to a printer on the network gets the printer codes that `zylk3tool print`
# makes, and a print that lp refuses is told through the desktop's notifications.
set -euo pipefail
build=$(cd "$1" && pwd)

test_name="printing test"
source "$(dirname "$0")/../support/script_scratch.sh"
needs "scripts/deps installs cups, cups-client, poppler-utils and python3" \
  cupsd lpadmin lp lpstat pdfinfo pdftoppm python3
# cupsd runs its filters and backends as lp, which must reach the spool and the output.
chmod a+rx "$scratch"

# The program as installed, with its desktop launcher and print route.
cmake --install "$build" --prefix "$scratch/usr" >/dev/null

cups=$scratch/cups
mkdir -p "$cups"/{spool,cache,state,tmp,log,out,ppd}
cat >"$cups/cupsd.conf" <<EOF
Listen $cups/cups.sock
WebInterface No
DefaultAuthType None
LogLevel warn
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$cups/cups-files.conf" <<EOF
ServerRoot $cups
RequestRoot $cups/spool
CacheDir $cups/cache
StateDir $cups/state
TempDir $cups/tmp
ErrorLog $cups/log/error_log
AccessLog $cups/log/access_log
PageLog $cups/log/page_log
FileDevice Yes
User lp
Group lp
SystemGroup root
Sandboxing Relaxed
EOF
chmod -R a+rwX "$cups"
cupsd -f -c "$cups/cupsd.conf" -s "$cups/cups-files.conf" &
pids+=($!)
export CUPS_SERVER=$cups/cups.sock
for _ in $(seq 100); do
  lpstat -r >/dev/null 2>&1 && break
  sleep 0.1
done
lpstat -r >/dev/null 2>&1 || fail "cupsd did not start: $(cat "$cups/log/error_log" 2>/dev/null)"

# A network printer's raw port: a listener on a free port of 127.0.0.1 that keeps what
# each job sends.
python3 -u - "$scratch/raw.prn" >"$scratch/port" <<'EOF' &
import socket, sys
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen()
print(server.getsockname()[1])
while True:
    connection, _ = server.accept()
    with connection, open(sys.argv[1], "ab") as out:
        while data := connection.recv(65536):
            out.write(data)
EOF
pids+=($!)
for _ in $(seq 100); do
  grep -q . "$scratch/port" 2>/dev/null && break
  sleep 0.1
done
port=$(head -n1 "$scratch/port")
[ -n "$port" ] || fail "the printer's listener did not start"

ppd=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd
quiet_lpadmin() { lpadmin "$@" 2>&1 | grep -v 'deprecated' >&2 || true; }
quiet_lpadmin -p A4 -E -v "file:$cups/out/A4.pdf" -P "$ppd" -o PageSize=A4
quiet_lpadmin -p Letter -E -v "file:$cups/out/Letter.pdf" -P "$ppd" -o PageSize=Letter
quiet_lpadmin -p Dots -E -v "socket://127.0.0.1:$port" -m raw
quiet_lpadmin -d A4
lpstat -v A4 Letter Dots >/dev/null || fail "the queues were not made"

# A notification shown is kept: the desktop's own would need a session bus.
mkdir "$scratch/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s/notified"\n' "$scratch" >"$scratch/bin/notify-send"
chmod +x "$scratch/bin/notify-send"

# Three lines, each beginning with the glyph whose left edge is ink from its top to its
# bottom.
printf 'Да\nДа\nДа\n' >"$scratch/letter.txt"
"$build/zylk3tool" from-text "$scratch/letter.txt" -o "$scratch/letter.zy"
"$build/zylk3tool" print "$scratch/letter.zy" -o "$scratch/expected.prn"

# F6 from the desktop launcher, as the menu entry runs it; then the job is waited for.
desktop() { # [ENVIRONMENT...]
  (cd "$scratch" && env -i PATH="$scratch/bin:/usr/bin:/bin" CUPS_SERVER="$CUPS_SERVER" \
    PAPERCONF="$scratch/no-papersize" ZYLK3_VIDEO=headless ZYLK3_KEYS='n{Enter}{F6}{Esc}y' "$@" \
    "$scratch/usr/lib/zylk3/zylk3-desktop" "$scratch/letter.zy" </dev/null >"$scratch/out" 2>&1) ||
    fail "the desktop launcher ended with $?: $(cat "$scratch/out")"
  for _ in $(seq 300); do
    [ -z "$(lpstat -o)" ] && return 0
    sleep 0.1
  done
  fail "the print did not leave the queue: $(lpstat -o)"
}

# The page size in points, the lines' pitch and the ink's left and top edges in mm.
measure() { # PDF
  pdfinfo "$1" | sed -n 's/^Page size: *\([0-9.]*\) x \([0-9.]*\) pts.*/\1 \2/p' | tr -d '\n'
  pdftoppm -r 300 -gray -singlefile "$1" "$scratch/page"
  python3 - "$scratch/page.pgm" <<'EOF'
import sys
data = open(sys.argv[1], "rb").read()
magic, size, depth, pixels = data.split(b"\n", 3)
width, height = map(int, size.split())
ink = lambda x, y: pixels[y * width + x] < 128
rows = [any(ink(x, y) for x in range(width)) for y in range(height)]
columns = [any(ink(x, y) for y in range(height)) for x in range(width)]
tops = [y for y in range(height) if rows[y] and (y == 0 or not rows[y - 1])]
pitches = {round((b - a) * 25.4 / 300, 3) for a, b in zip(tops, tops[1:])}
mm = lambda px: round(px * 25.4 / 300, 1)
print(f" {len(tops)} {','.join(map(str, sorted(pitches)))} {mm(columns.index(True))} {mm(tops[0])}")
EOF
}

# On A4 paper: A4 pages, a line every 1/6 inch (4.233 mm), all the ink on the sheet.
desktop
[ -s "$cups/out/A4.pdf" ] || fail "the A4 queue printed nothing: $(cat "$scratch/out")"
read -r width height lines pitch left top < <(measure "$cups/out/A4.pdf")
[ "$width $height" = "595 842" ] || fail "the A4 queue printed on $width x $height points"
[ "$lines $pitch" = "3 4.233" ] || fail "on A4: $lines lines $pitch mm apart, not 3 at 4.233"
awk -v l="$left" -v t="$top" 'BEGIN { exit !(l >= 5 && t >= 5) }' ||
  fail "on A4 the ink begins $left mm from the left, $top mm from the top: the first glyph is cut"
grep -q ' letter.zy ' "$cups/log/page_log" || fail "the job is not titled letter.zy: $(cat "$cups/log/page_log")"
! grep -q 'request id' "$scratch/out" || fail "lp's chatter reached the editor's output"

# A printer-code file (F7, Y), which has no margin, through the preview to the same
# queue: its ink is moved onto the sheet, the first glyph whole.
(cd "$scratch" && env -i PATH="$build:/usr/bin:/bin" ZYLK3_VIDEO=headless \
  ZYLK3_KEYS='n{Enter}{F7}ycode.prn{Enter} {Esc}y' "$build/zylk3" "$scratch/letter.zy" </dev/null >/dev/null) ||
  fail "the printer-code file was not saved"
rm "$cups/out/A4.pdf"
env -i PATH=/usr/bin:/bin CUPS_SERVER="$CUPS_SERVER" sh -c \
  '"$1" preview "$2" -o - --paper auto | lp -s -t code.prn' code "$build/zylk3tool" "$scratch/code.prn" ||
  fail "the printer-code file was not printed"
for _ in $(seq 300); do
  [ -z "$(lpstat -o)" ] && [ -s "$cups/out/A4.pdf" ] && break
  sleep 0.1
done
read -r width height lines pitch left top < <(measure "$cups/out/A4.pdf")
[ "$width $height $lines" = "595 842 3" ] || fail "the printer-code file printed as $width x $height, $lines lines"
awk -v l="$left" -v t="$top" 'BEGIN { exit !(l >= 5 && t >= 5) }' ||
  fail "the printer-code file's ink begins $left mm from the left, $top mm from the top"

# The queue named for lp (PRINTER), on Letter.
desktop PRINTER=Letter
read -r width height lines pitch left top < <(measure "$cups/out/Letter.pdf")
[ "$width $height" = "612 792" ] || fail "the Letter queue printed on $width x $height points"
[ "$lines $pitch" = "3 4.233" ] || fail "on Letter: $lines lines $pitch mm apart, not 3 at 4.233"

# A raw queue: the dot-matrix printer gets the printer codes themselves.
desktop PRINTER=Dots
for _ in $(seq 100); do
  cmp -s "$scratch/raw.prn" "$scratch/expected.prn" && break
  sleep 0.1
done
cmp -s "$scratch/raw.prn" "$scratch/expected.prn" ||
  fail "the raw queue received $(head -c 16 "$scratch/raw.prn" | od -An -c | head -n1), not the printer codes"

# A queue that is not there: lp's complaint reaches the desktop's notifications.
desktop PRINTER=Nowhere
grep -q 'letter.zy was not printed' "$scratch/notified" ||
  fail "no notification of the failed print: $(cat "$scratch/notified" 2>/dev/null)"
echo "printing: A4, Letter and raw queues print as they should"
