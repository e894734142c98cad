#!/bin/sh
# Prints the architecture of the deliverables' Wine on this machine: i686 where 32-bit Wine
# runs (natively, or under qemu-i386 on a kernel with no 32-bit mode), else x86_64.
way=$(sh "$(dirname "$0")/i386emu/way.sh")
if [ "$way" = none ]; then echo x86_64; else echo i686; fi
