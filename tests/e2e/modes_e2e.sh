#!/usr/bin/env bash
# The saver as a user sees it in a window: the default mode's lines and keys,
# switching modes with a fade, and what it remembers for the next start.
source "$(dirname "$0")/lib.sh"
start_x

brightness() {  # mean brightness (0-255) of a region WxH+X+Y of a screenshot
  convert "$1" -crop "$2" -colorspace Gray -format "%[fx:int(255*mean)]" info:
}

start_saver -window
check "the window opens" alive
file=$(shot default)
# The name, time and date sit around the middle, brighter than the background.
middle=$(brightness "$file" 300x120+362+250)
side=$(brightness "$file" 300x120+20+250)
check "text in the middle ($middle) over the background ($side)" test "$middle" -gt "$((side + 3))"
check "the background is tinted, not black ($side)" test "$side" -gt 25

hold F1; sleep 0.4
help=$(shot help)
check "F1 shows the help panel" test "$(brightness "$help" 300x200+362+250)" -ne "$middle"
hold F1

before=$(brightness "$(shot before-pageup)" 500x160+262+230)
hold Page_Up; hold Page_Up; hold Page_Up; sleep 0.3
after=$(brightness "$(shot after-pageup)" 500x160+262+230)
check "Page Up enlarges the text ($before -> $after)" test "$after" -gt "$before"

hold F6; sleep 0.3
check "F6 is remembered" grep -q "^NULL_Mode_drawbg=1" "$XDG_CONFIG_HOME/tarvo/settings"

hold r; sleep 0.45
fading=$(brightness "$(shot fading)" 1024x768+0+0)
sleep 2.5
rss=$(shot rss)
check "R switches to the RSS mode with a fade" test "$fading" -lt "$(brightness "$rss" 1024x768+0+0)"
check "R is remembered at once" grep -q "^GLLayer_curModeType=1" "$XDG_CONFIG_HOME/tarvo/settings"
hold Escape
wait_exit 5
check "Escape ends it" test "$EXIT_CODE" = 0

start_saver -window
sleep 0.5
check "the next start begins in the remembered mode" grep -q "^GLLayer_curModeType=1" "$XDG_CONFIG_HOME/tarvo/settings"
hold n; sleep 3
check "N goes back to the default mode" grep -q "^GLLayer_curModeType=0" "$XDG_CONFIG_HOME/tarvo/settings"
check "the text size is remembered" grep -q "^GLLayer_curFontScale=114" "$XDG_CONFIG_HOME/tarvo/settings"
cp "$(shot default-again)" "$ARTEFACTS/default-mode.png"
hold Escape
wait_exit 5
check "and ends again with 0" test "$EXIT_CODE" = 0

finish
