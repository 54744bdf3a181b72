#!/usr/bin/env bash
# The real program in a real X server: closing rules, XScreenSaver's window,
# snapshots and the command line.
README="$(cd "$(dirname "$0")/../.." && pwd)/README.md"
source "$(dirname "$0")/lib.sh"

# Without a display.
unset DISPLAY
"$TARVO" --snapshot "$WORK/out.png" --size 1024x768 >/dev/null 2>&1
check "snapshot exits 0" test $? -eq 0
check "snapshot is 1024x768" test "$(identify -format %wx%h "$WORK/out.png" 2>/dev/null)" = 1024x768
"$TARVO" --help >help.txt; check "--help exits 0" test $? -eq 0
sed -n '/^`tarvo --help` prints:/,/^Switches may/p' "$README" | sed -n '3,$p' | sed '/^$/,$d' | sed 's/^    //' >readme-help.txt
sed -i '/^$/,$d' help.txt  # the feed list in use follows the usage
check "the README shows what --help prints" diff help.txt readme-help.txt
"$TARVO" --bogus 2>"$WORK/err"; code=$?
check "--bogus exits 2" test $code -eq 2
check "--bogus prints the usage on stderr" grep -q "^usage: tarvo" "$WORK/err"

start_x
"$TARVO" -window-id nonsense 2>"$WORK/err"; code=$?
check "unparsable window id exits 2" test $code -eq 2
check "with one line" test "$(wc -l <"$WORK/err")" -eq 1
"$TARVO" -window-id 0x7ffff0 2>"$WORK/err"; code=$?
check "a window id naming no window exits 2" test $code -eq 2
check "and says so" grep -q "no X window" "$WORK/err"

# Full screen: the saver never moves the pointer, and the first position it
# sees is where the pointer is; 10 px from there is ignored, 25 px closes.
xdotool mousemove 100 100; pause 0.3
start_saver /s
check "full screen starts" alive
pause 2
eval "$(xdotool getmouselocation --shell)"
check "the pointer stays where the user left it ($X,$Y)" test "$X,$Y" = "100,100"
xdotool mousemove 110 100; pause 0.8
check "10 px does not close" alive
xdotool mousemove 125 100
wait_exit 5
check "25 px closes with exit 0" test "$EXIT_CODE" = 0

start_saver /s
xdotool mousemove 300 300; pause 0.3
hold Escape
wait_exit 5
check "Escape closes full screen" test "$EXIT_CODE" = 0

# A tap, pressed and released at once as automation and remote desktops send
# it, ends it too, within half a second (more for a sanitizer build's pace).
start_saver /s
pause 1
tapped=$(date +%s%N)
xdotool key Escape
wait_exit 5
ended_ms=$(( ($(date +%s%N) - tapped) / 1000000 ))
check "a tap of Escape closes full screen" test "$EXIT_CODE" = 0
check "within half a second ($ended_ms ms)" test "$ended_ms" -le "$(awk -v p="$PACE" 'BEGIN { print int(500 * p) }')"

# In a window the pointer does nothing; Escape ends it.
start_saver -window
xdotool mousemove 10 10; pause 0.3; xdotool mousemove 600 600; pause 0.5
check "the pointer does not close a window" alive
hold Escape
wait_exit 5
check "Escape closes the window" test "$EXIT_CODE" = 0

# XScreenSaver's route: draw into a window we did not make, end on SIGTERM.
coproc HELPER { "$X_WINDOW_HELPER" 2>/dev/null; }
read -r wid <&"${HELPER[0]}"
check "a window to draw into" test -n "$wid"
XSCREENSAVER_WINDOW="$wid" "$TARVO" -root -fps 2>"$WORK/saver.err" &
SAVER_PID=$!
foreign_tinted() { colour=$(pixel "$(shot foreign "$wid")" 200 20); near "$colour" "60,60,75" 30; }
eventually 5 foreign_tinted
check "the saver draws its tinted background into that window ($colour)" near "$colour" "60,60,75" 30
echo "resize 800 600" >&"${HELPER[1]}"
foreign_resized() { far "$(pixel "$(shot foreign-resized "$wid")" 700 100)" "0,0,0" 20; }
check "the drawing follows a resized window" eventually 5 foreign_resized
kill -TERM "$SAVER_PID"
wait_exit 1
check "SIGTERM ends it within a second with exit 0" test "$EXIT_CODE" = 0
echo quit >&"${HELPER[1]}"

# XScreenSaver's unblank destroys the window at once, mid-frame: the saver
# ends quietly with 0 (no X error on stderr).
coproc HELPER { "$X_WINDOW_HELPER" 2>/dev/null; }
read -r wid <&"${HELPER[0]}"
"$TARVO" -window-id "$wid" 2>"$WORK/saver.err" &
SAVER_PID=$!
# Destroyed once the saver draws into it, so that it goes mid-frame.
eventually 5 foreign_tinted
echo destroy >&"${HELPER[1]}"
wait_exit 1
check "a window destroyed under the saver ends it within a second with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
check "and nothing on stderr" test ! -s "$WORK/saver.err"
echo quit >&"${HELPER[1]}"

