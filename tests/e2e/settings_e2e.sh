#!/usr/bin/env bash
# tarvo-settings, the settings window on Linux, driven through the
# accessibility interface as a screen reader would (settings_driver.py):
# feeds and a folder added, one moved, Check against a loopback feed and a
# dead address, OK; the feed list and the settings file hold exactly what was
# chosen, and a fresh saver shows the new feed's article. Cancel writes
# nothing; a second window's OK does not drop the first one's changes; a
# hanging feed does not hold the window up; a read-only feed list is not
# lost, and the window works without a session bus; `tarvo /c` opens the
# window, or the editor where there is no display. On two monitors each
# gets a mode of its own, and Restore defaults takes them back. The
# screenshots of the three pages are kept among the artefacts
# (linux-settings-*.png: the README's pictures; General's on two monitors).
if [ -z "${TARVO_SETTINGS_BUS:-}" ]; then
  # A session bus of its own: the accessibility bus and its registry live on
  # one. Its runtime folder is its own too: without one the accessibility
  # bus's socket is ~/.cache/at-spi/bus, which another run of this test
  # alongside would take over and delete.
  runtime=$(mktemp -d /tmp/tarvo-settings-runtime.XXXXXX)
  XDG_RUNTIME_DIR="$runtime" TARVO_SETTINGS_BUS=1 dbus-run-session -- bash "$0" "$@" 2> >(grep -v '^dbus-daemon\[' >&2)
  status=$?
  rm -rf "$runtime"
  exit "$status"
fi
FIXTURES="$(cd "$(dirname "$0")/../fixtures" && pwd)"
SERVER="$(cd "$(dirname "$0")" && pwd)/feed_server.py"
DRIVER="$(cd "$(dirname "$0")" && pwd)/settings_driver.py"
source "$(dirname "$0")/lib.sh"
SETTINGS="$(dirname "$TARVO")/tarvo-settings"
started=$(date +%s.%N)
start_x

port=$(( 20000 + RANDOM % 20000 ))
dead=$(( port + 1 ))   # nothing listens there
mkdir -p www
sed 's|<title>Loopback News</title>|<title>Loopback</title>|' "$FIXTURES/feeds/news.xml" > www/loopback.xml
python3 "$SERVER" "$port" "$WORK/www" "$WORK/requests.log" &
# Tags are looked up there too: nothing leaves the machine.
export TARVO_PHOTO_FEED_HOST="http://127.0.0.1:$port"
for _ in $(seq 50); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done
mkdir -p "$WORK/My Pictures"
cp "$FIXTURES/pictures/photo_240x180.jpg" "$WORK/My Pictures/one.jpg"
cp "$FIXTURES/pictures/photo_1024x768.jpg" "$WORK/My Pictures/two.jpg"

list="$XDG_CONFIG_HOME/tarvo/tarvo_feeds.txt"
mkdir -p "$XDG_CONFIG_HOME/tarvo"
# The old feed is gone from the server: what a fresh saver shows is the new one's.
printf '// My feeds\n[RSS:feeds]\nOld news;http://127.0.0.1:%s/old.xml\n\n[FLICKR_RSS:populartags]\nsky\n' "$port" > "$list"
cp "$list" list.before

# drive STEP...: the driver on the window of $SETTINGS_PID; its checks count as ours.
drive() {
  local line
  while IFS= read -r line; do
    echo "$line"
    case "$line" in
      ok:*) passes=$((passes + 1)) ;;
      FAILED:*) failures=$((failures + 1)); cp "$(shot "failed-settings-$failures")" "$ARTEFACTS/" 2>/dev/null ;;
    esac
  done < <(/usr/bin/python3 "$DRIVER" "$SETTINGS_PID" "$@" 2>"$WORK/driver.err")
  [ -s "$WORK/driver.err" ] && grep -v -e '^$' "$WORK/driver.err" | sed 's/^/  driver: /' | tail -5
  : > "$WORK/driver.err"
}
open_settings() {  # open_settings ARGS...: the window in the background ($SETTINGS_PID)
  "$SETTINGS" "$@" >>"$WORK/settings.out" 2>>"$WORK/settings.err" &
  SETTINGS_PID=$!
}
settled() {  # the window's process has ended: the status in $SETTINGS_STATUS
  # A driver that could not reach the window leaves it open: that fails here
  # and closes it, rather than holding the whole run up.
  ended() { ! kill -0 "$SETTINGS_PID" 2>/dev/null; }
  if ! eventually 30 ended; then
    check "the window's program ends once driven" false
    kill "$SETTINGS_PID" 2>/dev/null
  fi
  wait "$SETTINGS_PID"; SETTINGS_STATUS=$?
}

