#!/usr/bin/env bash
# Builds everything for 32-bit Windows (the deliverables) and for 64-bit Windows, and runs
# every test of both builds under Wine, each build tree in its own prefix. Installs what is
# missing first, so it works on a fresh Debian 12 machine. 32-bit Wine runs natively where
# the kernel allows it, else under qemu-i386 (see tools/i386emu/run.sh).
# BUILD_DIR picks another build root (default: build).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
root=$(realpath -m "${BUILD_DIR:-$top/build}")

bash tools/setup.sh
way=$(sh tools/i386emu/way.sh)
case $way in
native) echo "test: 32-bit Wine runs natively (win32 prefix)" ;;
private) echo "test: no 32-bit mode in this kernel: 32-bit Wine runs under qemu-i386, registered for i386 programs in a private namespace only (WoW64 prefix)" ;;
global) echo "test: no 32-bit mode in this kernel: 32-bit Wine runs under qemu-i386, registered for i386 programs machine-wide (WoW64 prefix)" ;;
*) echo "test: this machine can run no 32-bit programs at all" >&2; exit 1 ;;
esac

# One tree after the other: the CPU is the limit, not the waiting.
failed=()
for arch in i686 x86_64; do
  bash tools/build.sh "$root" "$arch"
  sh tools/check-static.sh "$root/$arch"
  prefix=$root/$arch/wineprefix
  bash tools/setup.sh "$prefix" "$arch"
  echo "test: $arch build in $prefix"
  launcher=()
  [ "$arch" = i686 ] && [ "$way" != native ] && launcher=(sh tools/i386emu/run.sh)
  "${launcher[@]}" bash tools/ctest-in-prefix.sh "$arch" "$prefix" "$root/$arch" || failed+=("$arch")
done
if [ ${#failed[@]} -gt 0 ]; then
  for arch in "${failed[@]}"; do
    echo "test: what failed in $arch"
    bash tools/failed-tests.sh "$root/$arch"
  done
  echo "test: FAILED in ${failed[*]}" >&2
  exit 1
fi
echo "test: all tests passed on i686 and x86_64"