# The preview: /p draws the saver live into the window it is given, at the
# size of a settings dialog's little screen, remembers nothing, and ends
# within a second of that window going away.
coproc HELPER { "$X_WINDOW_HELPER" 2>/dev/null; }
read -r wid <&"${HELPER[0]}"
echo "resize 152 112" >&"${HELPER[1]}"
pause 0.5
cp "$XDG_CONFIG_HOME/tarvo/settings" "$WORK/settings-before"
"$TARVO" /p "$wid" 2>"$WORK/saver.err" &
SAVER_PID=$!
preview_moves() {
  before=$(shot preview-a "$wid"); pause 1.2; after=$(shot preview-b "$wid")
  [ "$(identify -format %wx%h "$after")" = 152x112 ] && far "$(pixel "$after" 10 10)" "255,255,255" 40 &&
    [ "$(compare -metric AE "$before" "$after" null: 2>&1)" -gt 20 ]
}
check "/p draws the saver, moving, into the 152x112 window" eventually 10 preview_moves
cp "$after" "$ARTEFACTS/preview-linux.png"
check "and remembers nothing" cmp -s "$XDG_CONFIG_HOME/tarvo/settings" "$WORK/settings-before"
echo destroy >&"${HELPER[1]}"
wait_exit 1
check "its window destroyed, the preview ends within a second with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
echo quit >&"${HELPER[1]}"

# The mode and the feed list on the command line, from any folder: what
# XScreenSaver's settings pass. The mode chosen becomes the remembered one.
FIXTURES="$(cd "$(dirname "$0")/../fixtures" && pwd)"
mkdir -p "$WORK/lists"
cp "$FIXTURES/feeds/news.xml" "$WORK/lists/news.xml"
printf '[RSS:feeds]\nLocal;%s/lists/news.xml\n' "$WORK" > "$WORK/lists/list.txt"
mkdir -p "$WORK/elsewhere"; cd "$WORK/elsewhere"
start_saver -window --mode 1 --feeds "$WORK/lists/list.txt"
rss_blue() { near "$(pixel "$(shot rss-option)" 30 30)" "0,110,190" 60; }
check "--mode 1 --feeds runs the RSS mode on that list from any folder" eventually 20 rss_blue
check "and the RSS mode is remembered" grep -q "^GLLayer_curModeType=1" "$XDG_CONFIG_HOME/tarvo/settings"
hold Escape; wait_exit 5
"$TARVO" --check-feeds --feeds "$WORK/lists/list.txt" > checked.txt
check "--check-feeds says which list it read" grep -qx "feed list: $WORK/lists/list.txt" checked.txt
"$TARVO" --mode 7 2>"$WORK/err"; code=$?
check "--mode 7 exits 2 with one line" test "$code" = 2 -a "$(wc -l <"$WORK/err")" -eq 1

# /c with no feed list anywhere writes a commented example into the
# configuration folder and opens that (without a display: with one, the
# settings window opens instead; settings_e2e drives it).
mkdir -p "$WORK/bin"
printf '#!/bin/sh\necho "$@" >> "%s/opened"\n' "$WORK" > "$WORK/bin/xdg-open"
chmod +x "$WORK/bin/xdg-open"
mkdir -p "$XDG_CONFIG_HOME"
echo 'XDG_PICTURES_DIR="$HOME/My Photos"' > "$XDG_CONFIG_HOME/user-dirs.dirs"
env -u DISPLAY PATH="$WORK/bin:$PATH" "$TARVO" /c 2>/dev/null
check "/c writes an example feed list" grep -q "^\[RSS:feeds\]" "$XDG_CONFIG_HOME/tarvo/tarvo_feeds.txt"
photo_lines=$(sed -n '/^\[FLICKR_RSS:populartags\]/,$p' "$XDG_CONFIG_HOME/tarvo/tarvo_feeds.txt" | grep -v '^//' | tail -n +2)
check "whose photos are the user's pictures folder ($photo_lines)" test "$photo_lines" = "$HOME/My Photos"
opened_example() { grep -q "^file://$XDG_CONFIG_HOME/tarvo/tarvo_feeds.txt" "$WORK/opened" 2>/dev/null; }
check "and opens it" eventually 5 opened_example
"$TARVO" --help | grep -qx "feed list in use: $XDG_CONFIG_HOME/tarvo/tarvo_feeds.txt"
check "--help then names it as the list in use" test $? -eq 0
cd "$WORK"

# A display without OpenGL: the saver says so and exits 1.
for _ in $(seq 40); do
  n=$(( 500 + RANDOM % 400 ))
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
done
Xvfb ":$n" -screen 0 640x480x24 -nolisten tcp -extension GLX >/dev/null 2>&1 &
noglx=$!
for _ in $(seq 50); do DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
coproc PLAIN { DISPLAY=":$n" "$X_WINDOW_HELPER" 2>/dev/null; }
read -r plain <&"${PLAIN[0]}"
DISPLAY=":$n" "$TARVO" -window-id "$plain" 2>"$WORK/err"; code=$?
check "a window without OpenGL exits 1" test $code -eq 1
check "and says so" grep -q "no OpenGL on this window" "$WORK/err"
echo quit >&"${PLAIN[1]}"
# Full screen there, the saver still blanks the screen and closes on input.
DISPLAY=":$n" "$TARVO" /s 2>"$WORK/err" &
SAVER_PID=$!
pause 1.5
check "full screen without OpenGL keeps running" alive
check "with a black screen" test "$(DISPLAY=":$n" xwd -silent -root | convert xwd:- -format "%[fx:int(255*mean)]" info:)" -eq 0
DISPLAY=":$n" xdotool mousemove 10 10; pause 0.3; DISPLAY=":$n" xdotool mousemove 200 200
wait_exit 5
check "and the pointer closes it with 0" test "$EXIT_CODE" = 0
kill $noglx

finish
