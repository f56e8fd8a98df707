#!/bin/sh
# Runs the program on the sample bundle for 400 refreshes (under seven seconds of game
# time): the logo shows, fades and hands over to the game-scene host.
program="$1"
generator="$2"
home=$(mktemp -d)
"$generator" "$home/bundle" &&
  "$program" --offscreen --frames 400 --bundle "$home/bundle" --home "$home/home" > "$home/log" 2>&1 &&
  grep -q 'RXProjectSceneMain : game-scene host started' "$home/log"
status=$?
rm -rf "$home"
exit $status
