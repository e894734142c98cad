#!/usr/bin/env bash
# Benchmarks Tilbox over the serial path at each line speed, each time against a fresh
# PrinterSim started at that speed. Run tools/test.sh first (it builds and makes the prefix).
# tools/serial-bench.sh [BAUD ...]   (default 9600 38400); BUILD_DIR as for tools/test.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
root=$(realpath -m "${BUILD_DIR:-$top/build}")
arch=$(sh "$top/tools/wine-arch.sh")
tree=$root/$arch
prefix=$tree/wineprefix
[ -f "$tree/bench/serial_path_bench.exe" ] && [ -f "$tree/controls/OposControls.dll" ] || { echo "serial-bench: build first (tools/test.sh)" >&2; exit 1; }
[ $# -gt 0 ] || set -- 9600 38400

export WINEPREFIX="$prefix" WINEDEBUG=-all
wineserver -p 2>/dev/null || true  # one server for every step, or the one already running
run() { "$top/tools/wine-run.sh" "$arch" "$prefix" "$@"; }
(cd "$tree/tilbox/com" && run regsvr32 /s Tilbox.dll)
(cd "$tree/controls" && run regsvr32 /s OposControls.dll)

dir=$tree/bench/printer
trap 'sh "$top/printersim/test/sim_down.sh" "$dir" "$prefix"' EXIT
for baud in "$@"; do
  sh "$top/printersim/test/sim_up.sh" "$dir" "$prefix" "$arch" "$tree/printersim/PrinterSim.exe" \
    "$top/tools/wine-run.sh" com13 com14 "$baud" >/dev/null
  PRINTERSIM_DIR=$dir run "$tree/bench/serial_path_bench.exe" --baud "$baud"
  sh "$top/printersim/test/sim_down.sh" "$dir" "$prefix"
done
