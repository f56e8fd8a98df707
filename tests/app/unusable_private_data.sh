#!/bin/sh
# Runs the program on a home whose private data file is empty: the file is kept aside once,
# a fresh current file replaces it and all frames run.
program="$1"
home=$(mktemp -d)
saves="$home/Library/Caches/glimmerfolk"
mkdir -p "$saves" && : > "$saves/rx_private_data.dat"
"$program" --offscreen --frames 30 --home "$home" > "$home/log" 2>&1 &&
  test "$(grep -c 'rx_private_data.dat unusable' "$home/log")" = 1 &&
  test -f "$saves/rx_private_data.dat.bad" &&
  test "$(wc -c < "$saves/rx_private_data.dat")" -eq 1016 &&
  test "$(od -An -tu4 -N4 "$saves/rx_private_data.dat" | tr -d ' ')" = 103
status=$?
rm -rf "$home"
exit $status
