#!/usr/bin/env bash
# The editor in a window of its own on Wayland, under sway (headless) at an output scale
# of 2, with the keys of wtype and the clipboard of wl-clipboard: the window shows, with
# its title; the keys typed leave the screen that the same keys leave headless; F12 and
# Shift+F12 carry text to and from the desktop's clipboard; the picture is drawn at the
# output's real pixels, each column of dots a whole number of them; ZYLK3_SCALE sets its
# size; where SDL has no way to draw in a window the run says so and ends; and the
# compositor going away rescues the document.
set -euo pipefail
build=$(cd "$1" && pwd)

test_name="wayland test"
source "$(dirname "$0")/../support/script_scratch.sh"
needs "scripts/deps installs sway, grim, wtype, wl-clipboard, util-linux and python3" \
  sway swaymsg grim wtype wl-copy wl-paste setpriv python3
blended_pixels="$(dirname "$0")/../support/blended_pixels.py"

# A 1920x1080 output of 3840x2160 real pixels, as a laptop's of twice the old density.
start_sway 3840x2160 2
# The program and its font where the compositor's user can run them.
mkdir "$scratch/bin"
cp "$build/zylk3" "$build/zylk3.typ" "$scratch/bin/"
chmod -R a+rX "$scratch/bin"
chown -R --reference="$scratch" "$scratch/bin"

# wtype makes a keymap of the keys it is given, in the order given; every run is first
# given those of a US keyboard, in the order of their places (Escape 1, the digits 2 to
# 11, ...), so that each key is where it is on a US keyboard and every run's keymap is
# the same one. Their releases alone reach the window, which takes no release of a key
# it did not see pressed.
us_keys=(Escape 1 2 3 4 5 6 7 8 9 0 minus equal BackSpace Tab q w e r t y u i o p bracketleft
  bracketright Return Control_L a s d f g h j k l semicolon apostrophe grave Shift_L backslash
  z x c v b n m comma period slash Shift_R KP_Multiply Alt_L space Caps_Lock F1 F2 F3 F4 F5 F6
  F7 F8 F9 F10 Num_Lock Scroll_Lock KP_Home KP_Up KP_Prior KP_Subtract KP_Left KP_Begin
  KP_Right KP_Add KP_End KP_Down KP_Next KP_Insert KP_Delete ISO_Level3_Shift
  Zenkaku_Hankaku less F11 F12 Romaji Katakana Hiragana Henkan_Mode Hiragana_Katakana Muhenkan
  KP_Separator KP_Enter Control_R KP_Divide Print Alt_R Linefeed Home Up Prior Left Right End
  Down Next Insert Delete)
keymap=()
for key in "${us_keys[@]}" A B C D E F G H I J K L M N O P Q R S T U V W X Y Z exclam at \
  numbersign dollar percent asciicircum ampersand asterisk parenleft parenright underscore plus \
  braceleft braceright colon quotedbl asciitilde bar greater question; do
  keymap+=(-p "$key")
done
# Keys as wtype takes them: text, -k KEY, -M shift -k F12 -m shift.
keys() { timeout 10 "${user[@]}" wtype "${keymap[@]}" -d 10 "$@" || fail "wtype $* failed"; }

clipboard_text() { timeout 10 "${user[@]}" wl-paste -n 2>/dev/null; }
printf '\n' >"$scratch/empty"

