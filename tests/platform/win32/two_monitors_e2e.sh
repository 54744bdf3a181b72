#!/usr/bin/env bash
# What a Windows program under Wine sees of the two-monitor X server of the
# multi-monitor tests (start_x_two_monitors): two monitors with their own
# rectangles and a virtual screen that is their union; the right one
# unplugged at run time and plugged back: a program started then sees the new
# list, and so does a running one when WM_DISPLAYCHANGE comes (sent here as
# Windows would: Wine 8 sends none when the X server's monitors change).
# Then Tarvo.scr /s on them: each monitor shows the saver as a run on that
# monitor alone does, and follows a monitor unplugged and plugged back; and
# with each monitor its own show, the clock on the left and the right one
# off (black), until Tab and N give the right one the clock, stored for it.
# Last, the settings dialog (/c) lists both monitors, and turns the right one off.
#   two_monitors_e2e.sh path/to/monitor_list.exe artefact-dir path/to/Tarvo.scr path/to/dialog_driver.exe
LIST="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
SCR="$(cd "$(dirname "$3")" && pwd)/$(basename "$3")"
DRIVER="$(cd "$(dirname "$4")" && pwd)/$(basename "$4")"
SCRIPTS="$(cd "$(dirname "$0")/../../../scripts" && pwd)"
source "$(dirname "$0")/../../e2e/lib.sh" "$LIST" "${2:-$PWD/e2e-artefacts}"
start_x_two_monitors

# A Wine prefix of its own: Wine's desktop process reads the monitors of the X
# server it was started on, and one left by other tests would be on theirs.
export WINEPREFIX="$WORK/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
"$SCRIPTS/wine-prefix" "$WINEPREFIX" 2>/dev/null || { echo "cannot make a Wine prefix"; exit 1; }
trap 'wineserver -k 2>/dev/null; cleanup' EXIT

list() { wine "$LIST" "$@" 2>/dev/null | tr -d '\r'; }
# block FILE N: the Nth list in FILE (1 is the first).
block() { tr -d '\r' < "$1" | awk -v n="$2" '/^monitors / { i++ } i == n { print } i == n && /^end$/ { exit }'; }

list > monitors.txt
check "Wine sees two monitors" diff -u - monitors.txt <<'END'
monitors 2
monitor 0 0 1280 720 primary
monitor 1280 0 2304 768
virtual 0 0 2304 768
end
END

# A running program: its window hears of each change.
wine "$LIST" --watch 2 2>/dev/null > watch.txt &
watcher=$!
eventually 30 grep -q "^watching" watch.txt
xrandr --output DUMMY1 --off
list --announce 1 > announce_off.txt
check "once unplugged, a program started then sees one monitor" grep -q "^announced" announce_off.txt
changed_once() { [ "$(grep -c "^WM_DISPLAYCHANGE" watch.txt)" -ge 1 ]; }
check "the running program gets WM_DISPLAYCHANGE" eventually 30 changed_once
check "and then sees the left monitor alone" diff -u - <(block watch.txt 2) <<'END'
monitors 1
monitor 0 0 1280 720 primary
virtual 0 0 1280 720
end
END

xrandr --output DUMMY1 --auto --right-of DUMMY0
list --announce 2 > announce_on.txt
check "plugged back, a program started then sees two monitors" grep -q "^announced" announce_on.txt
ended() { ! kill -0 "$watcher" 2>/dev/null; }
check "the running program gets WM_DISPLAYCHANGE again" eventually 30 ended
check "and then sees both as at the start" diff -u monitors.txt <(block watch.txt 3)

# The saver: what a run on one monitor of each size shows, then /s on both.
wine "$SCR" --snapshot "$(winepath -w "$WORK/alone-1280x720.png")" --size 1280x720 --frames 1 >snapshot.log 2>&1
wine "$SCR" --snapshot "$(winepath -w "$WORK/alone-1024x768.png")" --size 1024x768 --frames 1 >>snapshot.log 2>&1
[ -s snapshot.log ] && sed "s/^/  snapshot: /" snapshot.log
left_alone=$(name_box "$WORK/alone-1280x720.png" 0 0 1280 720)
right_alone=$(name_box "$WORK/alone-1024x768.png" 0 0 1024 768)
check "the name is drawn alone on each size ($left_alone; $right_alone)" test -n "$left_alone" -a -n "$right_alone"
TARVO=$(mktemp)
printf '#!/bin/sh\nexec wine "%s" "$@"\n' "$SCR" > "$TARVO"
chmod +x "$TARVO"
xsetroot -solid "#204080"
start_saver /s
check "/s opens" alive
check "each monitor shows the name as a run on it alone does" eventually 20 both_as_alone
timeout 20 "$TARVO" /s >/dev/null 2>&1; code=$?
check "a second /s while one runs ends at once with 0 ($code)" test "$code" = 0
check "and the first goes on" alive
echo "  the name: left $left (alone $left_alone), right $right (alone $right_alone)"
cp "$file" "$ARTEFACTS/two-monitors-windows.png"
xrandr --output DUMMY1 --off
left_alone_shown() {
  file=$(shot one-left)
  [ "$(identify -format %wx%h "$file")" = 1280x720 ] && left=$(name_box "$file" 0 0 1280 720) &&
    same_box "$left" "$left_alone"
}
check "the right monitor unplugged, the left one goes on as before" eventually 20 left_alone_shown
check "and the saver runs" alive
xrandr --output DUMMY1 --auto --right-of DUMMY0
check "plugged back, each monitor shows the name as alone again" eventually 20 both_as_alone
hold Escape
wait_exit 5
check "Escape ends it with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0

