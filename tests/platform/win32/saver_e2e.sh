#!/usr/bin/env bash
# Tarvo.scr as Windows runs it, under Wine on the X server its Wine desktop uses: /s fills the
# screen with the user's name, a pointer move or Escape ends it with 0; the
# RSS and photo modes draw from a loopback server, and the photo mode from a
# folder named from %USERPROFILE%; the mode chosen with R is in
# the registry for the next run; --help and --version reach the console; /p
# with a bad handle ends at once; the system's command to power the monitor
# down ends a full-screen run. (The configure action, a dialog on Windows,
# has settings_dialog_e2e.sh.)
#   saver_e2e.sh path/to/Tarvo.scr artefact-dir path/to/dialog_driver.exe
SCR="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
FIXTURES="$(cd "$(dirname "$0")/../../fixtures" && pwd)"
DRIVER="$(cd "$(dirname "$3")" && pwd)/$(basename "$3")"
# The end-to-end scripts' own Wine server and its desktop's display, when the
# suite gives them (scripts/test-windows).
WINEPREFIX="${TARVO_E2E_WINEPREFIX:-${WINEPREFIX:-}}"
[ -n "${TARVO_WINE_DISPLAY:-}" ] && export DISPLAY="$TARVO_WINE_DISPLAY"
: "${WINEPREFIX:?the Windows tests run in a Wine prefix of their own (scripts/test-windows)}"
export WINEPREFIX WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
# lib.sh runs "$TARVO": here the saver under Wine.
runner=$(mktemp)
printf '#!/bin/sh\nexec wine "%s" "$@"\n' "$SCR" > "$runner"
chmod +x "$runner"
source "$(dirname "$0")/../../e2e/lib.sh" "$runner" "${2:-$PWD/e2e-artefacts}"
trap 'cleanup; rm -f "$runner"' EXIT
start_x
# Wine's server outlives each program: the next start is quicker.
wineserver -p 60 >/dev/null 2>&1 || true

brightness() {  # mean brightness (0-255) of a region WxH+X+Y of a screenshot
  convert "$1" -crop "$2" -colorspace Gray -format "%[fx:int(255*mean)]" info:
}
mode_in_registry() {  # the stored mode, as reg prints it (0x1), or nothing
  wine reg query 'HKCU\Software\pelk\tarvo' /v GLLayer_curModeType 2>/dev/null | tr -d '\r' |
    awk '/GLLayer_curModeType/ { print $3 }'
}
set_mode() { wine reg add 'HKCU\Software\pelk\tarvo' /v GLLayer_curModeType /t REG_DWORD /d "$1" /f >/dev/null 2>&1; }
wine reg delete 'HKCU\Software\pelk\tarvo' /f >/dev/null 2>&1

# What a console shows.
wine "$SCR" --version > version.txt 2>&1
check "--version prints the version" grep -q "^tarvo [0-9]" version.txt
wine "$SCR" /p 0 >/dev/null 2>&1; code=$?
check "/p 0 ends at once with a non-zero code ($code)" test "$code" -ne 0
wine "$SCR" /p 123456 >/dev/null 2>&1; code=$?
check "/p with a handle that is no window ends with a non-zero code ($code)" test "$code" -ne 0

# The default mode full screen: the name in the middle over the tinted background.
start_saver /s
check "/s opens its window" alive
# The lines turn now and then, showing their dark backs: a frame where they face the viewer.
name_shown() {
  file=$(shot default)
  middle=$(brightness "$file" 300x120+362+250)
  side=$(brightness "$file" 300x120+20+250)
  test "$middle" -gt "$((side + 3))"
}
check "the name, time and date in the middle over the background" eventually 10 name_shown
check "the background is tinted, not black ($side)" test "$side" -gt 25
cp "$file" "$ARTEFACTS/windows-default-mode.png"
check "the first run stored the default mode in the registry" test "$(mode_in_registry)" = 0x0
xdotool mousemove 500 400; pause 0.3
xdotool mousemove 540 400
wait_exit 5
check "a pointer move of 30 pixels or more ends it with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0

