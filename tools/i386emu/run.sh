#!/bin/sh
# run.sh COMMAND [ARGS...]: runs COMMAND so that 32-bit Linux programs it starts (the 32-bit
# Wine loader) run under qemu-i386 with the trap-number shim preloaded, on a kernel that runs
# no 32-bit code. The i386 binfmt registration is private to COMMAND (a user and mount
# namespace with its own binfmt_misc) where the kernel allows that, else the machine's own
# (made by tools/setup.sh). I386_EMULATION tells COMMAND which: private or global.
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
shim=${I386_SHIM_DIR:-$top/build/i386emu}
qemu=/usr/bin/qemu-i386
[ -f "$shim/lib/i386-linux-gnu/fixtrap.so" ] || { echo "i386emu: no shim in $shim (run tools/setup.sh)" >&2; exit 1; }
export LD_PRELOAD="$shim/\$LIB/fixtrap.so"

if [ -n "${I386_EMULATION:-}" ]; then exec "$@"; fi  # already inside
if [ "$(sh "$top/tools/i386emu/way.sh")" = private ]; then
  export I386_EMULATION=private
  uid=$(id -u); gid=$(id -g)
  # The registration lives in this namespace's binfmt_misc; then, for anyone but root, the
  # user's own ids again (Wine keeps its server socket under the user's id).
  exec unshare --user --map-root-user --mount sh -c '
    set -e
    mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
    sh "$0/tools/i386emu/register.sh" /proc/sys/fs/binfmt_misc "$1"
    uid=$2 gid=$3; shift 3
    if [ "$uid" != 0 ]; then exec unshare --user --map-user="$uid" --map-group="$gid" -- "$@"; fi
    exec "$@"' "$top" "$qemu" "$uid" "$gid" "$@"
fi
export I386_EMULATION=global
exec "$@"
