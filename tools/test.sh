#!/usr/bin/env bash
# Builds everything for 32-bit Windows and runs every test under Wine.
# Installs what is missing first, so it works on a fresh Debian 12 machine.
# BUILD_DIR picks another build root (default: build).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
root=$(realpath -m "${BUILD_DIR:-$top/build}")

bash tools/setup.sh

configure_and_build() { bash tools/build.sh "$root" "$1"; }

# The deliverables are 32-bit. Some kernels cannot run 32-bit Linux programs, and so not
# 32-bit Wine; there the same sources are tested as a 64-bit build in a 64-bit prefix.
configure_and_build i686
sh tools/check-static.sh "$root/i686"
arch=$(sh tools/wine-arch.sh)
if [ "$arch" = x86_64 ]; then
  echo "test: this machine cannot run 32-bit Wine; testing the x86_64 build under 64-bit Wine"
  configure_and_build x86_64
fi

prefix="$root/$arch/wineprefix"
bash tools/setup.sh "$prefix" "$arch"

# One persistent wineserver for the whole run: each test then starts in ~0.1 s, not ~2.7 s.
export WINEPREFIX="$prefix" WINEDEBUG=-all
wineserver -k 2>/dev/null || true
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
# Start the prefix's background services now, away from ctest's pipes: a test that started
# them would hand them its output pipe, and ctest would wait for them to exit.
tools/wine-run.sh "$arch" "$prefix" cmd /c exit </dev/null >/dev/null 2>&1
cd "$root/$arch"
# Under load Wine now and then fails to start a process at all (the test ends at once with
# no output); a second start of that test tells such a failure from a real one.
ctest --output-on-failure -j"$(nproc)" --repeat until-pass:2
