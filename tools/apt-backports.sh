#!/bin/sh
# apt-backports.sh: makes this Debian release's backports suite known to apt, from the same
# mirror as the machine's own Debian source (its URIs are reused, no host is named here).
# Does nothing when the suite is already listed. Run as root.
set -eu
. /etc/os-release
suite=$VERSION_CODENAME-backports
list=/etc/apt/sources.list.d/$suite.sources
if grep -rqsE "(^| )$suite( |$)" /etc/apt/sources.list /etc/apt/sources.list.d/; then exit 0; fi

# deb822 files first: the stanza whose Suites names the release itself.
stanza=$(for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && awk -v release="$VERSION_CODENAME" 'BEGIN { RS = ""; FS = "\n" }
    { for (i = 1; i <= NF; i++) if ($i ~ /^Suites:/) { n = split($i, s, /[ \t]+/)
        for (j = 2; j <= n; j++) if (s[j] == release) { print; exit } } }' "$f"
done | awk 'BEGIN { RS = "" } NR == 1')
if [ -n "$stanza" ]; then
  echo "$stanza" | grep -E '^(Types|URIs|Components|Signed-By):' >"$list.new"
  echo "Suites: $suite" >>"$list.new"
else
  # one-line format: "deb [opts] URI release components"
  line=$(grep -hsE "^deb( \[[^]]*\])? [^ ]+ $VERSION_CODENAME " /etc/apt/sources.list /etc/apt/sources.list.d/*.list | head -n 1)
  [ -n "$line" ] || { echo "apt-backports: no Debian $VERSION_CODENAME source to copy" >&2; exit 1; }
  list=/etc/apt/sources.list.d/$suite.list
  echo "$line" | sed "s/ $VERSION_CODENAME / $suite /" >"$list.new"
fi
mv "$list.new" "$list"
echo "apt-backports: added $suite ($list)"
