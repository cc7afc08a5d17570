#!/usr/bin/env bash
# Runs a test program on an X display of its own (Xvfb, 2000 x 1200, on a
# number Xvfb picks itself with -displayfd), stopped when the program ends:
# test entries that find the game's window by its name then never see
# another entry's window, and run side by side.
#   own_display.sh PROGRAM [ARGUMENTS...]
set -euo pipefail
fifo_dir=$(mktemp -d)
trap 'rm -rf "$fifo_dir"' EXIT
mkfifo "$fifo_dir/number"
Xvfb -displayfd 3 -screen 0 2000x1200x24 -nolisten tcp -noreset 3>"$fifo_dir/number" >/dev/null 2>&1 &
xvfb=$!
number=""
read -r -t 60 number <"$fifo_dir/number" || true
if [ -z "$number" ]; then
  echo "own_display: Xvfb did not start" >&2
  kill "$xvfb" 2>/dev/null || true
  exit 1
fi
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -rf "$fifo_dir"' EXIT
export DISPLAY=":$number"
status=0
"$@" || status=$?
exit $status
