#!/usr/bin/env bash
# On an X display with no desktop environment named (a window manager alone), the
# generic xdg-open opens a document with zylk3: xdg-mime asks mimetype (which the
# package recommends) and so the shared MIME database that the package extends, and
# xdg-open runs the desktop entry's Exec line as it reads it.
set -euo pipefail
build=$(cd "$1" && pwd)

test_name="desktop open test"
source "$(dirname "$0")/../support/script_scratch.sh"
needs "scripts/deps installs xdg-utils, libfile-mimeinfo-perl, xvfb, shared-mime-info and desktop-file-utils" \
  xdg-open mimetype Xvfb update-mime-database update-desktop-database

start_xvfb

# As the package's triggers leave it: the MIME database and the desktop entries' cache.
cmake --install "$build" --prefix "$scratch/usr" >/dev/null
update-mime-database "$scratch/usr/share/mime" >/dev/null 2>&1
update-desktop-database "$scratch/usr/share/applications"
mkdir "$scratch/home"
printf 'ZYLK3\r\n\x21\r\n' >"$scratch/letter.zy"

# What the editor shows of the document, opened by xdg-open and by its own command line.
show() { # PICTURE COMMAND...
  local picture=$1
  shift
  env -i PATH=/usr/bin:/bin HOME="$scratch/home" DISPLAY="$DISPLAY" \
    XDG_DATA_DIRS="$scratch/usr/share:/usr/share" ZYLK3_VIDEO=headless \
    ZYLK3_KEYS="n{Enter}{Snapshot:$picture}{Esc}y" "$@" </dev/null >"$scratch/out" 2>&1 ||
    fail "$1 ended with $?: $(cat "$scratch/out")"
}
show "$scratch/opened.png" xdg-open "$scratch/letter.zy"
show "$scratch/direct.png" "$scratch/usr/bin/zylk3" "$scratch/letter.zy"
[ -s "$scratch/opened.png" ] || fail "xdg-open did not open the document with zylk3: $(cat "$scratch/out")"
cmp -s "$scratch/opened.png" "$scratch/direct.png" || fail "xdg-open showed another screen than zylk3 letter.zy"
echo "desktop open: xdg-open opens documents with zylk3"
