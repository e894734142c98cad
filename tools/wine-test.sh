#!/bin/sh
# wine-test.sh ARCH PREFIX PROGRAM [ARGS...]: tools/wine-run.sh for ctest. Under load Wine
# now and then fails to start a process at all: it ends at once, non-zero, with no output.
# Only that is retried (twice at most), and each retry is said on stderr; the program's
# output is passed on when it ends (ctest collects it whole anyway).
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp)
child=
trap '[ -n "$child" ] && kill "$child" 2>/dev/null; cat "$out"; rm -f "$out"; exit 143' TERM INT
attempt=1
while :; do
  started=$(date +%s)
  sh "$here/wine-run.sh" "$@" >"$out" 2>&1 &
  child=$!
  wait "$child"
  status=$?
  child=
  if [ "$status" -eq 0 ] || [ -s "$out" ] || [ $(($(date +%s) - started)) -gt 5 ] || [ "$attempt" -ge 3 ]; then
    break
  fi
  echo "wine-test: $3 ended at once with status $status and no output; starting it again" >&2
  attempt=$((attempt + 1))
done
cat "$out"
rm -f "$out"
exit "$status"
