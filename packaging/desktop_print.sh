#!/bin/sh
# One print of the editor's, started from the desktop, to the printer that lp prints on
# (the default destination, or LPDEST or PRINTER). A printer on a raw queue, a
# dot-matrix printer that speaks the printer codes itself, gets them as they are; any
# other gets the pages drawn as PDF on the paper its queue has loaded. The job is titled
# ZYLK3_JOB_TITLE. Started from the menu nobody reads its errors, so a print that fails
# is told through the desktop's notifications as well as on stderr.
# Installed as PREFIX/lib/zylk3/zylk3-print, beside zylk3tool.
here=$(dirname "$(readlink -f "$0")")
title=${ZYLK3_JOB_TITLE:-zylk3}

# The one reason the print failed, and the failure's exit status.
failed() { # REASON
  printf '%s\n' "$1" >&2
  if command -v notify-send >/dev/null 2>&1; then
    notify-send --app-name=zylk3 --icon=zylk3 "zylk3: $title was not printed" "$1"
  fi
  exit 1
}

command -v lp >/dev/null 2>&1 ||
  failed "zylk3-print: lp is not to be found (it comes with the package cups-client)"
work=$(mktemp -d 2>/dev/null) ||
  failed "zylk3-print: no temporary folder can be made in ${TMPDIR:-/tmp}"
trap 'rm -rf "$work"' EXIT

# lp's exit status says whether it took the job. The preview's own failure would reach
# lp as a job cut short, so its status comes apart from lp's, in a file of its own.
preview_status=0
# CUPS names a queue without a driver so.
if lpoptions 2>/dev/null | grep -q "printer-make-and-model='Local Raw Printer'"; then
  lp -s -t "$title" -o raw 2>"$work/lp"
  lp_status=$?
else
  { "$here/zylk3tool" preview - -o - --paper auto 2>"$work/preview"
    echo $? >"$work/preview-status"; } | lp -s -t "$title" 2>"$work/lp"
  lp_status=$?
  preview_status=$(cat "$work/preview-status" 2>/dev/null) || preview_status=1
fi

# Where lp failed, the preview's complaint is only that lp stopped reading.
if [ "$lp_status" -ne 0 ]; then
  reason=$(cat "$work/lp")
  failed "${reason:-lp ended with exit status $lp_status}"
fi
if [ "$preview_status" -ne 0 ]; then
  reason=$(tail -n 1 "$work/preview")
  failed "${reason:-zylk3tool preview ended with exit status $preview_status}"
fi
# A print that went: what lp and the preview said (the paper's warning) for the log.
cat "$work/preview" "$work/lp" >&2 2>/dev/null
exit 0
