#!/bin/sh
# Starts the program of this launcher's name from PREFIX/lib/zylk3, with that directory
# first on PATH: the program finds itself there, and its font beside it.
here=$(dirname "$(readlink -f "$0")")
lib=$(cd "$here/../lib/zylk3" && pwd) || exit 1
PATH="$lib${PATH:+:$PATH}"
export PATH
exec "$lib/$(basename "$0")" "$@"
