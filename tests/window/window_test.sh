#!/usr/bin/env bash
# The editor in a real window on a virtual X display: keys typed with xdotool reach it
# as they would from a user, the screen they leave is the one the same keys leave
# headless, F12 and Shift+F12 carry text to and from the desktop's clipboard, the
# title names the document and marks its changes, without a sound device the bell is
# silent, a Russian layout types the glyphs its keys show, and the display going away
# rescues the document.
set -euo pipefail
build=$(cd "$1" && pwd)

test_name="window test"
source "$(dirname "$0")/../support/script_scratch.sh"
needs "scripts/deps installs xvfb, xdotool, xclip, x11-utils and x11-xkb-utils" \
  Xvfb xdotool xclip xprop setxkbmap

start_xvfb

# Every wait is bounded: nothing here can hang the test run.
x() { timeout 10 xdotool "$@" || fail "xdotool $* failed"; }
# By its class: the title changes with the document.
visible_window() { timeout 10 xdotool search "$@" --onlyvisible --class '^zylk3$'; }
clipboard_text() { timeout 10 xclip -selection clipboard -t UTF8_STRING -o 2>/dev/null; }
printf '\n' >"$scratch/empty"

# The program as a user starts it, with no terminal: the script answers the page-size
# question and passes the title screen; the rest comes from the window. The subshell
# becomes the program, so that its pid is the program's. In a sanitized build the
# desktop's libraries (D-Bus, X's own, unloaded by SDL at the end) keep memory to the
# end: leaks are looked for in the headless runs alone.
zylk3() { # NAME ZYLK3_VIDEO ZYLK3_KEYS [FILE]
  local leaks=1
  [ "$2" = window ] && leaks=0
  (cd "$scratch" && exec env -i PATH="$build:/usr/bin:/bin" DISPLAY="$DISPLAY" SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS=detect_leaks=$leaks ZYLK3_VIDEO="$2" ZYLK3_KEYS="$3" \
    ZYLK3_SNAPSHOT="$scratch/$1.png" timeout 60 "$build/zylk3" "${@:4}" </dev/null >"$scratch/$1.out" \
    2>"$scratch/$1.err")
}

start_window() { # NAME DOCUMENT-AS-TEXT [FILE]
  zylk3 "$1" window 'n{Enter}' "${@:3}" &
  editor=$!
  pids+=("$editor")
  window=$(visible_window --sync | head -n1) ||
    fail "$1: no window came up: $(cat "$scratch/$1.err")"
  # The window takes keys once F12, which changes nothing on the screen, has put the
  # document on the clipboard.
  for _ in 1 2 3 4 5; do
    x windowfocus --sync "$window"
    x key F12
    clipboard_holds "$2" 20 && return 0
  done
  fail "$1: the window takes no keys"
}

# Waits for the program to end and checks its exit code. The server may show its window
# a moment longer; the next run must not find that one and type into it.
ended() { # NAME CODE
  local code=0
  wait "$editor" || code=$?
  [ "$code" -eq "$2" ] || fail "$1: exit code $code, not $2: $(cat "$scratch/$1.err")"
  for _ in $(seq 100); do
    visible_window >/dev/null || return 0
    sleep 0.1
  done
  fail "$1: the window stayed after the program ended"
}

bells() { tr -cd '\a' <"$scratch/$1.out" | wc -c; }

# 1. Typing, moving, Ins, F3, Enter, F2 and Esc Y in the window leave the screen that
# the same keys leave headless.
start_window typed "$scratch/empty"
# The window shows the icon of the desktop's menu, which the build draws beside it, in
# every size the package installs, each place on the desktop taking the size it draws.
icon=$(timeout 10 xprop -len 1000000 -id "$window" _NET_WM_ICON) || fail "xprop failed"
sizes=$(grep -o 'Icon ([0-9]* x [0-9]*)' <<<"$icon" | tr '\n' ' ')
[ "$sizes" = "Icon (16 x 16) Icon (32 x 32) Icon (48 x 48) Icon (64 x 64) Icon (128 x 128) Icon (256 x 256) " ] ||
  fail "the window's icon comes in sizes '$sizes': ${icon:0:80}"
