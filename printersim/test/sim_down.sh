#!/bin/sh
# sim_down.sh DIR PREFIX: stops what sim_up.sh started and takes its cable down. Keeps the
# simulator's output and journal for a look after a failure.
set -eu
dir=$1

# ours PIDFILE NAME: the pid when it is still the process this fixture started, not
# whatever took its number since
ours() {
  [ -f "$1" ] || return 0
  pid=$(cat "$1")
  [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$2" ] && echo "$pid"
  return 0
}

# ended PID: waits up to 5 s for it to end
ended() {
  tries=0
  while [ -d "/proc/$1" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 50 ] || return 1
    sleep 0.1
  done
}

# The simulator ends fastest by its own "quit"; a signal is the fallback.
pid=$(ours "$dir/sim.pid" PrinterSim.exe)
if [ -n "$pid" ]; then
  [ -p "$dir/control" ] && timeout 2 sh -c "echo quit >'$dir/control'" || true
  ended "$pid" || kill "$pid" 2>/dev/null || true
  ended "$pid" || kill -9 "$pid" 2>/dev/null || true
fi
rm -f "$dir/sim.pid" "$dir/control"
sh "$(dirname "$0")/../../tools/pty-cable.sh" down "$dir" "$2"
