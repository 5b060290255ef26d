#!/usr/bin/env bash
# The Debian package, unpacked into a scratch root: lintian accepts it, the installed
# programs start from any directory and find their font, their manual pages read
# without a warning, and the desktop's files are valid and do what they say.
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/out" >/dev/null)
deb=$(ls "$scratch"/out/zylk3_*.deb)
dpkg-deb -x "$deb" "$scratch/root"
root=$scratch/root
mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"

fail() { echo "package: $*" >&2; exit 1; }

verdict=$(lintian --allow-root --fail-on error,warning "$deb" 2>&1) || fail "lintian: $verdict"

# The package depends on what its programs link, at the versions they need; the tool
# links no window library, so that it runs where there is no desktop.
mkdir "$scratch/shlibs" "$scratch/shlibs/debian"
touch "$scratch/shlibs/debian/control"
needed=$(cd "$scratch/shlibs" && dpkg-shlibdeps -O -e "$root/usr/lib/zylk3/zylk3" \
  -e "$root/usr/lib/zylk3/zylk3tool" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
depends=$(dpkg-deb -f "$deb" Depends)
[ -n "$needed" ] && [ "$depends" = "$needed" ] || fail "the package depends on '$depends', its programs on '$needed'"
if objdump -p "$root/usr/lib/zylk3/zylk3tool" | grep -E 'NEEDED +lib(SDL|X11)'; then
  fail "zylk3tool links a window library"
fi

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
  lint=$(mandoc -Tlint "$page" 2>&1) || fail "mandoc -Tlint: $lint"
  [ -z "$lint" ] || fail "mandoc -Tlint: $lint"
done
# The desktop entry opens documents through the desktop launcher that the package has.
entry=$root/usr/share/applications/zylk3.desktop
verdict=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $verdict"
[ -z "$verdict" ] || fail "desktop-file-validate: $verdict"
grep -q '^MimeType=application/x-zylk3-document;$' "$entry" || fail "the desktop entry opens no documents"
for exec_line in $(grep '^Exec=' "$entry" | sed 's/^Exec=//; s/ /_/g'); do
  case $exec_line in
    '/usr/lib/zylk3/zylk3-desktop_%f' | 'env_ZYLK3_KEYS=y_/usr/lib/zylk3/zylk3-desktop_%f') ;;
    *) fail "the desktop entry runs $exec_line" ;;
  esac
done
[ -x "$root/usr/lib/zylk3/zylk3-desktop" ] || fail "no desktop launcher"
grep -q '^Name=32 lines$' "$entry" || fail "the desktop entry has no action \"32 lines\""

# Started from the menu the program prints on the desktop's default printer, as PDF
# pages through lp; the file it was opened on is the document. A printer that the
# user's environment names is kept.
mkdir "$scratch/bin"
printf '#!/bin/sh\ncat > "%s/printed.pdf"\n' "$PWD" >"$scratch/bin/lp"
chmod +x "$scratch/bin/lp"
desktop() { # KEYS [ENVIRONMENT...] -- [ARGUMENTS...]
  local keys=$1 settings=()
  shift
  while [ "$1" != -- ]; do settings+=("$1"); shift; done
  shift
  # No print system and no paper configured: the preview draws on Letter.
  env -i PATH="$scratch/bin:/usr/bin:/bin" CUPS_SERVER="$scratch/no-cups.sock" PAPERCONF="$scratch/no-papersize" \
    ZYLK3_VIDEO=headless ZYLK3_ADAPTER=vga ZYLK3_KEYS="$keys" \
    "${settings[@]}" "$root/usr/lib/zylk3/zylk3-desktop" "$@" </dev/null >/dev/null
}
desktop 'n{Enter}{F6}{Esc}y' -- "$PWD/letter.zy" || fail "the desktop launcher ended with $?"
[ "$(head -c 5 printed.pdf)" = "%PDF-" ] || fail "lp was given no PDF"
pdfinfo printed.pdf | grep -q '^Pages: *1$' || fail "the PDF is not one page: $(pdfinfo printed.pdf)"
[ ! -e lpt1.prn ] || fail "the desktop's print went to lpt1.prn"
rm printed.pdf
desktop 'n{Enter}{F6}{Esc}y' ZYLK3_PRINTER="$PWD/mine.prn" -- "$PWD/letter.zy" ||
  fail "the desktop launcher with ZYLK3_PRINTER ended with $?"
[ -s mine.prn ] && [ ! -e printed.pdf ] || fail "the desktop launcher did not keep ZYLK3_PRINTER"

