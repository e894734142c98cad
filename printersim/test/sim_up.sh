#!/bin/sh
# sim_up.sh DIR PREFIX ARCH SIMULATOR WINE_RUN PRINTER HOSTS [BAUD]: a virtual null-modem
# cable in the Wine prefix PREFIX, with the DOS device PRINTER (com11) on one end and each of
# the comma-separated DOS devices HOSTS (com12,lpt8) on the other, and PrinterSim running on
# PRINTER at BAUD (9600) in the background. Its control input is the fifo DIR/control, its
# output DIR/sim.out, its journal DIR/journal.txt, the receipt pictures of its cuts
# DIR/receipts/receipt-NNN.bmp. sim_down.sh DIR PREFIX takes it all down.
set -eu
dir=$1
prefix=$2
arch=$3
simulator=$4
wine_run=$5
printer=$6
hosts=$7
baud=${8:-9600}
here=$(dirname "$0")
printer_port=$(echo "$printer" | tr a-z A-Z)

sh "$here/sim_down.sh" "$dir" "$prefix"  # leftovers of an interrupted run
mkdir -p "$dir"
rm -f "$dir/journal.txt" "$dir/sim.out" "$dir/sim.err"
rm -rf "$dir/receipts"

fail() {
  echo "sim_up: $1" >&2
  for log in socat.log sim.out sim.err; do
    [ -s "$dir/$log" ] && { echo "--- $log" >&2; cat "$dir/$log" >&2; }
  done
  sh "$here/sim_down.sh" "$dir" "$prefix"
  exit 1
}

sh "$here/../../tools/pty-cable.sh" up "$dir" "$prefix" "$printer" "$hosts" >/dev/null || fail "no cable"

# The simulator opens its control fifo for reading and writing: it holds a writer itself,
# so its input never ends between two commands written by the test. Like socat, it must not
# hold ctest's output pipes.
mkfifo "$dir/control"
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
"$wine_run" "$arch" "$prefix" "$simulator" "$printer_port" --baud "$baud" \
  --journal "$(windows_path "$dir/journal.txt")" --receipts "$(windows_path "$dir/receipts")" \
  0<>"$dir/control" >"$dir/sim.out" 2>"$dir/sim.err" &
echo $! >"$dir/sim.pid"

tries=0
until grep -q "^READY $printer_port " "$dir/sim.out" 2>/dev/null; do
  tries=$((tries + 1))
  [ -d "/proc/$(cat "$dir/sim.pid")" ] || fail "PrinterSim ended before it was ready"
  [ "$tries" -le 200 ] || fail "PrinterSim not ready within 20 s"
  sleep 0.1
done
echo "sim_up: PrinterSim on $printer_port at $baud -> $(readlink -f "$dir/a"), $hosts -> $(readlink -f "$dir/b")"
