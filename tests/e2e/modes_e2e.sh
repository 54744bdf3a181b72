#!/usr/bin/env bash
# The saver as a user sees it in a window: the default mode's lines and keys,
# the RSS and photo modes over a loopback server, switching with a fade, the
# browser hand-off, and what it remembers for the next start.
FIXTURES="$(cd "$(dirname "$0")/../fixtures" && pwd)"
source "$(dirname "$0")/lib.sh"
start_x

brightness() {  # mean brightness (0-255) of a region WxH+X+Y of a screenshot
  convert "$1" -crop "$2" -colorspace Gray -format "%[fx:int(255*mean)]" info:
}

# A loopback web server with an RSS feed, a photo feed and its pictures.
serve_feeds "$FIXTURES"
printf '[RSS:feeds]\nLoopback News;http://127.0.0.1:%s/news.xml\n[FLICKR_RSS:populartags]\nsky\n' "$port" > tarvo_feeds.txt
# The browser: a stand-in xdg-open that records what it was asked to open.
mkdir -p bin
printf '#!/bin/sh\necho "$@" >> "%s/opened"\n' "$WORK" > bin/xdg-open
chmod +x bin/xdg-open
export PATH="$WORK/bin:$PATH"

start_saver -window
check "the window opens" alive
file=$(shot default)
middle=$(brightness "$file" 300x120+362+250)
side=$(brightness "$file" 300x120+20+250)
check "name, time and date in the middle ($middle) over the background ($side)" test "$middle" -gt "$((side + 3))"
check "the background is tinted, not black ($side)" test "$side" -gt 25
cp "$file" "$ARTEFACTS/default-mode.png"

# Page Up in the window raises the remembered text size; a snapshot (its
# second frame, before any line spins) shows the text taller for it.
text_width() {
  convert "$1" -crop 700x420+162+120 +repage -colorspace Gray -threshold 40% -trim -format "%w" info:
}
"$TARVO" --snapshot before.png --frames 2 --mode 0 >/dev/null
# Each key is pressed until what it does shows: a slow (sanitizer) build can
# miss a press that begins and ends between two of its ticks.
press_until() {  # press_until KEY COMMAND...
  local key="$1"; shift
  eventually 20 bash -c 'xdotool keydown "$0"; sleep 0.3; xdotool keyup "$0"; sleep 0.5; "$@"' "$key" "$@"
}
larger_size() { grep -qE "^GLLayer_curFontScale=1(0[5-9]|1[0-9])$" "$XDG_CONFIG_HOME/tarvo/settings"; }
help_shown() { test "$(brightness "$(shot help)" 300x200+362+250)" -ne "$middle"; }
rings_on() { grep -q "^NULL_Mode_drawbg=1" "$XDG_CONFIG_HOME/tarvo/settings"; }
export -f larger_size help_shown rings_on brightness shot
export WORK XDG_CONFIG_HOME middle
check "Page Up raises the remembered text size" press_until Prior larger_size
"$TARVO" --snapshot after.png --frames 2 --mode 0 >/dev/null
before=$(text_width before.png)
after=$(text_width after.png)
check "and the text is drawn larger ($before -> $after px wide)" test "$after" -gt "$((before * 103 / 100))"
check "F1 shows the help panel" press_until F1 help_shown
hold F1; pause 0.5
check "F6 turns the rings on and is remembered" press_until F6 rings_on

# RSS mode: the fade, the source's introduction, then an article.
rss_blue() { near "$(pixel "$(shot rss)" 30 30)" "0,110,190" 60; }
photo_green() { near "$(pixel "$(shot photo-card)" 30 300)" "0,200,40" 70; }
photo_shown() { far "$(pixel "$(shot photo)" 512 384)" "0,190,45" 60; }
opened() { grep -q "$1" "$WORK/opened" 2>/dev/null; }

xdotool keydown r; pause 0.35; xdotool keyup r
darkest=999
for _ in $(seq 12); do
  b=$(brightness "$(shot fading)" 1024x768+0+0)
  [ "$b" -lt "$darkest" ] && darkest=$b
  pause 0.15
done
check "R is remembered at once" grep -q "^GLLayer_curModeType=1" "$XDG_CONFIG_HOME/tarvo/settings"
check "R switches to the RSS mode's blue background" eventually 20 rss_blue
check "through a fade (darkest $darkest)" test "$darkest" -lt 30
export -f opened
check "Enter hands the article's link to the browser" press_until Return opened "^https://news.example/cafe"
pause 4
cp "$(shot rss-article)" "$ARTEFACTS/rss-mode.png"
hold Right
check "Right moves to the next article, whose link then opens" eventually 30 bash -c \
  "xdotool keydown Return; sleep 0.3; xdotool keyup Return; sleep 0.5; grep -q '^http://news.example/second' '$WORK/opened'"

# Photo mode: the title card, then the photo in its frame.
hold f
check "F switches to the photo mode's green background" eventually 20 photo_green
check "a photo in the middle of the screen" eventually 60 photo_shown
cp "$WORK/photo.png" "$ARTEFACTS/photo-mode.png"
hold Escape
wait_exit 5
check "Escape ends it" test "$EXIT_CODE" = 0

start_saver -window
pause 1
check "the next start begins in the remembered photo mode" grep -q "^GLLayer_curModeType=2" "$XDG_CONFIG_HOME/tarvo/settings"
hold n
check "N goes back to the default mode" eventually 5 grep -q "^GLLayer_curModeType=0" "$XDG_CONFIG_HOME/tarvo/settings"
hold Escape
wait_exit 5
check "and ends again with 0" test "$EXIT_CODE" = 0
# After a whole second run that wrote other settings, a new start still draws
# the larger text (a snapshot's second frame, before any line spins).
"$TARVO" --snapshot again.png --frames 2 --mode 0 >/dev/null
again=$(text_width again.png)
check "the larger text size is used by the next start ($before -> $again px wide)" test "$again" -gt "$((before * 103 / 100))"


# The feed list checked from the command line.
"$TARVO" --check-feeds > checked.txt; code=$?
check "--check-feeds exits 0 when a feed loads" test $code -eq 0
check "--check-feeds reports the feed" grep -q "^feed Loopback News .*: OK, 3 items" checked.txt
check "--check-feeds reports the tag" grep -q "^photos sky: OK, 2 items" checked.txt
kill $web

finish
