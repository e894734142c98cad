#!/usr/bin/env bash
# simfeed.sh DEVICE COMMAND...: one command to a simulated device of the running demo, for
# example `tools/simfeed.sh Scanner1 scan 012345678905 101` (commands: simdevices/README.md).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
root=$(realpath -m "${BUILD_DIR:-$top/build}")
if [ "$(sh "$top/tools/i386emu/way.sh")" = native ]; then arch=i686; else arch=x86_64; fi
prefix=$root/$arch/demo/wineprefix
WINEDEBUG=-all exec "$top/tools/wine-run.sh" "$arch" "$prefix" "$root/$arch/simdevices/simfeed.exe" "$@"