x type --delay 20 abc
x key --delay 20 Left Left Insert
x type x
x key --delay 20 Insert F3
x type de
x key Return
x type fg
x key Return
x type hij
x key --delay 20 Up F2 Escape
x type y
ended typed 0
zylk3 headless headless 'n{Enter}abc{Left}{Left}{Ins}x{Ins}{F3}de{Enter}fg{Enter}hij{Up}{F2}{Esc}y' ||
  fail "the headless run ended with $?"
cmp -s "$scratch/typed.png" "$scratch/headless.png" ||
  fail "the window's screen differs from the headless one (typed.png, headless.png)"
cmp -s "$scratch/typed.out" "$scratch/headless.out" ||
  fail "the window's run said '$(cat "$scratch/typed.out")'"
[ "$(bells typed)" -eq 0 ] || fail "typing rang the bell"

# 2. F12 copies the document; text put on the clipboard by another program comes in
# with Shift+F12, what no glyph shows passed over with one bell, its last line end
# ending its last line; F12 and a save show the document it made.
start_window clipboard "$scratch/empty"
x type abc
x key F12
printf 'абс\n' >"$scratch/first"
clipboard_is "$scratch/first" "F12"

printf 'Привет, мир!\r\nЁлка\tZ\n' >"$scratch/pasted"
timeout 30 xclip -selection clipboard -t UTF8_STRING -quiet -i "$scratch/pasted" >/dev/null 2>&1 &
pids+=($!)
clipboard_is "$scratch/pasted" "xclip"
x key shift+F12
x key F12
printf 'абсПривет, мир!\nЕлка\n' >"$scratch/document"
clipboard_is "$scratch/document" "Shift+F12, then F12"
# What F12 took comes back as the same lines into an emptied document.
x key F4
x type y
x key shift+F12 F12
clipboard_is "$scratch/document" "F4, Shift+F12, then F12"

x key F7
x type n
x type out.zy
x key Return space Escape
x type y
ended clipboard 0
[ "$(bells clipboard)" -eq 1 ] || fail "the paste rang the bell $(bells clipboard) times, not once"
"$build/zylk3tool" from-text "$scratch/document" -o "$scratch/expected.zy" ||
  fail "zylk3tool from-text failed"
cmp -s "$scratch/out.zy" "$scratch/expected.zy" || fail "the saved document is not the pasted text"
# 3. A request to end from the system wakes the window's wait for a key, after other
# waits have come and gone, and ends the run as a terminal's would.
start_window signalled "$scratch/empty"
x type ab
program=$(x getwindowpid "$window")
kill -TERM "$program"
ended signalled 143

# 4. The title names the document the program started on, marks a change, and names the
# file it is saved to; the screen is the one the same keys leave headless.
title_is() { # TITLE WHAT
  local name=
  for _ in $(seq 100); do
    name=$(timeout 10 xdotool getwindowname "$window") && [ "$name" = "$1" ] && return 0
    sleep 0.1
  done
  fail "$2: the title is '$name', not '$1'"
}
printf 'ZYLK3\r\n!$\r\n' >"$scratch/letter.zy"
printf 'Аб\n' >"$scratch/letter.txt"
start_window titled "$scratch/letter.txt" letter.zy
title_is "zylk3 — letter.zy" "started on letter.zy"
timeout 10 xprop -id "$window" WM_NORMAL_HINTS | grep -q 'minimum size: 640 by 480' ||
  fail "the window does not ask for at least 640x480"
x key End
x type c
title_is "zylk3 — letter.zy *" "after typing"
x key F7
x type nsaved.zy
x key Return space
title_is "zylk3 — saved.zy" "after the save"
x type d
x key F7
x type ysaved.prn
x key Return space
# The title is the same before and after this save: wait for the file itself.
for _ in $(seq 100); do [ -s "$scratch/saved.prn" ] && break; sleep 0.1; done
[ -s "$scratch/saved.prn" ] || fail "no printer code was saved"
title_is "zylk3 — saved.zy *" "after a printer-code save, which is not the document"
x key F8
x type letter.zy
x key Return
title_is "zylk3 — letter.zy" "after retrieving letter.zy"
x key Escape
x type y
ended titled 0
zylk3 titled-headless headless \
  'n{Enter}{End}c{F7}nsaved.zy{Enter} d{F7}ysaved.prn{Enter} {F8}letter.zy{Enter}{Esc}y' letter.zy ||
  fail "the headless run on letter.zy ended with $?"
