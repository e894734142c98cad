#!/usr/bin/env bash
# Installs the cross toolchains and Wine when missing, and where the kernel runs no 32-bit
# programs also qemu-i386 (10 or later) and the trap-number shim for 32-bit Wine under it.
# With PREFIX and ARCH, also creates that Wine prefix (inside a build tree, never ~/.wine).
# Usage: setup.sh [PREFIX ARCH]   ARCH: i686 (32-bit programs) or x86_64 (64-bit programs)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
sudo=; [ "$(id -u)" -eq 0 ] || sudo=sudo

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
packages=(g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix mingw-w64-tools
          wine wine32:i386 wine64 libwine-dev xvfb xauth socat googletest cmake make gcc)
missing=()
for p in "${packages[@]}"; do installed "$p" || missing+=("$p"); done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  $sudo dpkg --add-architecture i386
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# qemu-i386 for 32-bit Wine where the kernel has no 32-bit mode. Releases before 10 cannot
# run it ("failed to map the shared user data"); Debian 12 has 10 in its backports suite.
way=$(sh "$top/tools/i386emu/way.sh")
qemu_major() { qemu-i386 --version 2>/dev/null | sed -n 's/^qemu-i386 version \([0-9]*\).*/\1/p' | grep . || echo 0; }
if [ "$way" != native ] && [ "$(qemu_major)" -lt 10 ] 2>/dev/null; then
  . /etc/os-release
  echo "setup: installing qemu-user from $VERSION_CODENAME-backports"
  $sudo sh "$top/tools/apt-backports.sh"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    -t "$VERSION_CODENAME-backports" qemu-user >/dev/null
  way=$(sh "$top/tools/i386emu/way.sh")
fi
if [ "$way" = none ]; then
  # No private binfmt_misc (user namespaces refused or kernel before 6.7): the machine's own.
  echo "setup: registering qemu-i386 for 32-bit programs machine-wide"
  $sudo sh -c "mountpoint -q /proc/sys/fs/binfmt_misc || mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
               sh '$top/tools/i386emu/register.sh' /proc/sys/fs/binfmt_misc /usr/bin/qemu-i386"
fi
[ "$way" = native ] || sh "$top/tools/i386emu/build-shim.sh" "$top/build/i386emu"

[ $# -ge 2 ] || exit 0
prefix=$(realpath -m "$1"); arch=$2
run() { WINEDLLOVERRIDES="mscoree,mshtml=" "$top/tools/wine-run.sh" "$arch" "$prefix" "$@" >/dev/null 2>&1; }
# A 32-bit prefix only where 32-bit Wine runs natively; under qemu 32-bit programs run in a
# 64-bit (WoW64) prefix. A prefix of the other kind, left by another machine, is made anew.
kind=win64; [ "$arch" = i686 ] && [ "$(sh "$top/tools/i386emu/way.sh")" = native ] && kind=win32
if [ -f "$prefix/system.reg" ] && ! grep -q "^#arch=$kind" "$prefix/system.reg"; then
  echo "setup: $prefix is no $kind prefix; making it anew"
  WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
fi
if [ ! -f "$prefix/system.reg" ]; then
  echo "setup: creating $arch Wine prefix $prefix ($kind)"
  mkdir -p "$(dirname "$prefix")"
  run wineboot -i
fi
if [ ! -f "$prefix/.configured" ]; then
  # Without a display Wine needs the null driver to create even a hidden window,
  # and under bare Xvfb it must not wait for a window manager.
  run reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d x11,null /f
  run reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
  # A crashing program just ends: no crash debugger that keeps it (and a test) alive. Without
  # a Debugger value Wine starts winedbg, so it names a program that does not exist.
  aedebug='HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug'
  views=(/reg:32); [ "$kind" = win64 ] && views+=(/reg:64)
  for view in "${views[@]}"; do
    run reg add "$aedebug" /v Auto /d 1 /f "$view"
    run reg add "$aedebug" /v Debugger /d no-crash-debugger /f "$view"
  done
  WINEPREFIX="$prefix" wineserver -w
  touch "$prefix/.configured"
fi
