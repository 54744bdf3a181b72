#!/usr/bin/env bash
# The saver is the screen saver: left alone for 70 s, full screen, as
# XScreenSaver's hack on the root window and in a window, it never resets the
# X server's idle time, so the monitor's power saving and the desktop's idle
# sleep still come. Full screen with the monitor powered down (DPMS) it draws
# nothing and all but sleeps, and draws again as soon as the monitor is on.
source "$(dirname "$0")/lib.sh"
# Small: the frames' cost is not what is measured.
xvfb_small() { exec Xvfb "$1" -screen 0 320x240x24 -nolisten tcp -noreset; }
start_server 50 xvfb_small || { echo "cannot start Xvfb"; exit 1; }
command -v xprintidle >/dev/null || { echo "xprintidle is not installed"; exit 1; }

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null; }
lit() { test "$(xwd -silent -root | convert xwd:- -colorspace Gray -format '%[fx:int(1000*mean)]' info:)" -gt 5; }

# The three kinds of run at once, each on a server of its own (two of our
# windows on one display would take its focus from each other), nobody
# touching anything. (Xvfb has no DPMS: the missing extension counts as a
# monitor that is on.)
displays=() servers=()
for _ in 1 2; do
  for tries in $(seq 40); do
    n=$(( 500 + RANDOM % 400 ))
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 320x240x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    servers+=($!)
    for _ in $(seq 50); do DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && { displays+=(":$n"); break; }
  done
done
check "two more X servers" test "${#displays[@]}" = 2
DISPLAY="${displays[0]}" "$TARVO" -window >/dev/null 2>"$WORK/windowed.err" & windowed=$!
DISPLAY="${displays[1]}" XSCREENSAVER_WINDOW= "$TARVO" -root >/dev/null 2>"$WORK/hack.err" & hack=$!
start_saver /s
check "full screen, the hack and a window all run" bash -c "kill -0 $windowed && kill -0 $hack && kill -0 $SAVER_PID"
check "the full-screen saver draws on a server without DPMS" eventually 10 lit
all_display="$DISPLAY ${displays[*]}"
declare -A idle
lowest_rise=1 idle_of=""
for _ in $(seq 15); do
  sleep 5
  idle_of=""
  for d in $all_display; do
    now=$(DISPLAY="$d" xprintidle)
    last=${idle[$d]:-0}
    [ "$now" -lt "$last" ] && lowest_rise=0
    idle[$d]=$now
    idle_of="$idle_of $now"
  done
done
least=$(printf '%s\n' $idle_of | sort -n | head -1)
check "each X server's idle time only grew for 75 s (full screen, window, hack:$idle_of ms)" \
  test "$lowest_rise" = 1 -a "$least" -gt 65000
check "and all three are still running" bash -c "kill -0 $windowed && kill -0 $hack && kill -0 $SAVER_PID"
for run in windowed hack; do [ -s "$WORK/$run.err" ] && sed "s/^/  $run: /" "$WORK/$run.err"; done
kill "$windowed" "$hack" 2>/dev/null
stop_saver
kill "${servers[@]}" 2>/dev/null

# The monitor powered down, through the stand-in for the server's DPMS state.
export TARVO_DPMS_STATE_FILE="$WORK/dpms"
echo on > "$TARVO_DPMS_STATE_FILE"
start_saver /s
check "full screen starts with the monitor on" eventually 10 lit
echo off > "$TARVO_DPMS_STATE_FILE"
pause 1  # the saver looks at least once a second
before=$(shot off-a)
hz=$(getconf CLK_TCK)
from=$(cpu_ticks "$SAVER_PID")
sleep 10
used=$(( $(cpu_ticks "$SAVER_PID") - from ))
after=$(shot off-b)
cores=$(awk -v t="$used" -v hz="$hz" 'BEGIN { printf "%.4f", t / hz / 10 }')
check "with the monitor off it uses at most 0.01 cores ($cores)" awk -v c="$cores" -v p="$PACE" 'BEGIN { exit !(c <= 0.01 * p) }'
check "and draws nothing: the screen stays as it was" test "$(compare -metric AE "$before" "$after" null: 2>&1 | cut -d' ' -f1)" = 0
echo on > "$TARVO_DPMS_STATE_FILE"
turned_on=$(date +%s%N)
drawing() { test "$(compare -metric AE "$after" "$(shot on)" null: 2>&1 | cut -d' ' -f1)" -gt 0; }
eventually 5 drawing
back_ms=$(( ($(date +%s%N) - turned_on) / 1000000 ))
check "the monitor on again, it draws again within a second ($back_ms ms)" \
  test "$back_ms" -le "$(awk -v p="$PACE" 'BEGIN { print int(1000 * p) }')"
check "and is still running" alive
stop_saver
check "it ends on SIGTERM with 0" test "$EXIT_CODE" = 0

finish
