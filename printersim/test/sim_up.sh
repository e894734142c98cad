#!/bin/sh
# sim_up.sh DIR PREFIX ARCH SIMULATOR WINE_RUN: a virtual null-modem cable (a socat pty pair)
# with COM11 on one end and COM12 on the other in the Wine prefix PREFIX, and PrinterSim
# running on COM11 in the background. Its control input is the fifo DIR/control, its output
# DIR/sim.out, its journal DIR/journal.txt. sim_down.sh takes it all down again.
set -eu
dir=$1
prefix=$2
arch=$3
simulator=$4
wine_run=$5
dos=$prefix/dosdevices
here=$(dirname "$0")

sh "$here/sim_down.sh" "$dir" "$prefix"  # leftovers of an interrupted run
mkdir -p "$dir" "$dos"
rm -f "$dir/journal.txt" "$dir/sim.out" "$dir/sim.err"

fail() {
  echo "sim_up: $1" >&2
  for log in socat.log sim.out sim.err; do
    [ -s "$dir/$log" ] && { echo "--- $log" >&2; cat "$dir/$log" >&2; }
  done
  sh "$here/sim_down.sh" "$dir" "$prefix"
  exit 1
}

# Background processes must not hold ctest's output pipes, or ctest waits for them to end.
socat -d -d pty,raw,echo=0,link="$dir/a" pty,raw,echo=0,link="$dir/b" \
  </dev/null >/dev/null 2>"$dir/socat.log" &
echo $! >"$dir/socat.pid"

tries=0
until [ -e "$dir/a" ] && [ -e "$dir/b" ]; do
  tries=$((tries + 1))
  [ "$tries" -le 50 ] || fail "socat made no pty pair within 5 s"
  sleep 0.1
done
ln -sfn "$(readlink -f "$dir/a")" "$dos/com11"
ln -sfn "$(readlink -f "$dir/b")" "$dos/com12"

# The simulator opens its control fifo for reading and writing: it holds a writer itself,
# so its input never ends between two commands written by the test.
mkfifo "$dir/control"
journal="Z:$(printf '%s' "$dir/journal.txt" | tr / '\\')"
"$wine_run" "$arch" "$prefix" "$simulator" COM11 --journal "$journal" \
  0<>"$dir/control" >"$dir/sim.out" 2>"$dir/sim.err" &
echo $! >"$dir/sim.pid"

tries=0
until grep -q '^READY COM11' "$dir/sim.out" 2>/dev/null; do
  tries=$((tries + 1))
  [ -d "/proc/$(cat "$dir/sim.pid")" ] || fail "PrinterSim ended before it was ready"
  [ "$tries" -le 200 ] || fail "PrinterSim not ready within 20 s"
  sleep 0.1
done
echo "sim_up: PrinterSim on COM11 -> $(readlink -f "$dir/a"), COM12 -> $(readlink -f "$dir/b")"
