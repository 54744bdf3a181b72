#!/usr/bin/env bash
# Feeds that answer slowly never hold the saver up: it draws a live loading
# screen, answers Escape and SIGTERM at once, and shows the articles as soon as
# the slowest feed is in. A second saver process within 900 seconds uses the
# disk cache without a request; an older entry is revalidated; without the
# network the saved copy stands in; an unusable cache folder changes nothing.
FIXTURES="$(cd "$(dirname "$0")/../fixtures" && pwd)"
SERVER="$(dirname "$0")/feed_server.py"
source "$(dirname "$0")/lib.sh"
start_x

brightness() {  # mean brightness (0-255) of a region WxH+X+Y of a screenshot
  convert "$1" -crop "$2" -colorspace Gray -format "%[fx:int(255*mean)]" info:
}
now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }
within() { awk -v v="$1" -v l="$2" -v p="$PACE" 'BEGIN { exit !(v <= l * p) }'; }

port=$(( 20000 + RANDOM % 20000 ))
mkdir -p www
for i in 1 2 3 4 5 6 7 8; do
  sed "s|<title>Loopback News</title>|<title>Feed $i</title>|" "$FIXTURES/feeds/news.xml" > "www/feed$i.xml"
done
python3 "$SERVER" "$port" "$WORK/www" "$WORK/requests.log" &
web=$!
for _ in $(seq 50); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done
feed_list() {  # feed_list DELAY_OF_FEED_1 ... : eight feeds with those delays
  printf '[RSS:feeds]\n' > tarvo_feeds.txt
  local i=1 d
  for d in "$@"; do printf 'Feed %s;http://127.0.0.1:%s/feed%s.xml?delay=%s\n' "$i" "$port" "$i" "$d" >> tarvo_feeds.txt; i=$((i + 1)); done
}
mkdir -p "$XDG_CONFIG_HOME/tarvo"
echo "GLLayer_curModeType=1" > "$XDG_CONFIG_HOME/tarvo/settings"

# Eight feeds that each answer after three seconds.
feed_list 3 3 3 3 3 3 3 3
start_saver -window
check "the saver starts in the RSS mode" alive
a=$(shot loading-a); pause 1; b=$(shot loading-b)
check "the loading screen moves while the feeds load" test "$(compare -metric AE "$a" "$b" null: 2>&1 | cut -d' ' -f1)" -gt 0
pressed=$(now)
xdotool keydown Escape
wait_exit 3
xdotool keyup Escape
gone=$(elapsed "$pressed" "$(now)")
check "Escape during the loading ends the saver in under half a second ($gone s)" within "$gone" 0.5
check "and cleanly" test "$EXIT_CODE" = 0

# SIGTERM (XScreenSaver's unblank) during the transfers.
feed_list 9 9 9 9 9 9 9 9
sed -i 's/delay=9/delay=9\&t=term/' tarvo_feeds.txt
start_saver -window
pause 1
sent=$(now)
kill -TERM "$SAVER_PID"
wait_exit 3
gone=$(elapsed "$sent" "$(now)")
check "SIGTERM during the transfers ends the saver within a second ($gone s)" within "$gone" 1
check "with status 0" test "$EXIT_CODE" = 0

# The server answers in the reverse of the list's order; the articles show
# soon after the slowest answer.
feed_list 2.4 2.1 1.8 1.5 1.2 0.9 0.6 0.3
: > requests.log
start_saver -window
shown=""
for _ in $(seq 60); do
  if [ "$(brightness "$(shot first-article)" 1024x768+0+0)" -gt 30 ]; then shown=$(now); break; fi
  sleep 0.1
done
last=$(awk '{ print $1 }' requests.log | sort -n | tail -1)
check "the first source shows after the slowest feed answered" test -n "$shown"
late=$(elapsed "$last" "${shown:-0}")
check "no later than 1.5 s after it ($late s)" within "$late" 1.5
cp "$WORK/first-article.png" "$ARTEFACTS/rss-after-loading.png" 2>/dev/null
hold Escape; wait_exit 5

# A second process within 900 seconds: no request, and the articles at once.
: > requests.log
start_saver -window
check "a second start shows the articles" eventually 10 bash -c \
  "test \"\$(convert \"\$(xwd -silent -root | convert xwd:- '$WORK/second.png'; echo '$WORK/second.png')\" -colorspace Gray -format '%[fx:int(255*mean)]' info:)\" -gt 30"
check "without asking the server" test ! -s requests.log
hold Escape; wait_exit 5
"$TARVO" --check-feeds > checked.txt
check "--check-feeds says the copies are saved ones" grep -q "^feed Feed 1 <.*>: OK, 3 items (saved copy of [0-9-]* [0-9:]*), first:" checked.txt

# Entries older than 900 seconds are asked for again, conditionally; a 304 keeps them.
age_cache() { sed -i -E '1,8s/^fetched ([0-9]+)$/echo "fetched $((\1 - 1000))"/e' "$HOME"/.cache/tarvo/documents/*; }
age_cache
: > requests.log
"$TARVO" --check-feeds > checked.txt
check "an aged entry is revalidated with a conditional request" test "$(grep -c ' 304 conditional' requests.log)" -eq 8
check "and the feeds still load" grep -q "^feed Feed 8 <.*>: OK, 3 items, first:" checked.txt

# Without the network: the saved copies stand in, and the check says why.
kill $web; wait $web 2>/dev/null
age_cache
"$TARVO" --check-feeds > checked.txt; code=$?
check "--check-feeds without the network still loads from the saved copies" test $code -eq 0
check "and says so, with the reason" grep -q "^feed Feed 3 <.*>: OK, 3 items (saved copy of .*, network: connection refused), first:" checked.txt
start_saver -window
check "the saver shows the saved articles without the network" eventually 10 bash -c \
  "test \"\$(convert \"\$(xwd -silent -root | convert xwd:- '$WORK/offline.png'; echo '$WORK/offline.png')\" -colorspace Gray -format '%[fx:int(255*mean)]' info:)\" -gt 30"
hold Escape; wait_exit 5

# A cache folder that cannot be made: everything works without it.
python3 "$SERVER" "$port" "$WORK/www" "$WORK/requests.log" &
web=$!
for _ in $(seq 50); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done
echo "a file, not a folder" > "$WORK/no-cache"
XDG_CACHE_HOME="$WORK/no-cache" "$TARVO" --check-feeds > checked.txt; code=$?
check "with an unusable cache folder --check-feeds still loads" test $code -eq 0
check "from the network" grep -q "^feed Feed 1 <.*>: OK, 3 items, first:" checked.txt
kill $web

finish
