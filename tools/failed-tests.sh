#!/usr/bin/env bash
# failed-tests.sh TREE: repeats the failures of the tree's last ctest run at the end of a long
# log, where they are seen: the last lines of the first few failed tests' output, then the
# names of all of them.
set -euo pipefail
tree=$1
shown=3 lines=20
dir=$tree/Testing/Temporary
if [ ! -s "$dir/LastTestsFailed.log" ]; then
  echo "failed-tests: no test failed in $tree; the run itself stopped"
  exit 0
fi
cut -d: -f2- "$dir/LastTestsFailed.log" | head -n "$shown" | while IFS= read -r name; do
  echo "failed-tests: output of $name"
  # A test's block in LastTest.log: "N/M Test: NAME", then its output up to "<end of output>".
  awk -v name="$name" '
    $0 ~ "^[0-9]+/[0-9]+ Test: " && substr($0, index($0, "Test: ") + 6) == name { mine = 1; next }
    mine && /^Output:$/ { getline; inside = 1; next }
    inside && /^<end of output>$/ { exit }
    inside { print }
  ' "$dir/LastTest.log" | grep -v -E '^(\[(----------|==========|  PASSED  )\]|Running main\(\)|$)' |
    tail -n "$lines" | sed 's/^/  | /'
done
echo "failed-tests: $(wc -l < "$dir/LastTestsFailed.log") failed in $tree:"
cut -d: -f2- "$dir/LastTestsFailed.log" | head -n 30 | sed 's/^/  /'
