#!/bin/sh
# The way in from the desktop's menu and file manager, where no terminal is: unless
# the user's environment names a printer, what F6 and F9 print goes to the desktop's
# printer (zylk3-print), titled with the name of the document opened. Installed as
# PREFIX/lib/zylk3/zylk3-desktop.
if [ -z "$ZYLK3_PRINTER" ]; then
  ZYLK3_PRINTER='|zylk3-print'
  ZYLK3_JOB_TITLE=$(basename -- "${1:-zylk3}")
  export ZYLK3_PRINTER ZYLK3_JOB_TITLE
fi
exec "$(dirname "$(readlink -f "$0")")/../../bin/zylk3" "$@"