cmp -s "$scratch/titled.png" "$scratch/titled-headless.png" ||
  fail "the titled window's screen differs from the headless one"
# A name that is not UTF-8 is shown with U+FFFD for each byte that is not.
odd_name=$(printf 'caf\351.zy')
cp "$scratch/letter.zy" "$scratch/$odd_name"
start_window odd-name "$scratch/letter.txt" "$odd_name"
title_is "zylk3 — caf�.zy" "started on a name that is not UTF-8"
x key Escape
x type y
ended odd-name 0

# 5. Without a sound device the bell is silent, and the sound libraries' complaints
# stay off the terminal. ALSA given a configuration without cards has no device on any
# machine.
: >"$scratch/no-cards.conf"
bell_keys="n{Enter}{Ins}$(printf 'a%.0s' $(seq 50)){Esc}y"  # the 50th letter is refused
(cd "$scratch" && exec env -i PATH="$build:/usr/bin:/bin" DISPLAY="$DISPLAY" SDL_AUDIODRIVER=alsa \
  ALSA_CONFIG_PATH="$scratch/no-cards.conf" ASAN_OPTIONS=detect_leaks=0 ZYLK3_KEYS="$bell_keys" \
  timeout 60 "$build/zylk3" </dev/null >"$scratch/silent.out" 2>"$scratch/silent.err") ||
  fail "the run without a sound device ended with $?: $(cat "$scratch/silent.err")"
[ "$(bells silent)" -eq 1 ] || fail "the full line rang the bell $(bells silent) times, not once"
[ ! -s "$scratch/silent.err" ] || fail "without a sound device the run said: $(cat "$scratch/silent.err")"

# 6. A clipboard larger than the window library can take (about 1 MB) pastes nothing,
# and says so with one bell; F12 shows the document still empty.
start_window large "$scratch/empty"
head -c 1100000 /dev/zero | tr '\0' 'a' >"$scratch/large"
timeout 30 xclip -selection clipboard -t UTF8_STRING -quiet -i "$scratch/large" >/dev/null 2>&1 &
pids+=($!)
clipboard_is "$scratch/large" "xclip of 1 MB"
x key shift+F12
x key F12
clipboard_is "$scratch/empty" "Shift+F12 of 1 MB, then F12"
x key Escape
x type y
ended large 0
[ "$(bells large)" -eq 1 ] || fail "the paste of 1 MB rang the bell $(bells large) times, not once"

# 7. Under a Russian layout the keys labelled п р и в е т type those letters' glyphs:
# the saved document is the one the keys of the glyphs save headless.
start_window russian "$scratch/empty"
timeout 10 setxkbmap -display "$DISPLAY" ru || fail "setxkbmap ru failed"
# xdotool reads its text in the locale's encoding, and a fresh system has no locale set.
LC_ALL=C.UTF-8 x type --delay 20 'привет'
timeout 10 setxkbmap -display "$DISPLAY" us || fail "setxkbmap us failed"
x key F7
x type nru.zy
x key Return space Escape
x type y
ended russian 0
zylk3 russian-headless headless 'n{Enter}[pnvet{F7}nru-headless.zy{Enter} {Esc}y' ||
  fail "the headless run of the glyphs' keys ended with $?"
cmp -s "$scratch/ru.zy" "$scratch/ru-headless.zy" ||
  fail "the Russian layout saved '$(cat "$scratch/ru.zy")', not '$(cat "$scratch/ru-headless.zy")'"
[ "$(bells russian)" -eq 0 ] || fail "the Russian layout rang the bell"

# 8. The display going away is a hang-up: the document is rescued, and the run ends with
# exit code 129. The X server goes last: nothing after this has a display.
start_window lost "$scratch/empty"
x type ab
x key F12
printf 'аб\n' >"$scratch/typed-ab"
clipboard_is "$scratch/typed-ab" "F12 before the display went"
{
  kill -KILL "${pids[0]}"
  wait "${pids[0]}"
} 2>/dev/null || true
hung_up_rescuing_ab lost "lost display"
echo "window test: keys, the clipboard, signals, the title, a silent bell and the display's loss work in the window"
