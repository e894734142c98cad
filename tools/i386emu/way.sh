#!/bin/sh
# way.sh: prints how this machine runs 32-bit Linux programs: native (the kernel runs them),
# private (qemu-i386 registered in a namespace of our own), global (qemu-i386 registered for
# the whole machine) or none.
if grep -qs '^enabled' /proc/sys/fs/binfmt_misc/qemu-i386; then
  echo global  # the kernel may run them too, but every 32-bit program already goes to qemu
elif /usr/lib/wine/wine --version >/dev/null 2>&1; then
  echo native
elif unshare --user --map-root-user --mount \
       sh -c 'mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc' 2>/dev/null; then
  echo private
else
  echo none
fi
