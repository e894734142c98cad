#!/bin/sh
# check-static.sh DIR: fails when a Windows binary below DIR imports a mingw runtime DLL,
# which would then have to travel with it.
status=0
count=0
for binary in $(find "$1" \( -name '*.exe' -o -name '*.dll' \) -not -path '*/wineprefix/*' -not -path '*/CMakeFiles/*'); do
  count=$((count + 1))
  runtime=$(objdump -p "$binary" | grep -iE 'DLL Name: *(libstdc\+\+|libgcc|libwinpthread|libssp)')
  if [ -n "$runtime" ]; then
    echo "$binary imports a mingw runtime DLL:$runtime"
    status=1
  fi
done
echo "$count binaries checked"
[ "$count" -gt 0 ] || status=1
exit $status