# The action "32 lines" answers the page-size question: the title screen is 640 by 350.
command=$(sed -n '/^\[Desktop Action lines32\]$/,/^\[/s/^Exec=//p' "$entry")
command=${command//\"/}
command=${command//\/usr\/lib\//$root/usr/lib/}
command=${command% %f}
code=0
# shellcheck disable=SC2086 # the Exec line is split at its spaces, as the desktop does
env -i PATH=/usr/bin:/bin ZYLK3_VIDEO=headless ZYLK3_ADAPTER=vga ZYLK3_SNAPSHOT="$PWD/lines32.png" \
  $command </dev/null >/dev/null 2>&1 || code=$?
[ "$code" -eq 124 ] || fail "the action \"32 lines\" ended with $code, not at the title screen"
file lines32.png | grep -q 'PNG image data, 640 x 350,' || fail "\"32 lines\" shows $(file lines32.png)"
# The guide that the title screen names, beside the program and with the documents.
cmp -s "$root/usr/lib/zylk3/ZYLK3.DOC" "$root/usr/share/doc/zylk3/ZYLK3.DOC" ||
  fail "ZYLK3.DOC is not both beside the program and in /usr/share/doc/zylk3"
for size in 16 32 48 64 128 256; do
  [ -s "$root/usr/share/icons/hicolor/${size}x$size/apps/zylk3.png" ] || fail "no $size-pixel icon"
done

# The thumbnailer's Exec line, run as a file manager runs it, draws the first page.
thumbnailer=$root/usr/share/thumbnailers/zylk3.thumbnailer
grep -q '^TryExec=/usr/bin/zylk3tool$' "$thumbnailer" || fail "the thumbnailer tries no zylk3tool"
grep -q '^MimeType=application/x-zylk3-document;$' "$thumbnailer" || fail "the thumbnailer draws no documents"
command=$(sed -n 's/^Exec=//p' "$thumbnailer")
command=${command//\"/}
command=${command/#\/usr\//$root/usr/}
command=${command/\%s/128}
command=${command/\%i/$PWD/letter.zy}
command=${command/\%o/$PWD/letter.png}
# shellcheck disable=SC2086 # the Exec line is split at its spaces, as the desktop does
env -i PATH=/usr/bin:/bin $command || fail "the thumbnailer ended with $?"
file letter.png | grep -q 'PNG image data, 119 x 128,' || fail "the thumbnail is $(file letter.png)"

# Software centres list it. Checked with the network as a user's machine has it: an
# address of the file that does not answer fails.
metainfo=$root/usr/share/metainfo/io.example.zylk3.metainfo.xml
verdict=$(appstreamcli validate --pedantic "$metainfo" 2>&1) || fail "appstreamcli: $verdict"

# bash completes zylk3tool's commands, their options and the files each reads.
mkdir completing completing/dir
touch completing/a.zy completing/b.txt completing/c.prn
complete_line() { # WORD...: what bash offers for the last word
  (cd completing && bash -c 'shopt -s extglob; source "$1"; shift; COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1)); _zylk3tool; printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' \
    complete "$root/usr/share/bash-completion/completions/zylk3tool" zylk3tool "$@")
}
for case in 'pr|preview print ' 'to-text --sa|--salvage ' 'preview --paper |a4 auto letter ' \
  'to-text |a.zy c.prn dir ' 'from-text |b.txt dir ' 'preview |a.zy c.prn dir ' \
  'grep word |a.zy b.txt c.prn dir ' 'render -d |dir '; do
  words=${case%%|*}
  read -r -a line <<<"$words"
  [ "${words: -1}" = ' ' ] && line+=('')
  offered=$(complete_line "${line[@]}")
  [ "$offered" = "${case#*|}" ] || fail "completing 'zylk3tool $words' offers '$offered'"
done
# Names as the shell spells them: each offered whole, a line end or a space in it too.
mkdir odd
touch odd/n$'\n'l.zy 'odd/a b.zy' odd/other.zy
for case in "odd/n|\$'odd/n\\nl.zy'" 'odd/a\ |odd/a\ b.zy' '"odd/a |odd/a\ b.zy' "'odd/a b|odd/a\\ b.zy"; do
  offered=$(bash -c 'source "$1"; COMP_WORDS=(zylk3tool to-text "$2"); COMP_CWORD=2; _zylk3tool
    printf "%q " "${COMPREPLY[@]}"' complete "$root/usr/share/bash-completion/completions/zylk3tool" \
    "${case%%|*}")
  [ "$offered" = "${case#*|} " ] || fail "completing 'zylk3tool to-text ${case%%|*}' offers '$offered'"
done

# The package recommends what the desktop's print route, the generic xdg-open and a
# Wayland window's title bar use.
recommends=$(dpkg-deb -f "$deb" Recommends)
[ "$recommends" = "cups-client, libnotify-bin, libfile-mimeinfo-perl, libdecor-0-plugin-1-cairo" ] ||
  fail "the package recommends '$recommends'"

# Documents are known by their first line, and by their name.
mkdir -p "$scratch/data"
cp -r "$root/usr/share/mime" "$scratch/data/mime"
update-mime-database "$scratch/data/mime" >/dev/null 2>&1
printf 'ZYLK3\r\n\x21\r\n' > a-letter
printf 'ZYLK3\n\x21\n' > lines-end-in-lf
printf 'nothing' > empty.zy
for case in a-letter:application/x-zylk3-document lines-end-in-lf:text/plain \
  empty.zy:application/x-zylk3-document; do
  file=${case%%:*}
  type=$(env -i XDG_DATA_HOME="$scratch/data" XDG_DATA_DIRS=/usr/share gio info \
    -a standard::content-type "$file" | sed -n 's/^ *standard::content-type: //p')
  [ "$type" = "${case#*:}" ] || fail "$file is taken for $type"
done
echo "package: $(basename "$deb") installs and runs"
