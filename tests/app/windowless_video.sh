#!/bin/sh
# Runs the program in a window with a display set but only SDL's windowless video driver
# usable: it stops at once with status 1 and one line naming that driver, never invisible.
program="$1"
home=$(mktemp -d)
env -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen DISPLAY=:987 "$program" --frames 600 --home "$home" > "$home/log" 2>&1
status=$?
test "$status" -eq 1 &&
  test "$(grep -c 'SDL chose the video driver offscreen, which shows no window (x11: ' "$home/log")" = 1
status=$?
rm -rf "$home"
exit $status
