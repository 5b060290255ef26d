#!/usr/bin/env bash
# The Debian package, unpacked into a scratch root: the installed programs start from
# any directory, find their font, and their manual pages read without a warning.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/out" >/dev/null)
deb=$(ls "$scratch"/out/zylk3_*.deb)
dpkg-deb -x "$deb" "$scratch/root"
mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"

fail() { echo "package: $*" >&2; exit 1; }

out=$(env -i PATH=/usr/bin:/bin ZYLK3_VIDEO=headless ZYLK3_ADAPTER=cga ZYLK3_KEYS='{Enter}{Esc}y' \
  "$scratch/root/usr/bin/zylk3" </dev/null) || fail "the installed zylk3 ended with $?"
[ -z "$out" ] || fail "the installed zylk3 said: $out"
[ ! -e lpt1.prn ] || fail "zylk3 printed where it was not asked to"

env -i PATH=/usr/bin:/bin "$scratch/root/usr/bin/zylk3tool" --help >/dev/null || fail "the installed zylk3tool ended with $?"
printf 'ZYLK3\r\n\x21\r\n' > letter.zy
text=$(env -i PATH=/usr/bin:/bin "$scratch/root/usr/bin/zylk3tool" to-text letter.zy) || fail "zylk3tool cannot find its font"
[ "$text" = "А" ] || fail "zylk3tool to-text gave $text"

for page in "$scratch"/root/usr/share/man/man1/*.1.gz; do
  warnings=$(zcat "$page" | groff -ww -z -man 2>&1) || fail "groff failed on $page"
  [ -z "$warnings" ] || fail "$page: $warnings"
  man -l "$page" >/dev/null 2>&1 || fail "man -l cannot read $page"
done
grep -q '^Exec=zylk3$' "$scratch/root/usr/share/applications/zylk3.desktop" || fail "no desktop entry"
[ -s "$scratch/root/usr/share/icons/hicolor/48x48/apps/zylk3.png" ] || fail "no icon"
echo "package: $(basename "$deb") installs and runs"
