#!/usr/bin/env bash
# Full screen over two monitors (1280x720 and 1024x768) with "each monitor
# shows its own": photos on both, never the same photo at once (a sample a
# second for 30 s, from the shows' own record, TARVO_SHOWN_REPORT); RSS on
# one and the clock on the other; R switches only the monitor the keys act
# on (the one the pointer was on), Tab then R the other; the right monitor
# unplugged and plugged back: its show comes back where it was, and the left
# one's photo and fade go on without starting again.
#   monitor_shows_e2e.sh path/to/tarvo artefact-dir
source "$(dirname "$0")/lib.sh" "$@"
start_x_two_monitors 1280x720 1024x768
xsetroot -solid "#204080"

# Six photos of a folder, an RSS feed of local files: nothing from the network.
mkdir -p photos
for i in 1 2 3 4 5 6; do cp "$E2E_DIR/../fixtures/pictures/photo_240x180.jpg" "photos/p$i.jpg"; done
cp "$E2E_DIR/../fixtures/feeds/news.xml" news.xml
printf '[RSS:feeds]\nLocal news;%s/news.xml\n[FLICKR_RSS:populartags]\n%s/photos\n' "$WORK" "$WORK" > tarvo_feeds.txt
export TARVO_SHOWN_REPORT="$WORK/shown.txt"
settings() {  # settings NAME=VALUE...: the settings file, nothing else in it
  mkdir -p "$XDG_CONFIG_HOME/tarvo"
  printf '%s\n' "$@" > "$XDG_CONFIG_HOME/tarvo/settings"
}
# line N: show N's line of the record; field N WORD: what follows WORD in it.
line() { grep "^show $1 " shown.txt 2>/dev/null; }
field() { line "$1" | awk -v w="$2" '{ for (i = 1; i < NF; i++) if ($i == w) { print $(i + 1); exit } }'; }
item() { line "$1" | sed 's/^[^|]*| //'; }
has() { grep -q "$1" shown.txt 2>/dev/null; }
shows_mode() { [ "$(field 1 mode)" = "$1" ] && [ "$(field 2 mode)" = "$2" ]; }
run_saver() {
  rm -f shown.txt
  start_saver /s
}

# Photos on both.
settings GLLayer_monitorShows=1 GLLayer_monitorMode1=2 GLLayer_monitorMode2=2
xdotool mousemove 200 300
run_saver
check "/s opens" alive
both_photos() { case "$(item 1)" in photo\ *) ;; *) return 1 ;; esac; case "$(item 2)" in photo\ *) ;; *) return 1 ;; esac; }
check "each monitor shows a photo of its own show" eventually 20 both_photos
same=0 photos=0
for s in $(seq 30); do
  a=$(item 1) b=$(item 2)
  case "$a/$b" in photo\ */photo\ *) photos=$((photos + 1)); [ "$a" = "$b" ] && { same=$((same + 1)); echo "  same at $s: $a"; } ;; esac
  sleep 1
done
check "over 30 s the two never showed the same photo ($same of $photos samples)" test "$same" = 0 -a "$photos" -ge 20
check "both shows are on, the left one has the keys" has "^show 1 mode 2 on keys"
shot photos >/dev/null; cp "$WORK/photos.png" "$ARTEFACTS/monitor-shows-photos.png"
stop_saver

# RSS on the left, the clock on the right.
settings GLLayer_monitorShows=1 GLLayer_monitorMode1=1 GLLayer_monitorMode2=0
"$TARVO" --snapshot "$WORK/alone-1024x768.png" --size 1024x768 --frames 1 --mode 0 >/dev/null
right_alone=$(name_box "$WORK/alone-1024x768.png" 0 0 1024 768)
run_saver
rss_and_clock() { shows_mode 1 0 && case "$(item 1)" in article\ *) ;; *) return 1 ;; esac && [ "$(item 2)" = clock ]; }
check "the left monitor shows the articles, the right one the clock" eventually 20 rss_and_clock
right_is_clock() { file=$(shot rss-clock); right=$(name_box "$file" 1280 0 1024 768); same_box "$right" "$right_alone"; }
check "and the right one shows the name as a run on it alone does ($right_alone)" eventually 15 right_is_clock
cp "$file" "$ARTEFACTS/monitor-shows-rss-clock.png"
stop_saver

# The keys: the clock on both, the pointer on the right monitor.
settings GLLayer_monitorShows=1 GLLayer_monitorMode1=0 GLLayer_monitorMode2=0
xdotool mousemove 1600 300
run_saver
check "the clock on both, the keys on the right one" eventually 10 has "^show 2 mode 0 on keys"
hold r
check "R switches the right monitor to the articles" eventually 10 shows_mode 0 1
pause 2
check "and the left one stays the clock" shows_mode 0 1
hold Tab
check "Tab hands the keys to the left one" eventually 5 has "^show 1 mode 0 on keys"
hold r
check "then R switches the left one too" eventually 10 shows_mode 1 1
check "each monitor's choice is kept for it" grep -q "^GLLayer_monitorMode1=1$" "$XDG_CONFIG_HOME/tarvo/settings"
grep -q "^GLLayer_monitorMode2=1$" "$XDG_CONFIG_HOME/tarvo/settings" || check "the right one's kept too" false
stop_saver

# The right monitor unplugged and plugged back: photos on the left, the clock on the right.
settings GLLayer_monitorShows=1 GLLayer_monitorMode1=2 GLLayer_monitorMode2=0
xdotool mousemove 200 300
run_saver
left_photo() { case "$(item 1)" in photo\ *) [ "$(field 1 fade)" = 0.000000 ] ;; *) return 1 ;; esac; }
check "the left one shows a photo, no fade under way" eventually 20 left_photo
left_before=$(field 1 frames) right_before=$(field 2 frames)
xrandr --output DUMMY1 --off
check "unplugged, the right show stands still" eventually 10 has "^show 2 mode 0 off"
pause 2
right_still=$(field 2 frames)
check "and is not stepped meanwhile ($right_still)" eventually 3 test "$(field 2 frames)" = "$right_still"
xrandr --output DUMMY1 --auto --right-of DUMMY0
check "plugged back, the right monitor has its show again" eventually 10 has "^show 2 mode 0 on"
right_back() { file=$(shot replugged); right=$(name_box "$file" 1280 0 1024 768); same_box "$right" "$right_alone"; }
check "showing the name again" eventually 15 right_back
cp "$file" "$ARTEFACTS/monitor-shows-replugged.png"
left_after=$(field 1 frames) right_after=$(field 2 frames)
check "the right show went on from where it stood ($right_before, $right_still, $right_after)" \
  test "$right_after" -ge "$right_still" -a "$right_still" -ge "$right_before"
check "the left one's photo and fade never started again ($left_before then $left_after frames, no fade)" \
  test "$left_after" -gt "$left_before" -a "$(field 1 fade)" = 0.000000
check "and the saver runs" alive
hold Escape
wait_exit 5
check "Escape ends it with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
finish
