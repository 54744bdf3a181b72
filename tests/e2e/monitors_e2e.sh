#!/usr/bin/env bash
# Full screen over two monitors of different shapes side by side (1280x720
# and 1024x768): each shows the default mode as a run on that monitor alone
# shows it, nothing stretched across the two; the pointer crossing from one
# to the other is a move of a few pixels, not a screen; a monitor unplugged
# and plugged back while it runs ends nothing, and it is drawn again.
#   monitors_e2e.sh path/to/tarvo artefact-dir
source "$(dirname "$0")/lib.sh" "$@"
start_x_two_monitors 1280x720 1024x768
xsetroot -solid "#204080"

# What one monitor of each size shows: the same name, as a snapshot draws it at that size.
"$TARVO" --snapshot "$WORK/alone-1280x720.png" --size 1280x720 --frames 1 >/dev/null
"$TARVO" --snapshot "$WORK/alone-1024x768.png" --size 1024x768 --frames 1 >/dev/null
left_alone=$(name_box "$WORK/alone-1280x720.png" 0 0 1280 720)
right_alone=$(name_box "$WORK/alone-1024x768.png" 0 0 1024 768)
check "the name is drawn alone on each size ($left_alone; $right_alone)" test -n "$left_alone" -a -n "$right_alone"

xdotool mousemove 1270 300
start_saver /s
check "/s opens" alive
# The lines spin now and then; both monitors show the same frame, so a frame
# with the name facing the viewer shows it facing on both.
check "each monitor shows the name as a run on it alone does" eventually 15 both_as_alone
timeout 20 "$TARVO" /s >/dev/null 2>&1; code=$?
check "a second /s while one runs ends at once with 0 ($code)" test "$code" = 0
check "and the first goes on" alive
echo "  the name: left $left (alone $left_alone), right $right (alone $right_alone)"
cp "$file" "$ARTEFACTS/two-monitors-linux.png"
check "the corner of the screen that is on no monitor is left alone" near "$(pixel "$file" 10 760)" "32,64,128" 3

xdotool mousemove 1276 300; pause 0.5
xdotool mousemove 1288 300; pause 0.5
check "a pointer crossing to the next monitor by 12 pixels ends nothing" alive
xrandr --output DUMMY1 --off; pause 1
check "the right monitor unplugged: the saver goes on" alive
# Switched off, the dummy driver's output stays "connected": RandR's own word
# says it is gone, and the screen is the left monitor alone.
left_alone_shown() {
  file=$(shot one-left)
  [ "$(identify -format %wx%h "$file")" = 1280x720 ] && left=$(name_box "$file" 0 0 1280 720) &&
    same_box "$left" "$left_alone"
}
check "and the left one goes on as before" eventually 15 left_alone_shown
xrandr --output DUMMY1 --auto --right-of DUMMY0; pause 1
check "and plugged back" alive
check "plugged back, each monitor shows the name as alone again" eventually 15 both_as_alone
xdotool mousemove 1300 300
wait_exit 5
check "a pointer 24 pixels from where it was first seen ends it with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
finish
