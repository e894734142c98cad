#!/usr/bin/env bash
# build.sh ROOT ARCH [TARGET...]: configures and builds the tree ROOT/ARCH (i686 or x86_64),
# all of it or just the targets named.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
root=$1; arch=$2; shift 2
cmake -S "$top" -B "$root/$arch" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/$arch-w64-mingw32.cmake" \
      -DCMAKE_BUILD_TYPE=Release >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$root/$arch" -j"$(nproc)" "${targets[@]}"
