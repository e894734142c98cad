#!/bin/sh
# register.sh BINFMT_DIR QEMU: registers QEMU for i386 ELF programs in the binfmt_misc
# mounted at BINFMT_DIR, with flag F (the interpreter is opened now, so it also works from
# other mount namespaces). Does nothing when an enabled registration is there already.
set -eu
dir=$1; qemu=$2
[ -f "$dir/qemu-i386" ] && grep -q '^enabled' "$dir/qemu-i386" && exit 0
magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
printf ':qemu-i386:M::%s:%s:%s:F' "$magic" "$mask" "$qemu" >"$dir/register"
