#!/usr/bin/env bash
# ctest-in-prefix.sh ARCH PREFIX TREE [CTEST ARGS...]: runs the build tree's tests with one
# persistent wineserver in its prefix, started before and stopped after.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
arch=$1; prefix=$(realpath -m "$2"); tree=$3; shift 3
# Each test starts in a fraction of a second with a persistent server, not ~2.7 s.
export WINEPREFIX="$prefix" WINEDEBUG=-all
wineserver -k 2>/dev/null || true
wineserver -p </dev/null >/dev/null 2>&1  # its object dump at exit would drown the results
trap 'wineserver -k 2>/dev/null || true' EXIT
# Start the prefix's background services now, away from ctest's pipes: a test that started
# them would hand them its output pipe, and ctest would wait for them to exit.
"$top/tools/wine-run.sh" "$arch" "$prefix" cmd /c exit </dev/null >/dev/null 2>&1
cd "$tree"
rm -f Testing/Temporary/LastTestsFailed*.log  # an earlier run's failures are not this run's
ctest --output-on-failure -j"$(nproc)" "$@"
