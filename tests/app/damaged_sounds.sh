#!/bin/sh
# Runs the program on the sample bundle with a damaged Ogg file in place of every sound
# file: each sound is logged as not loaded and the program ends normally.
program="$1"
generator="$2"
damaged="$3"
home=$(mktemp -d)
"$generator" "$home/bundle" > /dev/null &&
  for sound in "$home"/bundle/*.wav "$home"/bundle/*.ogg; do cp "$damaged" "$sound" || exit 1; done &&
  "$program" --offscreen --frames 130 --bundle "$home/bundle" --home "$home/home" > "$home/log" 2>&1 &&
  grep -q 'MyGetOpenALAudioData: ExtAudioFileOpenURL FAILED' "$home/log"
status=$?
rm -rf "$home"
exit $status