# The journey.
open_settings
drive page Feeds \
  feed Loopback "http://127.0.0.1:$port/loopback.xml" \
  feed Dead "http://127.0.0.1:$dead/gone.xml" \
  feed-refused Refused "ftp://127.0.0.1/feed.xml" "http" \
  select Feeds 1 press "Move up" \
  rows Feeds "Loopback^http://127.0.0.1:$port/loopback.xml^|Old news^http://127.0.0.1:$port/old.xml^|Dead^http://127.0.0.1:$dead/gone.xml^" \
  press Check \
  wait-cell Feeds 0 2 "OK, 3 items" 10 \
  wait-cell Feeds 1 2 "failed" 10 \
  wait-cell Feeds 2 2 "failed" 10 \
  shot "$WORK/feeds.png" \
  page Photos \
  folder "$WORK/My Pictures" \
  rows "Photo sources" "sky^Tag^|$WORK/My Pictures^Folder^" \
  press Check \
  wait-cell "Photo sources" 1 2 "OK, 2 pictures" 10 \
  shot "$WORK/photos.png" \
  page General \
  radio "RSS feeds" set-size 150 toggle "Digit rings around the clock" choice "RSS background:" 2 \
  says "each screen's hack is its own show" \
  radio "Each monitor shows its own" no-choice "Monitor 1 (from the left):" \
  shot "$WORK/general.png"
check "opening the window and using it wrote nothing yet" bash -c "cmp -s '$list' list.before && ! test -e '$XDG_CONFIG_HOME/tarvo/settings'"
drive press OK gone 5
settled
check "OK ends the program with 0" test "$SETTINGS_STATUS" = 0
printf '// My feeds\n[RSS:feeds]\nLoopback;http://127.0.0.1:%s/loopback.xml\nOld news;http://127.0.0.1:%s/old.xml\nDead;http://127.0.0.1:%s/gone.xml\n\n[FLICKR_RSS:populartags]\nsky\n%s\n' \
  "$port" "$port" "$dead" "$WORK/My Pictures" > list.expected
check "the feed list holds exactly the feeds and sources chosen" cmp list.expected "$list"
[ "$failures" -gt 0 ] && diff list.expected "$list" | head -20
printf 'GLLayer_curModeType=1\nGLLayer_curFontScale=150\nNULL_Mode_drawbg=1\nRSS_Mode_rgbidx=2\nGLLayer_monitorShows=1\n' | sort > settings.expected
grep -v '^#' "$XDG_CONFIG_HOME/tarvo/settings" | sort > settings.got
check "the settings file holds exactly the values changed" cmp settings.expected settings.got
[ "$failures" -gt 0 ] && diff settings.expected settings.got
for page in general feeds photos; do
  [ -s "$WORK/$page.png" ] && cp "$WORK/$page.png" "$ARTEFACTS/linux-settings-$page.png"
done
check "the three pages are photographed (the README's pictures)" bash -c \
  "test -s '$ARTEFACTS/linux-settings-general.png' && test -s '$ARTEFACTS/linux-settings-feeds.png' && test -s '$ARTEFACTS/linux-settings-photos.png'"

# Cancel after changes writes nothing.
cp "$list" list.saved; cp "$XDG_CONFIG_HOME/tarvo/settings" settings.saved
open_settings
drive page Feeds feed Extra "http://127.0.0.1:$port/extra.xml" select Feeds 0 press Remove \
  page Photos tag "https://127.0.0.1:$port/pictures.rss" tag cats \
  rows "Photo sources" "sky^Tag^|$WORK/My Pictures^Folder^|https://127.0.0.1:$port/pictures.rss^Picture feed^|cats^Tag^" \
  page General set-size 60 radio Photos press Cancel gone 5
settled
check "Cancel writes neither file" bash -c "cmp -s '$list' list.saved && cmp -s '$XDG_CONFIG_HOME/tarvo/settings' settings.saved"

# A fresh saver shows the new feed's article (the old feed's address answers
# 404), fetched anew: Check's answers filled the disk cache.
: > requests.log
XDG_CACHE_HOME="$WORK/fresh-cache" start_saver -window
check "a fresh saver fetches the new feed" eventually 15 grep -q ' /loopback.xml 200' requests.log
bright() { [ "$(convert "$(shot article)" -colorspace Gray -format "%[fx:int(255*mean)]" info:)" -gt 30 ]; }
check "and shows its article" eventually 15 bright
cp "$WORK/article.png" "$ARTEFACTS/settings-new-feed-article.png" 2>/dev/null
stop_saver

