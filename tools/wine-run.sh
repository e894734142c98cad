#!/bin/sh
# wine-run.sh ARCH PREFIX PROGRAM [ARGS...]: runs a Windows program of the given
# architecture (i686 or x86_64) in the given Wine prefix. Each build tree passes its own.
arch=$1; prefix=$2; shift 2
export WINEPREFIX="$prefix"
: "${WINEDEBUG:=-all}"
export WINEDEBUG
if [ "$arch" = x86_64 ]; then
  export WINEARCH=win64 WINELOADER=/usr/lib/wine/wine64
  exec /usr/lib/wine/wine64 "$@"
fi
export WINEARCH=win32
exec /usr/lib/wine/wine "$@"
