#!/usr/bin/env bash
# Tilbox without hardware: PrinterSim on one end of a virtual serial cable (COM13), Tilbox
# registered and configured as the drawer "PrinterSim" on the other end (COM14), our OPOS
# cash-drawer control object registered, and DrawerWatch on it. Type kick to open the drawer; close it at the printer from a second
# terminal with  echo 'close 1' > build/<arch>/try/printer/control ; quit ends it all.
# Installs and builds what it needs first; BUILD_DIR as for tools/test.sh.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
root=$(realpath -m "${BUILD_DIR:-$top/build}")
bash tools/setup.sh
arch=$(sh tools/wine-arch.sh)
tree=$root/$arch
prefix=$tree/wineprefix
bash tools/build.sh "$root" "$arch" Tilbox OposControls printersim drawerwatch
bash tools/setup.sh "$prefix" "$arch"

export WINEPREFIX="$prefix" WINEDEBUG=-all
wineserver -p 2>/dev/null || true  # one server for every step, or the one already running
run() { "$top/tools/wine-run.sh" "$arch" "$prefix" "$@"; }
dir=$tree/try/printer
trap 'sh printersim/test/sim_down.sh "$dir" "$prefix"' EXIT
sh printersim/test/sim_up.sh "$dir" "$prefix" "$arch" "$tree/printersim/PrinterSim.exe" "$top/tools/wine-run.sh" \
  com13 com14
(cd "$tree/tilbox/com" && run regsvr32 /s Tilbox.dll)
(cd "$tree/controls" && run regsvr32 /s OposControls.dll)
run regedit /s "$(run winepath -w "$top/tilbox/install/DrawerOnPrinterSim.reg" 2>/dev/null)"
echo "try-drawer: printer events in $dir/sim.out, printer commands into $dir/control"
run "$tree/tools/drawerwatch/DrawerWatch.exe" PrinterSim
