#!/bin/sh
# One print of the editor's, started from the desktop, to the printer that lp prints on
# (the default destination, or LPDEST or PRINTER). A printer on a raw queue, a
# dot-matrix printer that speaks the printer codes itself, gets them as they are; any
# other gets the pages drawn as PDF on the paper its queue has loaded. The job is titled
# ZYLK3_JOB_TITLE; a print that fails is told through the desktop's notifications.
# Installed as PREFIX/lib/zylk3/zylk3-print, beside zylk3tool.
here=$(dirname "$(readlink -f "$0")")
title=${ZYLK3_JOB_TITLE:-zylk3}
errors=$(mktemp) || exit 1
trap 'rm -f "$errors"' EXIT

# CUPS names a queue without a driver so.
if lpoptions 2>/dev/null | grep -q "printer-make-and-model='Local Raw Printer'"; then
  lp -s -t "$title" -o raw 2>"$errors"
  status=$?
else
  # The preview's own failure would reach lp as an empty job: it is told instead.
  { "$here/zylk3tool" preview - -o - --paper auto 2>>"$errors" || echo failed >>"$errors"; } |
    lp -s -t "$title" 2>>"$errors"
  status=$?
  grep -qx failed "$errors" && status=1
fi

message=$(grep -vx failed "$errors" || true)
[ -z "$message" ] || printf '%s\n' "$message" >&2
if [ "$status" -ne 0 ] && command -v notify-send >/dev/null 2>&1; then
  notify-send --app-name=zylk3 --icon=zylk3 "zylk3: $title was not printed" "$message"
fi
exit "$status"