start_saver /S
pause 1
xdotool key Escape  # a tap: pressed and released at once
tapped=$(date +%s%N)
wait_exit 5
# Wine without a window manager waits two seconds for one before it lets a
# top-most window go: how long the way out takes here, whatever closes it.
escape_ms=$(( ($(date +%s%N) - tapped) / 1000000 ))
check "Escape ends it with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0

# The monitor going to sleep: Windows sends the full-screen window its
# monitor-power command, and the run ends.
start_saver /s
check "/s runs for the monitor-power command" eventually 10 name_shown
wine "$DRIVER" monitor-off TarvoSaverWindow Tarvo >/dev/null 2>&1
sent=$(date +%s%N)  # the command is posted by now
wait_exit 5
ended_ms=$(( ($(date +%s%N) - sent) / 1000000 ))
check "the monitor powered down, the saver ends with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
check "within a second of the time Escape's way out takes ($ended_ms ms against $escape_ms ms)" \
  test "$ended_ms" -le $((escape_ms + 1000))

# The feed modes over a loopback server; the feed list is found in the folder it starts in.
serve_feeds "$FIXTURES"
printf '[RSS:feeds]\r\nLoopback News;http://127.0.0.1:%s/news.xml\r\n[FLICKR_RSS:populartags]\r\nsky\r\n' "$port" > tarvo_feeds.txt

rss_blue() { near "$(pixel "$(shot rss)" 30 30)" "0,110,190" 60; }
article_text() { test "$(brightness "$(shot rss-text)" 600x300+412+300)" -gt "$(brightness "$WORK/rss.png" 200x200+20+500)"; }
photo_green() { near "$(pixel "$(shot photo-card)" 30 300)" "0,200,40" 70; }
photo_shown() { far "$(pixel "$(shot photo)" 512 384)" "0,190,45" 60; }

start_saver /s
pause 1
xdotool keydown r; pause 0.35; xdotool keyup r
check "R switches to the RSS mode's blue background" eventually 30 rss_blue
check "R is in the registry at once" test "$(mode_in_registry)" = 0x1
pause 8
check "an article is drawn" eventually 20 article_text
cp "$(shot rss-article)" "$ARTEFACTS/windows-rss-mode.png"
xdotool key Escape
wait_exit 5
check "Escape ends the RSS mode with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
check "the next run would start in the RSS mode" test "$(mode_in_registry)" = 0x1

set_mode 2
start_saver /s
check "the photo mode's title card" eventually 30 photo_green
check "a photo in the middle of the screen" eventually 60 photo_shown
cp "$WORK/photo.png" "$ARTEFACTS/windows-photo-mode.png"
xdotool key Escape
wait_exit 5
check "Escape ends the photo mode with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
kill $web

# A folder of the user's own pictures, written as Windows users write it.
profile=$(wine cmd /c 'echo %USERPROFILE%' 2>/dev/null | tr -d '\r')
pictures=$(winepath -u "$profile\\Pictures\\Tarvo e2e" 2>/dev/null)
check "the Wine user's Pictures folder is found ($pictures)" test -n "$profile" -a -n "$pictures"
if [ -n "$pictures" ]; then
  mkdir -p "$pictures/nested"
  convert -size 800x600 xc:'#c800c8' "$pictures/nested/magenta.png"
  printf '[FLICKR_RSS:populartags]\r\n%%USERPROFILE%%\\Pictures\\Tarvo e2e\r\n' > tarvo_feeds.txt
  folder_photo() { near "$(pixel "$(shot folder)" 512 384)" "200,0,200" 60; }
  start_saver /s
  check "a folder named from %USERPROFILE% shows its picture" eventually 60 folder_photo
  echo "the folder's picture in the middle: $(pixel "$WORK/folder.png" 512 384)"
  cp "$WORK/folder.png" "$ARTEFACTS/windows-photo-folder.png"
  xdotool key Escape
  wait_exit 5
  check "Escape ends the folder's show with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
  rm -rf "$pictures"
fi

finish
