#!/usr/bin/env bash
# Installs the cross toolchains and Wine when missing; with PREFIX and ARCH, also creates
# that Wine prefix (inside a build tree, never ~/.wine).
# Usage: setup.sh [PREFIX ARCH]   ARCH: i686 (win32 prefix) or x86_64 (win64 prefix)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

packages=(g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix mingw-w64-tools
          wine wine32:i386 wine64 libwine-dev xvfb xauth socat googletest cmake make)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo=; [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo dpkg --add-architecture i386
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

[ $# -ge 2 ] || exit 0
prefix=$(realpath -m "$1"); arch=$2
if [ ! -f "$prefix/system.reg" ]; then
  echo "setup: creating $arch Wine prefix $prefix"
  mkdir -p "$(dirname "$prefix")"
  run() { WINEDLLOVERRIDES="mscoree,mshtml=" "$top/tools/wine-run.sh" "$arch" "$prefix" "$@" >/dev/null 2>&1; }
  run wineboot -i
  # Without a display Wine needs the null driver to create even a hidden window,
  # and under bare Xvfb it must not wait for a window manager.
  run reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d x11,null /f
  run reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
  WINEPREFIX="$prefix" wineserver -w
fi
