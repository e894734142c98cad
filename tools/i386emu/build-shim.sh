#!/bin/sh
# build-shim.sh DIR: builds the trap-number shim for the 32-bit Wine loader under qemu
# (DIR/lib/i386-linux-gnu/fixtrap.so) and its empty x86_64 twin, so that one
# LD_PRELOAD='DIR/$LIB/fixtrap.so' suits both kinds of process. Quick when up to date.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
dir=$1
lib32=$dir/lib/i386-linux-gnu
lib64=$dir/lib/x86_64-linux-gnu
if [ "$lib32/fixtrap.so" -nt "$here/fixtrap.c" ] && [ -f "$lib64/fixtrap.so" ]; then exit 0; fi
mkdir -p "$lib32" "$lib64"
# No multilib needed: the i386 libc from libc6:i386 is all the link wants.
gcc -m32 -nostdlib -shared -fPIC -O2 -Wall -o "$lib32/fixtrap.so" "$here/fixtrap.c" \
  /usr/lib/i386-linux-gnu/libc.so.6
echo '' | gcc -x c -shared -fPIC -nostdlib -o "$lib64/fixtrap.so" -