# Two windows at once: the second one's OK does not drop the first one's feed.
open_settings; first=$SETTINGS_PID
open_settings; second=$SETTINGS_PID
SETTINGS_PID=$first drive page Feeds feed First "http://127.0.0.1:$port/first.xml" press OK gone 5
SETTINGS_PID=$second
drive page Feeds feed Second "http://127.0.0.1:$port/second.xml" press OK \
  alert "changed elsewhere" "Read it again" \
  rows Feeds "Loopback^http://127.0.0.1:$port/loopback.xml^|Old news^http://127.0.0.1:$port/old.xml^|Dead^http://127.0.0.1:$dead/gone.xml^|First^http://127.0.0.1:$port/first.xml^" \
  feed Second "http://127.0.0.1:$port/second.xml" press OK gone 5
wait "$first"; settled
check "both windows' feeds are in the list" bash -c "grep -qx 'First;http://127.0.0.1:$port/first.xml' '$list' && grep -qx 'Second;http://127.0.0.1:$port/second.xml' '$list'"

# A feed that hangs: its row waits, and says so at the fetch's time limit
# (shortened to 3 s here); closing the window during a check does not wait.
printf '[RSS:feeds]\nSlow;http://127.0.0.1:%s/loopback.xml?delay=60\n' "$port" > slow.txt
TARVO_FEED_TIMEOUT_MS=3000 open_settings --feeds "$WORK/slow.txt"
drive page Feeds press Check cell-stays Feeds 0 2 "checking…" 1.5 wait-cell Feeds 0 2 "failed" 5 \
  press Check cell-stays Feeds 0 2 "checking…" 0.5 press Cancel gone 2
settled

# A folder added and deleted before OK: the window asks first; going back writes nothing.
mkdir -p "$WORK/Gone soon"
cp "$list" list.saved
open_settings
drive page Photos folder "$WORK/Gone soon"
rmdir "$WORK/Gone soon"
drive press OK alert "not there any more" "Go back" rows "Photo sources" "sky^Tag^|$WORK/My Pictures^Folder^|$WORK/Gone soon^Folder^" \
  press Cancel gone 5
settled
check "and writes nothing" cmp -s "$list" list.saved

# A feed list of 4 MiB whose names are not UTF-8, its photo section first: it
# opens, read as the saver reads it, and says both.
{ printf '[FLICKR_RSS:populartags]\nsky\n[RSS:feeds]\nCaf\xe9;http://127.0.0.1:%s/loopback.xml\n' "$port"
  head -c $((4 << 20)) /dev/zero | tr '\0' 'x' | fold -w 100 | sed 's|^|// |'; } > big.txt
open_settings --feeds "$WORK/big.txt"
drive says "not UTF-8" says "the photo section is not the last one" page Feeds rows Feeds "Café^http://127.0.0.1:$port/loopback.xml^" press Cancel gone 5
settled

# XScreenSaver runs Tarvo with a mode and a feed list of its settings: the window says what that overrides.
printf 'programs: \\\n  GL: tarvo --root --mode 2 --feeds %s/other.txt \\n\\\n\nlock: False\n' "$WORK" > "$HOME/.xscreensaver"
open_settings
drive says "XScreenSaver starts Tarvo in Photos" says "XScreenSaver runs Tarvo with the feed list $WORK/other.txt" \
  press Cancel gone 5
settled
rm "$HOME/.xscreensaver"

# `tarvo /c` opens the window, with the feed list it was given.
"$TARVO" /c --feeds "$WORK/slow.txt" >/dev/null 2>&1 &
via=$!
child() { SETTINGS_PID=$(pgrep -P "$via" -x tarvo-settings); [ -n "$SETTINGS_PID" ]; }
check "tarvo /c opens tarvo-settings" eventually 10 child
drive page Feeds label "Feed list: $WORK/slow.txt" press Cancel gone 5
wait "$via"; code=$?
check "and ends with it, status 0" test "$code" = 0
# Without a display it opens the feed list in the editor.
mkdir -p bin
printf '#!/bin/sh\necho "$@" >> "%s/opened"\n' "$WORK" > bin/xdg-open; chmod +x bin/xdg-open
env -u DISPLAY PATH="$WORK/bin:$PATH" "$TARVO" /c --feeds "$WORK/slow.txt" >/dev/null 2>&1
check "without a display tarvo /c opens the feed list in the editor" eventually 5 grep -q "slow.txt" opened