# The program's window as sway has it: "X Y WIDTH HEIGHT TITLE" in the output's scaled
# pixels, the window's content alone; nothing while there is none.
window_of() {
  as_user swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("app_id") == "zylk3":
        r, w = node["rect"], node["window_rect"]
        print(r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"], node["name"])
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}

zylk3() { # NAME ZYLK3_VIDEO ZYLK3_KEYS [SETTING=VALUE...]
  (cd "$scratch" && exec env -i PATH="$scratch/bin:/usr/bin:/bin" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
    WAYLAND_DISPLAY="$WAYLAND_DISPLAY" SDL_VIDEODRIVER=wayland SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS=detect_leaks=0 ZYLK3_VIDEO="$2" ZYLK3_KEYS="$3" ZYLK3_SNAPSHOT="$scratch/$1.png" \
    "${@:4}" timeout 60 "${user[@]}" "$scratch/bin/zylk3" </dev/null >"$scratch/$1.out" 2>"$scratch/$1.err")
}

# The window comes up, and takes keys once F12 has put the document on the clipboard.
# SDL offers the clipboard with the serial of the last key that typed text, and the
# compositor takes no offer without one, or with one older than the clipboard's: a
# letter and Backspace, which leave the document as it was, come before each F12 here.
start_window() { # NAME [SETTING=VALUE...]
  seat_keyboard
  zylk3 "$1" window 'n{Enter}' "${@:2}" &
  editor=$!
  pids+=("$editor")
  window=
  for _ in $(seq 100); do
    window=$(window_of)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "$1: no window came up: $(cat "$scratch/$1.err")"
  for _ in 1 2 3 4 5; do
    keys a -k BackSpace -k F12
    clipboard_holds "$scratch/empty" 20 && return 0
  done
  fail "$1: the window takes no keys: $(cat "$scratch/$1.err")"
}

ended() { # NAME CODE
  local code=0
  wait "$editor" || code=$?
  [ "$code" -eq "$2" ] || fail "$1: exit code $code, not $2: $(cat "$scratch/$1.err")"
  for _ in $(seq 100); do
    [ -z "$(window_of)" ] && return 0
    sleep 0.1
  done
  fail "$1: the window stayed after the program ended"
}

# 1. The window shows, titled, at the first size of a desktop of twice the density:
# 1280x960 of the output's pixels, 2560x1920 real ones, each column of dots 4 of them.
# Typing, moving, Ins, F3, Enter, F2 and Esc Y leave the screen that the same keys leave
# headless.
start_window typed
read -r x y width height title <<<"$window"
[ "$title" = zylk3 ] || fail "the window is titled '$title'"
[ "${width}x$height" = 1280x960 ] || fail "the first window is ${width}x$height, not 1280x960"
# Its picture, from the compositor, in real pixels: under a tenth of the lit ones are blends.
timeout 10 "${user[@]}" grim -t ppm -g "$x,$y ${width}x$height" "$scratch/typed.ppm" || fail "grim failed"
read -r lit blended < <(python3 "$blended_pixels" "$scratch/typed.ppm")
[ "$lit" -gt 100000 ] || fail "the window shows only $lit lit pixels"
[ $((blended * 10)) -lt "$lit" ] || fail "at output scale 2, $blended of $lit lit pixels are blends"
keys abc -k Left -k Left -k Insert x -k Insert -k F3 de -k Return fg -k Return hij -k Up -k F2 \
  -k Escape y
ended typed 0
zylk3 headless headless 'n{Enter}abc{Left}{Left}{Ins}x{Ins}{F3}de{Enter}fg{Enter}hij{Up}{F2}{Esc}y' ||
  fail "the headless run ended with $?"
cmp -s "$scratch/typed.png" "$scratch/headless.png" ||
  fail "the window's screen differs from the headless one (typed.png, headless.png)"

# 2. F12 copies the document to the Wayland clipboard; text another program put there
# comes in with Shift+F12, what no glyph shows passed over with one bell.
start_window clipboard
keys abc -k F12
printf 'абс\n' >"$scratch/first"
clipboard_is "$scratch/first" "F12"
printf 'Привет, мир!\r\nЁлка\tZ\n' >"$scratch/pasted"
as_user wl-copy <"$scratch/pasted" || fail "wl-copy failed"
clipboard_is "$scratch/pasted" "wl-copy"
keys -M shift -k F12 -m shift a -k BackSpace -k F12
printf 'абсПривет, мир!\nЕлка\n' >"$scratch/document"
clipboard_is "$scratch/document" "Shift+F12, then F12"
keys -k Escape y
ended clipboard 0
[ "$(tr -cd '\a' <"$scratch/clipboard.out" | wc -c)" -eq 1 ] ||
  fail "the paste rang the bell $(tr -cd '\a' <"$scratch/clipboard.out" | wc -c) times, not once"

# 3. The size asked for: 3 real pixels to each column of dots. F11 makes it the whole
# output, the picture drawn again at that size.
start_window asked ZYLK3_SCALE=3
read -r x y width height title <<<"$window"
[ "${width}x$height" = 960x720 ] || fail "ZYLK3_SCALE=3 makes a window of ${width}x$height, not 960x720"
keys -k F11
for _ in $(seq 100); do
  read -r x y width height title <<<"$(window_of)"
  [ "${width}x$height" = 1920x1080 ] && break
  sleep 0.1
done
[ "${width}x$height" = 1920x1080 ] || fail "F11 made a window of ${width}x$height, not the output's 1920x1080"
# The picture at 2880x2160 real pixels has about 1.3 times the lit pixels of one at 2560x1920.
for _ in $(seq 20); do
  timeout 10 "${user[@]}" grim -t ppm "$scratch/full.ppm" || fail "grim failed"
  read -r full _ < <(python3 "$blended_pixels" "$scratch/full.ppm")
  [ "$full" -gt $((lit * 6 / 5)) ] && break
  sleep 0.1
done
[ "$full" -gt $((lit * 6 / 5)) ] || fail "full screen shows $full lit pixels, not the picture at its size"
keys -k Escape y
ended asked 0

# 4. Without EGL SDL can draw in no window on Wayland: the run says so, with SDL's
# reason, and ends as a start-up that cannot go on.
code=0
zylk3 blind window 'n{Enter}' SDL_VIDEO_EGL_DRIVER=/nonexistent/libEGL.so || code=$?
[ "$code" -eq 1 ] || fail "without EGL the run ended with $code, not 1: $(cat "$scratch/blind.err")"
grep -q '^zylk3: cannot show a window: .*: .' "$scratch/blind.err" ||
  fail "without EGL the run said: $(cat "$scratch/blind.err")"

# 5. The compositor going away is a hang-up: the document is rescued, and the run ends
# with exit code 129. sway goes last: nothing after this has a compositor.
start_window lost
keys ab
keys -k F12
printf 'аб\n' >"$scratch/typed-ab"
clipboard_is "$scratch/typed-ab" "F12 before the compositor went"
kill "${pids[0]}"
hung_up_rescuing_ab lost "lost compositor"
grep -q "connection to the compositor was lost" "$scratch/lost.err" ||
  fail "lost compositor: the run said: $(cat "$scratch/lost.err")"
echo "wayland test: the window shows, sharp at scale 2, takes keys and the clipboard, or says why not; a lost compositor rescues the document"