# Each monitor its own show, from the registry: the left the clock, the right off.
key='HKCU\Software\pelk\tarvo'
reg_set() { wine reg add "$key" /v "$1" /t REG_DWORD /d "$2" /f >/dev/null 2>&1; }
reg_get() { wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | awk -v n="$1" '$1 == n { print $3 }'; }
reg_set GLLayer_monitorShows 1
reg_set GLLayer_monitorMode1 0
reg_set GLLayer_monitorMode2 3
export TARVO_SHOWN_REPORT="$(winepath -w "$WORK/shown.txt" | tr '\\' '/')"
has() { tr -d '\r' < "$WORK/shown.txt" 2>/dev/null | grep -q "$1"; }
xdotool mousemove 300 300
start_saver /s
check "each its own: /s opens" alive
keys_left_right_off() { has "^show 1 mode 0 on keys" && has "^show 2 mode 3 on"; }
check "the left monitor's show has the keys, the right one is off" eventually 20 keys_left_right_off
left_clock_right_black() {
  file=$(shot own-shows)
  left=$(name_box "$file" 0 0 1280 720)
  same_box "$left" "$left_alone" && near "$(pixel "$file" 1792 384)" "0,0,0" 2 && near "$(pixel "$file" 1300 20)" "0,0,0" 2
}
check "the left shows the name as alone, the right is black" eventually 20 left_clock_right_black
hold Tab
check "Tab hands the keys to the right one" eventually 10 has "^show 2 mode 3 on keys"
hold n
check "N gives the right one the clock" eventually 15 both_as_alone
cp "$file" "$ARTEFACTS/own-shows-windows.png"
check "stored for the right monitor alone" test "$(reg_get GLLayer_monitorMode2)" = 0x0 -a "$(reg_get GLLayer_monitorMode1)" = 0x0
hold Escape
wait_exit 5
check "Escape ends it with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
rm -f "$TARVO"

# The settings dialog: a mode list for each of the two monitors; the right one set to Off.
drive() { timeout 60 wine "$DRIVER" "$1" "#32770" "Tarvo Settings" "${@:2}" 2>>"$WORK/driver.err" | tr -d '\r'; }
wine "$SCR" /c >"$WORK/settings.out" 2>&1 &
settings=$!
rect=$(drive wait)
check "/c shows the settings dialog" test -n "$rect"
xdotool mousemove 0 0
import -window root -crop "$rect" +repage "$ARTEFACTS/windows-settings-two-monitors.png" 2>/dev/null
drive texts > "$WORK/settings-texts.txt"
check "with a list for each monitor from the left, and no more" \
  eval 'grep -qx "Monitor &2 (from the left):" "$WORK/settings-texts.txt" && ! grep -q "^Monitor &3" "$WORK/settings-texts.txt"'
check "each its own is chosen, as stored" test "$(drive value "Several &monitors:")" = "Each monitor shows its own"
check "the right monitor's list shows its stored mode" test "$(drive value "Monitor &2 (from the left):")" = Clock
drive keys alt+2 down down down
check "Alt+2 and Down choose Off for it" test "$(drive value "Monitor &2 (from the left):")" = Off
drive keys enter
for _ in $(seq 100); do kill -0 "$settings" 2>/dev/null || break; sleep 0.1; done
check "OK ends the dialog" eval '! kill -0 "$settings" 2>/dev/null'
check "the right monitor's mode is stored: off (3)" test "$(reg_get GLLayer_monitorMode2)" = 0x3
check "the left one's is as it was" test "$(reg_get GLLayer_monitorMode1)" = 0x0

finish
