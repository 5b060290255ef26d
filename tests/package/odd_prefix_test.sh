#!/usr/bin/env bash
# Installed under a prefix that holds a space, quotes and a dollar sign, the desktop
# entry and the thumbnailer still start the programs they name when GLib's launcher
# (gio launch, as a desktop starts them) reads their Exec lines; a program at the
# prefix's first word, which an Exec line split at the space would run, never runs.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "odd prefix: $*" >&2; exit 1; }

prefix="$scratch/my \"apps\" \$x/usr"
cmake --install "$build" --prefix "$prefix" >/dev/null
printf '#!/bin/sh\ntouch "%s/wrong"\n' "$scratch" >"$scratch/my"
chmod +x "$scratch/my"
printf 'ZYLK3\r\n\x21\r\n' >"$scratch/letter.zy"

launch() { # ENTRY FILE... : gio launch as a desktop session runs it, nothing of ours inherited
  env -i PATH=/usr/bin:/bin HOME="$scratch" ZYLK3_VIDEO=headless ZYLK3_KEYS=x \
    ZYLK3_SNAPSHOT="$scratch/shot.png" gio launch "$@" >/dev/null 2>&1 || fail "gio launch $1 ended with $?"
}
# gio launch starts the program and returns: wait for what it makes, ten seconds at most.
made() {
  for _ in $(seq 200); do
    [ -s "$1" ] && return 0
    sleep 0.05
  done
  return 1
}

launch "$prefix/share/applications/zylk3.desktop" "$scratch/letter.zy"
made "$scratch/shot.png" || fail "the desktop entry did not start zylk3"

# The thumbnailer's Exec line, its fields filled as a file manager fills them, in an
# entry of its own that gio can launch.
exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/thumbnailers/zylk3.thumbnailer")
exec_line=${exec_line/\%s/128}
exec_line=${exec_line/\%i/$scratch/letter.zy}
exec_line=${exec_line/\%o/$scratch/thumb.png}
printf '[Desktop Entry]\nType=Application\nName=thumbnail\nExec=%s\n' "$exec_line" >"$scratch/thumb.desktop"
launch "$scratch/thumb.desktop"
made "$scratch/thumb.png" || fail "the thumbnailer's Exec line did not run zylk3tool"
file "$scratch/thumb.png" | grep -q 'PNG image data, 119 x 128,' || fail "the thumbnail is $(file "$scratch/thumb.png")"
[ ! -e "$scratch/wrong" ] || fail "an Exec line ran $scratch/my"
