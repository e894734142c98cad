#!/bin/sh
# pty_down.sh DIR PREFIX: removes what pty_up.sh set up.
set -eu
dir=$1
dos=$2/dosdevices

rm -f "$dos/com7" "$dos/lpt7" "$dos/com8"
if [ -f "$dir/socat.pid" ]; then
  pid=$(cat "$dir/socat.pid")
  # only the socat this fixture started, not whatever process took its number since
  if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = socat ]; then
    kill "$pid"
  fi
  rm -f "$dir/socat.pid"
fi
rm -f "$dir/a" "$dir/b"
