# What the test scripts share, sourced with `test_name` set: `fail`, a check of the
# programs a script drives (`needs "HINT" PROGRAM...`), a scratch directory whose
# processes (their ids added to `pids`) are stopped and which is removed at the end,
# the waits for the desktop's clipboard (`clipboard_is`), the check of a run that lost
# its desktop (`hung_up_rescuing_ab`), an X server of the script's own
# (`start_xvfb`) and a Wayland compositor (`start_sway`).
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

# Whether the desktop's clipboard comes to hold exactly the bytes of FILE within TENTHS
# of a second, read by the script's own `clipboard_text` (xclip's, wl-paste's).
clipboard_holds() { # FILE TENTHS
  for _ in $(seq "$2"); do
    clipboard_text >"$scratch/clipboard" && cmp -s "$scratch/clipboard" "$1" && return 0
    sleep 0.1
  done
  return 1
}
clipboard_is() { # FILE WHAT
  clipboard_holds "$1" 100 ||
    fail "$2: the clipboard holds '$(cat "$scratch/clipboard")', not '$(cat "$1")'"
}

# The run of the program (`editor`) whose desktop went away under it, with "ab" typed:
# it ends as a hang-up, the document rescued.
hung_up_rescuing_ab() { # NAME WHAT
  local code=0
  wait "$editor" || code=$?
  [ "$code" -eq 129 ] || fail "$2: exit code $code, not 129: $(cat "$scratch/$1.err")"
  printf 'ZYLK3\r\n"$\r\n' >"$scratch/rescued"
  cmp -s "$scratch/zylk3.save" "$scratch/rescued" ||
    fail "$2: the document was not rescued: $(cat "$scratch/$1.err")"
}

scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# An Xvfb on a display it picks free, of the size asked (1280x1024 unless told), which
# it names once it is ready; DISPLAY is then set to it. Without -noreset the server
# resets when a client's first look at the display closes, under a window being opened.
start_xvfb() { # [WIDTHxHEIGHT]
  local named
  named=$(mktemp -p "$scratch" display.XXXXXX)
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${1:-1280x1024}x24" 3>"$named" \
    2>"$scratch/xvfb.log" &
  pids+=($!)
  for _ in $(seq 100); do
    grep -q . "$named" 2>/dev/null && break
    sleep 0.1
  done
  grep -q . "$named" || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
  export DISPLAY=":$(head -n1 "$named")"
}

# A Wayland compositor of the script's own: sway without a screen (pixman draws, no
# input devices but the virtual keyboards of wtype), one output of the mode and
# scale asked, and the program's windows floating at the size they ask for, as on a
# stacking desktop. sway refuses to run as root: run as root, the script runs it and
# every client of it (`as_user COMMAND...`) as nobody, the scratch directory theirs.
# WAYLAND_DISPLAY and SWAYSOCK are then set to it.
start_sway() { # WIDTHxHEIGHT SCALE
  local runtime="$scratch/runtime"
  mkdir -m 700 "$runtime"
  cat >"$scratch/sway.conf" <<CONF
output HEADLESS-1 mode --custom $1 scale $2
for_window [app_id="zylk3"] floating enable, border none
CONF
  if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody:nogroup "$scratch"
    chmod a+x "$scratch"
    user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  else
    user=()
  fi
  export XDG_RUNTIME_DIR=$runtime
  # Started as commands, not through as_user, so that the ids kept are theirs.
  "${user[@]}" env WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
    sway -c "$scratch/sway.conf" >"$scratch/sway.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    SWAYSOCK=$(compgen -G "$runtime/sway-ipc.*.sock" | head -n1) &&
      WAYLAND_DISPLAY=$(cd "$runtime" && compgen -G 'wayland-[0-9]' | head -n1) &&
      as_user env SWAYSOCK="$SWAYSOCK" swaymsg -t get_outputs >/dev/null 2>&1 && break
    sleep 0.1
  done
  export SWAYSOCK WAYLAND_DISPLAY
  [ -n "${WAYLAND_DISPLAY:-}" ] && as_user swaymsg -t get_outputs >/dev/null 2>&1 ||
    fail "sway did not start: $(tail -n 5 "$scratch/sway.log")"
  seat_keyboard
}
# The seat's keyboard, a virtual one that waits, as a desktop's keyboard is there before
# a window opens and after other keyboards come and go. Made anew before each window:
# once wtype's own keyboard is gone, sway gives a window opened next a keyboard without
# a keymap, on which SDL falls over.
seat_keyboard() {
  if [ -n "${seat_keyboard:-}" ]; then
    kill "$seat_keyboard"
    for _ in $(seq 100); do
      as_user swaymsg -t get_seats | grep -q '"capabilities": 0' && break
      sleep 0.1
    done
  fi
  "${user[@]}" wtype -s 3600000 &
  seat_keyboard=$!
  pids+=("$seat_keyboard")
  for _ in $(seq 100); do
    as_user swaymsg -t get_seats | grep -q '"capabilities": [1-9]' && return 0
    sleep 0.1
  done
  fail "sway's seat has no keyboard"
}
as_user() { "${user[@]}" "$@"; }
