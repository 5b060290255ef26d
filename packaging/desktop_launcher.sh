#!/bin/sh
# The way in from the desktop's menu and file manager, where no terminal is: unless
# the user's environment names a printer, what F6 and F9 print goes to the desktop's
# default printer, drawn as PDF pages. Installed as PREFIX/lib/zylk3/zylk3-desktop.
if [ -z "$ZYLK3_PRINTER" ]; then
  ZYLK3_PRINTER='|zylk3tool preview - -o - | lp'
  export ZYLK3_PRINTER
fi
exec "$(dirname "$(readlink -f "$0")")/../../bin/zylk3" "$@"
