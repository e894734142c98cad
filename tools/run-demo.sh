#!/usr/bin/env bash
# The OPOS tester with a cash drawer, a receipt printer and simulated devices, and no hardware:
# installs and builds what it needs, prepares a demo Wine prefix (Tilbox, our receipt printer
# service, our simulated devices and our OPOS control objects registered; the cash drawer
# "Drawer1" and the printer "Printer1" on COM14; the line display "Display1", the card reader
# "Msr1", the scanner "Scanner1" and the scale "Scale1" simulated, each with a small window;
# example scanner masks in the terminal registry), starts PrinterSim on the other end of a
# virtual serial cable (COM13), writing a picture of every receipt at each cut, and opens Vantrel. With a display Vantrel opens there and the demo ends with it;
# without one it runs under Xvfb, a screenshot is saved once the window is up, and the demo
# runs until Ctrl+C.
# Usage: tools/run-demo.sh [--shot-only]   (--shot-only: end after the screenshot, for scripts)
# BUILD_DIR as for tools/test.sh. The 32-bit build where 32-bit Wine runs, else the 64-bit one.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
shot_only=0
for arg in "$@"; do
  case $arg in
    --shot-only) shot_only=1 ;;
    *) echo "usage: tools/run-demo.sh [--shot-only]" >&2; exit 2 ;;
  esac
done
root=$(realpath -m "${BUILD_DIR:-$top/build}")
# Emulated 32-bit Wine is slow for a person at the window: the 64-bit build then.
if [ "$(sh tools/i386emu/way.sh)" = native ]; then arch=i686; else arch=x86_64; fi
tree=$root/$arch
demo=$tree/demo
prefix=$demo/wineprefix
vantrel=$tree/vantrel/Vantrel.exe

if [ -z "${RUN_DEMO_STAGE:-}" ]; then
  bash tools/setup.sh
  extra=()
  for p in imagemagick x11-utils; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || extra+=("$p")
  done
  if [ ${#extra[@]} -gt 0 ]; then
    echo "run-demo: installing ${extra[*]}"
    sudo=; [ "$(id -u)" -eq 0 ] || sudo=sudo
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${extra[@]}" >/dev/null
  fi
  targets=(Tilbox OposControls ReceiptPrinter SimDevices simfeed printersim)
  bash tools/build.sh "$root" "$arch" "${targets[@]}"
  if cmake --build "$tree" --target help | grep -q '^\.\.\. Vantrel$'; then
    bash tools/build.sh "$root" "$arch" Vantrel
  fi
  bash tools/setup.sh "$prefix" "$arch"
  [ -f "$vantrel" ] || { echo "run-demo: $vantrel was not built (no Vantrel target in this tree)" >&2; exit 1; }
  if [ -z "${DISPLAY:-}" ]; then
    echo "run-demo: no display; running under Xvfb"
    RUN_DEMO_STAGE=headless exec xvfb-run -a -s '-screen 0 1024x768x24' bash "$0" "$@"
  fi
  RUN_DEMO_STAGE=display exec bash "$0" "$@"
fi

export WINEPREFIX="$prefix" WINEDEBUG=-all
run() { "$top/tools/wine-run.sh" "$arch" "$prefix" "$@"; }
# A wineserver first started without this display would stay without it.
wineserver -k 2>/dev/null || true
wineserver -p </dev/null >/dev/null 2>&1
printer=$demo/printer
vantrel_pid=
cleanup() {
  [ -n "$vantrel_pid" ] && kill "$vantrel_pid" 2>/dev/null || true
  sh printersim/test/sim_down.sh "$printer" "$prefix" || true
  wineserver -k 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 0' INT TERM

receipts=$printer/receipts
sh printersim/test/sim_up.sh "$printer" "$prefix" "$arch" "$tree/printersim/PrinterSim.exe" \
  "$top/tools/wine-run.sh" com13 com14
(cd "$tree/tilbox/com" && run regsvr32 /s Tilbox.dll)
(cd "$tree/posprinter" && run regsvr32 /s ReceiptPrinter.dll)
(cd "$tree/simdevices" && run regsvr32 /s SimDevices.dll)
(cd "$tree/controls" && run regsvr32 /s OposControls.dll)
# The device keys and masks in the registry view of this build: regedit of the same architecture.
for reg in Drawer1 Printer1 SimDevices ScannerMasks; do
  run regedit /s "$(run winepath -w "$top/tools/demo/$reg.reg" 2>/dev/null)"
done

# A picture to print from the Printer page's "Print Bitmap" tab.
convert -size 256x64 xc:white -fill black -draw "roundrectangle 4,4 251,59 12,12" -fill white \
  -draw "circle 40,32 40,16" -draw "rectangle 80,20 236,44" BMP3:"$demo/logo.bmp"
echo "run-demo: a bitmap to print: $(run winepath -w "$demo/logo.bmp" 2>/dev/null)"
echo "run-demo: the drawer at the printer: echo 'close 1' > $printer/control   (or 'open 1')"
echo "run-demo: what the printer saw and did: $printer/sim.out"
echo "run-demo: a picture of the receipt so far: echo receipt > $printer/control   (then see $receipts)"
echo "run-demo: feed a device from a shell: tools/simfeed.sh Scanner1 scan 012345678905 101"
run "$vantrel" &
vantrel_pid=$!

if [ "$RUN_DEMO_STAGE" = display ]; then
  echo "run-demo: Vantrel is open on $DISPLAY; the demo ends when it is closed"
  wait "$vantrel_pid" || true
  vantrel_pid=
  exit 0
fi

# Headless: a picture once the window is there.
shot=$demo/vantrel.png
tries=0
until xwininfo -root -tree 2>/dev/null | grep -q '"Test OPOS"'; do
  tries=$((tries + 1))
  [ -d "/proc/$vantrel_pid" ] || { echo "run-demo: Vantrel ended before its window showed" >&2; exit 1; }
  [ "$tries" -le 600 ] || { echo "run-demo: no Vantrel window within 60 s" >&2; exit 1; }
  sleep 0.1
done
sleep 1  # let the window paint
import -window root "$shot"
echo "run-demo: screenshot of Vantrel saved to $shot"
[ "$shot_only" = 1 ] && exit 0
echo "run-demo: the demo runs under Xvfb until Ctrl+C"
wait "$vantrel_pid" || true
vantrel_pid=