# No session bus, and a feed list its user may not change: the window still
# works from the keyboard; OK says the list was not saved and loses nothing.
# (Root may write any file: the window runs as nobody then.)
ro=$(mktemp -d /tmp/tarvo-settings-ro.XXXXXX)
mkdir -p "$ro/config/tarvo"; cp "$list" "$ro/config/tarvo/tarvo_feeds.txt"; chmod 444 "$ro/config/tarvo/tarvo_feeds.txt"
cp "$ro/config/tarvo/tarvo_feeds.txt" ro.before
as=()
if [ "$(id -u)" = 0 ]; then chown -R nobody "$ro"; chmod 444 "$ro/config/tarvo/tarvo_feeds.txt"; as=(setpriv --reuid=65534 --regid=65534 --clear-groups); fi
env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS -u XDG_RUNTIME_DIR HOME="$ro" XDG_CONFIG_HOME="$ro/config" "${as[@]}" "$SETTINGS" 2>"$WORK/nobus.err" &
nobus=$!
windows() { xdotool search --all --onlyvisible --pid "$nobus" --name '^Tarvo Settings$' 2>/dev/null | wc -l; }
one_window() { [ "$(windows)" -ge 1 ]; }
check "without a session bus the window opens" eventually 10 one_window
keys() {  # keys WINDOW-NAME KEY...: typed into the newest visible window of that name
  local w; w=$(xdotool search --all --onlyvisible --pid "$nobus" --name "$1" | tail -1); shift
  xdotool windowfocus --sync "$w" 2>/dev/null; xdotool key --delay 60 "$@"; pause 0.4
}
keys '^Tarvo Settings$' alt+f; keys '^Tarvo Settings$' alt+a
xdotool search --all --sync --onlyvisible --pid "$nobus" --name '^Add a feed$' >/dev/null
keys '^Add a feed$' ctrl+a; xdotool type --delay 20 New; xdotool key Tab; xdotool type --delay 20 "http://new.example/"
keys '^Add a feed$' Return
no_feed_window() { [ -z "$(xdotool search --all --onlyvisible --pid "$nobus" --name '^Add a feed$' 2>/dev/null)" ]; }
check "the feed's window took the feed typed" eventually 5 no_feed_window
keys '^Tarvo Settings$' alt+o
two_windows() { [ "$(windows)" -ge 2 ]; }
check "OK on a read-only feed list shows a message" eventually 5 two_windows
check "and the window stays open" kill -0 "$nobus"
check "and the feed list is as it was" cmp -s ro.before "$ro/config/tarvo/tarvo_feeds.txt"
xwd -silent -id "$(xdotool search --all --onlyvisible --pid "$nobus" --name '^Tarvo Settings$' | tail -1)" 2>/dev/null |
  convert xwd:- "$ARTEFACTS/settings-read-only-message.png" 2>/dev/null
keys '^Tarvo Settings$' Escape; keys '^Tarvo Settings$' Escape
gone_nobus() { ! kill -0 "$nobus" 2>/dev/null; }
check "Escape then closes the window" eventually 5 gone_nobus
wait "$nobus" 2>/dev/null
check "which said nothing alarming" bash -c "! grep -E 'CRITICAL|Segmentation' '$WORK/nobus.err'"
rm -rf "$ro"

# Two monitors (an Xorg server of their own): a mode each, only while each
# shows its own; a place past the monitors connected keeps its mode, until
# Restore defaults. This General page is the README's picture.
kill "$XVFB_PID"; wait "$XVFB_PID" 2>/dev/null
start_x_two_monitors
stored="$XDG_CONFIG_HOME/tarvo/settings"
echo "GLLayer_monitorMode5=2" >> "$stored"
open_settings
drive choice-is "Monitor 1 (from the left):" yes no-choice "Monitor 3 (from the left):" \
  radio "Every monitor shows the same" choice-is "Monitor 2 (from the left):" no \
  radio "Each monitor shows its own" choice-is "Monitor 2 (from the left):" yes \
  choice "Monitor 1 (from the left):" 2 choice "Monitor 2 (from the left):" 4 \
  shot "$WORK/general-two.png" press OK gone 5
settled
cp "$WORK/general-two.png" "$ARTEFACTS/linux-settings-general.png" 2>/dev/null
check "each monitor's mode is stored for its place" bash -c \
  "grep -qx GLLayer_monitorMode1=1 '$stored' && grep -qx GLLayer_monitorMode2=3 '$stored' && grep -qx GLLayer_monitorShows=1 '$stored'"
check "and a place past them keeps its own" grep -qx GLLayer_monitorMode5=2 "$stored"
open_settings
drive press "Restore defaults" choice-is "Monitor 2 (from the left):" no press OK gone 5
settled
check "Restore defaults: every monitor the same, each As Start in" bash -c \
  "grep -qx GLLayer_monitorShows=0 '$stored' && grep -qx GLLayer_monitorMode1=-1 '$stored' &&
   grep -qx GLLayer_monitorMode2=-1 '$stored' && grep -qx GLLayer_monitorMode5=-1 '$stored'"
[ "$failures" -gt 0 ] && grep monitor "$stored"

check "the program never printed a GTK critical" bash -c "! grep -q CRITICAL '$WORK/settings.err'"
[ "$failures" -gt 0 ] && tail -5 "$WORK/settings.err"
echo "wall time: $(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }') s"
finish
