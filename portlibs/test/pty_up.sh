#!/bin/sh
# pty_up.sh DIR PREFIX: a virtual null-modem cable (a socat pty pair) in the Wine prefix PREFIX:
# COM7 and LPT7 on one end, COM8 on the other. DIR keeps the pty links and socat's pid;
# pty_down.sh takes it all down again.
set -eu
dir=$1
dos=$2/dosdevices
here=$(dirname "$0")

sh "$here/pty_down.sh" "$dir" "$2"  # leftovers of an interrupted run
mkdir -p "$dir" "$dos"

# socat must not hold ctest's output pipes, or ctest waits for it to end.
socat -d -d pty,raw,echo=0,link="$dir/a" pty,raw,echo=0,link="$dir/b" \
  </dev/null >/dev/null 2>"$dir/socat.log" &
echo $! >"$dir/socat.pid"

tries=0
until [ -e "$dir/a" ] && [ -e "$dir/b" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 50 ]; then
    echo "pty_up: socat made no pty pair within 5 s" >&2
    cat "$dir/socat.log" >&2
    exit 1
  fi
  sleep 0.1
done

a=$(readlink -f "$dir/a")
b=$(readlink -f "$dir/b")
ln -sfn "$a" "$dos/com7"
ln -sfn "$a" "$dos/lpt7"
ln -sfn "$b" "$dos/com8"
echo "pty_up: COM7 and LPT7 -> $a, COM8 -> $b"
