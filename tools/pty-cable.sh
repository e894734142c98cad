#!/bin/sh
# pty-cable.sh up DIR PREFIX ENDA ENDB: a virtual null-modem cable (a socat pty pair) in the
# Wine prefix PREFIX, with each of the comma-separated DOS device names ENDA (com7,lpt7) on
# one end and each of ENDB (com8) on the other. DIR keeps the pty links (DIR/a, DIR/b),
# socat's pid and log, and the names.
# pty-cable.sh down DIR PREFIX: takes it down again, also what an interrupted run left.
set -eu
action=$1
dir=$2
dos=$3/dosdevices

down() {
  if [ -f "$dir/devices" ]; then
    for device in $(cat "$dir/devices"); do rm -f "$dos/$device"; done
  fi
  if [ -f "$dir/socat.pid" ]; then
    pid=$(cat "$dir/socat.pid")
    # only the socat this cable started, not whatever process took its number since
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = socat ] && kill "$pid" 2>/dev/null || true
  fi
  rm -f "$dir/devices" "$dir/socat.pid" "$dir/a" "$dir/b"
}

case $action in
down) down ;;
up)
  down
  mkdir -p "$dir" "$dos"
  # socat must not hold ctest's output pipes, or ctest waits for it to end.
  socat -d -d pty,raw,echo=0,link="$dir/a" pty,raw,echo=0,link="$dir/b" \
    </dev/null >/dev/null 2>"$dir/socat.log" &
  echo $! >"$dir/socat.pid"
  tries=0
  until [ -e "$dir/a" ] && [ -e "$dir/b" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 50 ]; then
      echo "pty-cable: socat made no pty pair within 5 s" >&2
      cat "$dir/socat.log" >&2
      down
      exit 1
    fi
    sleep 0.1
  done
  ends_a=$(echo "$4" | tr , ' ')
  ends_b=$(echo "$5" | tr , ' ')
  echo $ends_a $ends_b >"$dir/devices"
  for device in $ends_a; do ln -sfn "$(readlink -f "$dir/a")" "$dos/$device"; done
  for device in $ends_b; do ln -sfn "$(readlink -f "$dir/b")" "$dos/$device"; done
  echo "pty-cable: $4 -> $(readlink -f "$dir/a"), $5 -> $(readlink -f "$dir/b")"
  ;;
*) echo "usage: pty-cable.sh up DIR PREFIX ENDA ENDB | down DIR PREFIX" >&2; exit 2 ;;
esac
