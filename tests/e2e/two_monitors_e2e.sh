#!/usr/bin/env bash
# The X server of the multi-monitor tests (start_x_two_monitors): two monitors
# of different shapes side by side, as RandR, Xinerama and SDL2 see them;
# OpenGL through GLX drawing on the right one; a screenshot of both; the
# right one unplugged and plugged back at run time; other sizes on request.
#   two_monitors_e2e.sh path/to/tarvo artefact-dir
source "$(dirname "$0")/lib.sh" "$@"
start_x_two_monitors

xrandr --listmonitors > monitors.txt
check "xrandr lists two monitors" grep -q "^Monitors: 2$" monitors.txt
check "the left one is 1280x720 at 0,0 and primary" grep -Eq "^ 0: \+\*DUMMY0 1280/[0-9]+x720/[0-9]+\+0\+0 " monitors.txt
check "the right one is 1024x768 at 1280,0" grep -Eq "^ 1: \+DUMMY1 1024/[0-9]+x768/[0-9]+\+1280\+0 " monitors.txt
xdpyinfo > xdpyinfo.txt
check "the screen is their union, 2304x768" grep -q "dimensions: *2304x768 pixels" xdpyinfo.txt
xdpyinfo -ext XINERAMA > xinerama.txt
check "Xinerama has the same two heads" \
  grep -qz "head #0: 1280x720 @ 0,0.*head #1: 1024x768 @ 1280,0" xinerama.txt

python3 "$E2E_DIR/sdl_displays.py" > sdl.txt 2>&1
check "SDL2 sees the two displays with their bounds" \
  diff -u <(printf '2\n0 0 1280 720\n1280 0 1024 768\n') sdl.txt

glxinfo -B > glxinfo.txt 2>&1
check "GLX gives direct rendering" grep -q "direct rendering: Yes" glxinfo.txt
check "through Mesa's llvmpipe" grep -q "OpenGL renderer string: llvmpipe" glxinfo.txt

# A blue root window, and a GL window on the right monitor over it.
xsetroot -solid "#204080"
glxgears -geometry 300x300+1600+200 >/dev/null 2>&1 &
gears=$!
gears_drawn() {
  file=$(shot union)
  [ "$(identify -format %wx%h "$file")" = 2304x768 ] &&
    near "$(pixel "$file" 20 20)" "32,64,128" 2 && near "$(pixel "$file" 2290 760)" "32,64,128" 2 &&
    far "$(pixel "$file" 1600 200)" "32,64,128" 2 &&
    [ "$(convert "$file" -crop 300x300+1600+200 -colors 8 -unique-colors -format %w info:)" -ge 3 ]
}
check "a screenshot of the root is the union, with the GL window drawn on the right monitor" eventually 20 gears_drawn
kill "$gears" 2>/dev/null; wait "$gears" 2>/dev/null

# Unplugged at run time, then plugged back.
xrandr --output DUMMY1 --off
xrandr --listmonitors > monitors_off.txt
check "with the right one off xrandr lists one monitor" grep -q "^Monitors: 1$" monitors_off.txt
xdpyinfo > xdpyinfo_off.txt
check "the screen shrinks to the left one" grep -q "dimensions: *1280x720 pixels" xdpyinfo_off.txt
python3 "$E2E_DIR/sdl_displays.py" > sdl_off.txt 2>&1
check "SDL2 started then sees one display" diff -u <(printf '1\n0 0 1280 720\n') sdl_off.txt
xrandr --output DUMMY1 --auto --right-of DUMMY0
xrandr --listmonitors > monitors_back.txt
check "plugged back, the two monitors are as before" diff -u monitors.txt monitors_back.txt
python3 "$E2E_DIR/sdl_displays.py" > sdl_back.txt 2>&1
check "and SDL2 sees both again" diff -u sdl.txt sdl_back.txt

# Other sizes: a server of its own.
kill "$XVFB_PID"; wait "$XVFB_PID" 2>/dev/null
start_x_two_monitors 1920x1080 1280x1024
python3 "$E2E_DIR/sdl_displays.py" > sdl_sizes.txt 2>&1
check "sizes given are the monitors' sizes" diff -u <(printf '2\n0 0 1920 1080\n1920 0 1280 1024\n') sdl_sizes.txt

finish
