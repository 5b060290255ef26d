#!/usr/bin/env bash
# The window's first size on X desktops of two densities, as a user's desktop sets them:
# at 192 dpi (Xft.dpi, or GDK_SCALE=2) it is twice as wide as at 96, each column of the
# screen's dots a whole number of real pixels, so that under a tenth of the lit pixels
# are blends; ZYLK3_SCALE chooses the size.
set -euo pipefail
build=$(cd "$1" && pwd)

test_name="density test"
source "$(dirname "$0")/../support/script_scratch.sh"
needs "scripts/deps installs xvfb, x11-utils, x11-apps, xdotool and python3" \
  Xvfb xprop xwininfo xwd xdotool python3
blended_pixels="$(dirname "$0")/../support/blended_pixels.py"

# The program on $DISPLAY with the settings given, until its editing screen is shown:
# `size` is then its window's WIDTHxHEIGHT, and its picture is in $scratch/NAME.xwd.
# SIGTERM ends it.
first_window() { # NAME [SETTING=VALUE...]
  local name=$1 runner program window
  shift
  (cd "$scratch" && exec env -i PATH="$build:/usr/bin:/bin" DISPLAY="$DISPLAY" SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS=detect_leaks=0 "$@" \
    ZYLK3_KEYS="n{Enter}Privet, mir!{Enter}abcdefghijklmnopqrstuvwxyz{Snapshot:$name.png}{Wait}" \
    timeout 60 "$build/zylk3" </dev/null >"$scratch/$name.out" 2>"$scratch/$name.err") &
  runner=$!
  pids+=("$runner")
  for _ in $(seq 100); do
    [ -s "$scratch/$name.png" ] && break
    sleep 0.1
  done
  [ -s "$scratch/$name.png" ] || fail "$name: the editing screen never came: $(cat "$scratch/$name.err")"
  # The program runs under timeout, whose child it is.
  program=$(ps -o pid= --ppid "$runner" | tr -d ' ')
  window=$(timeout 10 xdotool search --pid "$program" | head -n1) || fail "$name: no window"
  size=$(timeout 10 xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
  # The picture reaches the X server as the window's first exposure is taken in, at
  # the wait for a key just after the snapshot.
  for _ in $(seq 20); do
    timeout 10 xwd -id "$window" -silent >"$scratch/$name.xwd" || fail "$name: xwd failed"
    read -r lit _ < <(python3 "$blended_pixels" "$scratch/$name.xwd")
    [ "$lit" -gt 0 ] && break
    sleep 0.1
  done
  kill -TERM "$program"
  local code=0
  wait "$runner" || code=$?
  [ "$code" -eq 143 ] || fail "$name: exit code $code, not 143: $(cat "$scratch/$name.err")"
}
window_is() { # NAME SIZE
  [ "$size" = "$2" ] || fail "$1: the first window is $size, not $2"
}

# A desktop of 96 dpi, as an ordinary screen's: each dot two real pixels wide.
start_xvfb 1920x1080
first_window ordinary
window_is ordinary 1280x960

# The same inches at twice the density: 3840x2160 with the desktop's Xft.dpi at 192.
start_xvfb 3840x2160
timeout 10 xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER $'Xft.dpi:\t192\n' ||
  fail "xprop cannot set the resources"
first_window dense
window_is dense 2560x1920
read -r lit blended < <(python3 "$blended_pixels" "$scratch/dense.xwd")
[ "$lit" -gt 100000 ] || fail "the window at 192 dpi shows only $lit lit pixels"
[ $((blended * 10)) -lt "$lit" ] || fail "at 192 dpi $blended of $lit lit pixels are blends"

# The size asked for, whatever the density.
first_window asked ZYLK3_SCALE=3
window_is asked 1920x1440

# Without Xft.dpi the same desktop is of 96 dpi, unless GTK's GDK_SCALE says otherwise.
timeout 10 xprop -root -remove RESOURCE_MANAGER || fail "xprop cannot remove the resources"
first_window plain
window_is plain 1280x960
first_window gtk GDK_SCALE=2
window_is gtk 2560x1920
echo "density test: the first window follows the desktop's density and ZYLK3_SCALE, sharp at 192 dpi"
