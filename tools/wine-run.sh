#!/bin/sh
# wine-run.sh ARCH PREFIX PROGRAM [ARGS...]: runs a Windows program of the given architecture
# (i686 or x86_64) in the given Wine prefix. Each build tree passes its own. x86_64 runs under
# 64-bit Wine. i686 runs under 32-bit Wine: natively where the kernel runs 32-bit programs
# (a win32 prefix), else through qemu-i386 (tools/i386emu/run.sh) in a 64-bit prefix, where
# a bare system program name (regsvr32, cscript, regedit, ...) means its 32-bit twin in
# syswow64.
here=$(cd "$(dirname "$0")" && pwd)
arch=$1; prefix=$2; shift 2
export WINEPREFIX="$prefix"
: "${WINEDEBUG:=-all}"
export WINEDEBUG
if [ "$arch" = x86_64 ]; then
  export WINEARCH=win64 WINELOADER=/usr/lib/wine/wine64
  exec /usr/lib/wine/wine64 "$@"
fi
way=${I386_EMULATION:-$(sh "$here/i386emu/way.sh")}
if [ "$way" = native ]; then
  export WINEARCH=win32
  exec /usr/lib/wine/wine "$@"
fi
case $1 in
*/* | *\\* | wineboot | wineboot.exe | winepath | winepath.exe) ;;
*) [ -f "$1" ] || [ ! -f "$prefix/drive_c/windows/syswow64/${1%.exe}.exe" ] ||
     { program=$1; shift; set -- "C:\\windows\\syswow64\\${program%.exe}.exe" "$@"; } ;;
esac
export WINEARCH=win64 WINELOADER=/usr/lib/wine/wine64
exec sh "$here/i386emu/run.sh" /usr/lib/wine/wine64 "$@"
