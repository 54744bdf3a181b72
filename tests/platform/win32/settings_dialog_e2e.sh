#!/usr/bin/env bash
# The settings dialog of Tarvo.scr under Wine, on the X server its Wine desktop uses, worked
# with the keyboard and the mouse's messages by dialog_driver. /c, /c:HWND, an
# empty command line and an unknown switch show it with the remembered
# values; OK stores what changed, Cancel, Escape and the close button store
# nothing; "Open the feed list file" writes the example and opens it in the
# editor; a dead owner handle still gives the dialog; at 144 DPI it grows
# with the font. Then a user's way through it: a feed and a folder added,
# one moved up, both lists checked against a loopback server and a dead
# address, OK; the feed list holds exactly the lines expected, the registry
# the values chosen, and the saver shows the new feed's article. Bad input:
# a read-only feed list, a photo section in the middle, a file of 4 MiB with
# a name that is not UTF-8, one of 17 MiB, a folder gone before OK, two dialogs at once, a
# feed that never answers. Leaves pictures of the
# three pages, windows-settings-{general,feeds,photos}.png, among the
# artefacts, and the check's figures with eight slow feeds in
# settings-check-figures.txt.
#   settings_dialog_e2e.sh path/to/Tarvo.scr path/to/dialog_driver.exe artefact-dir
SCR="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
DRIVER="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
FIXTURES="$(cd "$(dirname "$0")/../../fixtures" && pwd)"
# The end-to-end scripts' own Wine server and its desktop's display, when the
# suite gives them (scripts/test-windows).
WINEPREFIX="${TARVO_E2E_WINEPREFIX:-${WINEPREFIX:-}}"
[ -n "${TARVO_WINE_DISPLAY:-}" ] && export DISPLAY="$TARVO_WINE_DISPLAY"
: "${WINEPREFIX:?the Windows tests run in a Wine prefix of their own (scripts/test-windows)}"
export WINEPREFIX WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
# Labels such as "Add…" pass through Wine's command line as UTF-8.
export LC_ALL=C.UTF-8
# lib.sh runs "$TARVO": here the saver under Wine.
runner=$(mktemp)
printf '#!/bin/sh\nexec wine "%s" "$@"\n' "$SCR" > "$runner"
chmod +x "$runner"
source "$(dirname "$0")/../../e2e/lib.sh" "$runner" "${3:-$PWD/e2e-artefacts}"
start_x
# Wine's server outlives each program: the next start is quicker.
wineserver -p 60 >/dev/null 2>&1 || true
# With no window manager in the X server, Wine draws the dialog's frame and
# caption itself (title, icon, close button) when told the program's windows
# are not decorated by one. For Tarvo.scr only, and only for this run.
app_key='HKCU\Software\Wine\AppDefaults\Tarvo.scr'
wine reg add "$app_key\X11 Driver" /v Decorated /d N /f >/dev/null 2>&1
# The caption's close box is a Marlett glyph; this Wine does not load its own
# copy of the face, so the prefix lends it one for the run.
marlett="$WINEPREFIX/drive_c/windows/Fonts/marlett.ttf"
lent_marlett=""
if [ ! -e "$marlett" ] && [ -f /usr/share/wine/fonts/marlett.ttf ]; then
  cp /usr/share/wine/fonts/marlett.ttf "$marlett" && lent_marlett=1
fi
appdata="$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')"
list=$(winepath -u "$appdata\\Tarvo\\tarvo_feeds.txt" 2>/dev/null)
restore() {
  wine reg delete "$app_key" /f >/dev/null 2>&1
  wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
  [ -n "$lent_marlett" ] && rm -f "$marlett"
  [ -n "$list" ] && chmod u+w "$list" 2>/dev/null && rm -f "$list"
  rm -f "$runner"
  cleanup
}
trap restore EXIT

SHEET=("#32770" "Tarvo Settings")
# drive COMMAND [ARGS...]: dialog_driver on the settings dialog; its answer without Windows' line ends.
drive() { timeout 60 wine "$DRIVER" "$1" "${SHEET[@]}" "${@:2}" 2>>"$WORK/driver.err" | tr -d '\r'; }
# on TITLE COMMAND [ARGS...]: the same on another dialog of the program (a message box is "Tarvo").
on() { timeout 60 wine "$DRIVER" "$2" "#32770" "$1" "${@:3}" 2>>"$WORK/driver.err" | tr -d '\r'; }
in_registry() {  # in_registry NAME: the stored value, as reg prints it (0x1), or nothing
  wine reg query 'HKCU\Software\pelk\tarvo' /v "$1" 2>/dev/null | tr -d '\r' | awk -v n="$1" '$1 == n { print $3 }'
}
mode_in_registry() { in_registry GLLayer_curModeType; }
no_key() { ! wine reg query 'HKCU\Software\pelk\tarvo' >/dev/null 2>&1; }
# open_settings ARGS...: Tarvo.scr in the background until its dialog is up; RECT is where (WxH+X+Y).
open_settings() {
  [ -n "$SAVER_PID" ] && kill -9 "$SAVER_PID" 2>/dev/null
  wine "$SCR" "$@" >"$WORK/saver.out" 2>"$WORK/saver.err" &
  SAVER_PID=$!
  RECT=$(drive wait)
}
checked_is() { test "$(drive checked)" = "$1"; }
focus_is() { test "$(drive focus)" = "$1"; }
middle() { awk -F'[x+]' '{ printf "%d %d\n", $3 + $1 / 2, $4 + $2 / 2 }' <<<"$1"; }  # of WxH+X+Y
near_middle() {  # near_middle RECT X Y: its middle within 4 pixels of X,Y
  local x y
  read -r x y <<<"$(middle "$1")"
  test $(( (x - $2) * (x - $2) + (y - $3) * (y - $3) )) -le 16
}
# picture NAME: the dialog as it is now, with the pointer off it, among the artefacts.
picture() {
  xdotool mousemove 0 0; pause 0.3
  import -window root -crop "$(drive wait)" +repage "$ARTEFACTS/$1" 2>/dev/null
}
# add_feed NAME ADDRESS: Add… on the Feeds page, the two fields filled, OK.
add_feed() {
  drive click "&Add…"
  on Feed set "&Name:" "$1" && on Feed set "&Address:" "$2" && on Feed click OK && on Feed gone
}
rows_are() {  # rows_are ROW...: the shown list's rows, their first two columns, are these
  test "$(drive rows | awk -F' [|] ' '{ print $1 " | " $2 }')" = "$(printf '%s\n' "$@")"
}
row_says() {  # row_says N PATTERN: the Check column of row N (from 0) matches PATTERN
  drive rows | awk -F' [|] ' -v n="$1" 'NR == n + 1 { print $3 }' | grep -Eq "$2"
}
message_says() { on Tarvo texts | grep -q "$1"; }
no_message() { test "$(on Tarvo count)" = 0; }
crlf() { printf '%s\r\n' "$@"; }

wine reg delete 'HKCU\Software\pelk\tarvo' /f >/dev/null 2>&1
rm -f "$list"

# Nothing stored yet: the clock mode, focused, in a dialog of no owner.
open_settings /c
check "/c shows the settings dialog" test -n "$RECT"
check "with nothing stored, Clock is chosen" checked_is "&Clock"
check "and has the focus" focus_is "&Clock"
check "the text size is 100 %" test "$(drive value "Text &size:")" = 100
check "no owner was named: it has none" test "$(drive owner)" = 0
check "centred on the 1024x768 screen ($RECT)" near_middle "$RECT" 512 384
picture windows-settings-general.png
# The first key after the picture: should the dialog not have had the focus
# back from the X server yet (Clock still chosen a moment later), it is typed once more.
check "Down chooses the next mode" eval 'drive keys down; checked_is "&RSS feeds" ||
  { pause 0.5; checked_is "&Clock" && drive keys down; checked_is "&RSS feeds"; }'
check "Tab goes on to the text size" eval 'drive keys tab; focus_is 100'
check "Shift+Tab goes back through the modes and the tabs to Cancel" eval 'drive keys shift+tab shift+tab shift+tab; focus_is Cancel'
check "Tab to the tabs and Right shows the Feeds page" eval 'drive keys tab right; drive texts | grep -qx "&Feeds:"'
drive keys escape
wait_exit 10
check "Escape ends it with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
check "and stores nothing: not even the registry key is made" no_key
check "nor a feed list" test ! -e "$list"

# The access key, then Enter for OK.
open_settings /c
check "Alt+P chooses Photos" eval 'drive keys alt+p; checked_is "&Photos"'
check "Alt+D ticks the digit rings" eval 'drive keys alt+d; test "$(drive value "&Digit rings around the clock")" = 1'
drive keys enter
wait_exit 10
check "Enter is OK: it ends with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
check "Photos is stored (2)" test "$(mode_in_registry)" = 0x2
check "and the rings (1)" test "$(in_registry NULL_Mode_drawbg)" = 0x1
check "but nothing that did not change: no text size" test -z "$(in_registry GLLayer_curFontScale)"
check "nor a feed list" test ! -e "$list"

# Several monitors: on this one-monitor screen the choice alone, no monitor's list.
open_settings /c
check "every monitor shows the same, when nothing is stored" \
  test "$(drive value "Several &monitors:")" = "Every monitor shows the same"
check "one monitor: no list for a monitor" eval '! drive texts | grep -q "^Monitor "'
check "Alt+M and Down choose each monitor its own" \
  eval 'drive keys alt+m down; test "$(drive value "Several &monitors:")" = "Each monitor shows its own"'
drive keys enter
wait_exit 10
check "OK ends it with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
check "each its own is stored (1)" test "$(in_registry GLLayer_monitorShows)" = 0x1
check "and no monitor's mode" test -z "$(in_registry GLLayer_monitorMode1)$(in_registry GLLayer_monitorMode2)"

# Windows runs a saver with no switch, or one it does not know, to configure it.
open_settings
check "an empty command line shows the dialog with the stored mode" checked_is "&Photos"
check "and the stored rings" test "$(drive value "&Digit rings around the clock")" = 1
drive click "&RSS feeds"
check "a click on RSS feeds chooses it" eventually 5 checked_is "&RSS feeds"
drive click "Restore d&efaults"
check "Restore defaults shows Clock again" eventually 5 checked_is "&Clock"
check "and no rings" test "$(drive value "&Digit rings around the clock")" = 0
check "and every monitor the same" test "$(drive value "Several &monitors:")" = "Every monitor shows the same"
drive click Cancel
wait_exit 10
check "Cancel ends it with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
check "and stores nothing: still Photos" test "$(mode_in_registry)" = 0x2
check "and the rings" test "$(in_registry NULL_Mode_drawbg)" = 0x1
check "and each monitor its own" test "$(in_registry GLLayer_monitorShows)" = 0x1

open_settings /x
check "an unknown switch shows the dialog too" checked_is "&Photos"
drive click "&Clock"
drive close
wait_exit 10
check "the close button ends it with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
check "and stores nothing: still Photos" test "$(mode_in_registry)" = 0x2

# A handle that is no window: the dialog all the same, owned by nothing. The
# Feeds page's button writes the example feed list into the user's
# application data and hands it to the editor (Notepad), and the dialog stays.
# Windows always has an editor for .txt files; a fresh Wine prefix may lack the association.
wine reg add 'HKCR\.txt' /ve /d txtfile /f >/dev/null 2>&1
open_settings /c:12345
check "/c:12345 (no such window) still shows the dialog" test -n "$RECT"
check "owned by nothing" test "$(drive owner)" = 0
drive page Feeds
drive click "Open the feed &list file"
check "Open the feed list file writes the example to $appdata\\Tarvo" eventually 10 grep -q "^\[RSS:feeds\]" "$list"
notepad=$(timeout 60 wine "$DRIVER" wait Notepad "*" 2>/dev/null | tr -d '\r' | tail -n1)
check "and opens it in Notepad ($notepad)" grep -q "tarvo_feeds" <<<"$notepad"
check "the dialog stays open" eval 'test -n "$(drive wait)"'
timeout 60 wine "$DRIVER" close Notepad "*" >/dev/null 2>&1
drive page General
drive click "&RSS feeds"
drive click OK
wait_exit 10
check "OK ends it with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
check "and RSS feeds is stored (1)" test "$(mode_in_registry)" = 0x1
rm -f "$list"

# /c:HWND of a live window: modal to it, over its middle.
timeout 120 wine "$DRIVER" window "Tarvo test owner" >"$WORK/owner.out" 2>/dev/null &
owner_job=$!
eventually 20 grep -q '^[0-9]' "$WORK/owner.out"
owner=$(tr -d '\r' <"$WORK/owner.out" | head -n1)
owner_window=(TarvoTestOwner "Tarvo test owner")
owner_rect=$(timeout 60 wine "$DRIVER" wait "${owner_window[@]}" 2>/dev/null | tr -d '\r')
owner_enabled() { timeout 60 wine "$DRIVER" enabled "${owner_window[@]}" 2>/dev/null | tr -d '\r'; }
open_settings "/c:$owner"
check "/c:$owner shows the dialog owned by that window" test "$(drive owner)" = "$owner"
check "which takes no input while the dialog is up" test "$(owner_enabled)" = 0
read -r ox oy <<<"$(middle "$owner_rect")"
check "centred on its owner ($RECT over $owner_rect)" near_middle "$RECT" "$ox" "$oy"
check "the remembered mode is shown" checked_is "&RSS feeds"
drive keys escape
wait_exit 10
check "Escape ends it with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
check "the owner takes input again" test "$(owner_enabled)" = 1
check "still RSS feeds (1)" test "$(mode_in_registry)" = 0x1
timeout 60 wine "$DRIVER" close "${owner_window[@]}" >/dev/null 2>&1
kill "$owner_job" 2>/dev/null

# At 144 DPI (150 %) the font is half as large again, and the dialog with it.
width() { cut -dx -f1 <<<"$1"; }
normal_width=$(width "$RECT")
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
open_settings /c
check "at 144 DPI it is at least 1.3 times as wide ($(width "$RECT") against $normal_width)" \
  test "$(( $(width "${RECT:-0x0}") * 10 ))" -ge "$(( normal_width * 13 ))"
drive keys escape
wait_exit 10
check "Escape ends it with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1

# A loopback server: an RSS feed, the photo feed of the tag "sky" and its
# pictures, and ?delay= for a slow answer. Nothing listens on $dead.
port=$(( 20000 + RANDOM % 20000 ))
dead=$(( port + 1 ))
mkdir -p www/services/feeds
cp "$FIXTURES/feeds/news.xml" www/news.xml
cp "$FIXTURES/pictures/photo_1024x768.jpg" www/one.jpg
cp "$FIXTURES/pictures/photo_240x180.jpg" www/two.jpg
sed "s|PICTURE_BASE|http://127.0.0.1:$port|g" "$FIXTURES/feeds/photos_two.xml" > www/services/feeds/photos_public.gne
python3 "$E2E_DIR/feed_server.py" "$port" www "$WORK/server.log" &
for _ in $(seq 50); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done
export TARVO_PHOTO_FEED_HOST="http://127.0.0.1:$port"
pictures="$WORK/My Pictures"
mkdir -p "$pictures"
cp "$FIXTURES/pictures/photo_240x180.jpg" "$pictures/beach.jpg"
pictures_win=$(winepath -w "$pictures" 2>/dev/null | tr -d '\r')

# The way through: the mode, the size, the rings and a colour on General; a
# feed and a dead one added on Feeds, the new one moved up, all checked; a
# folder added on Photos and checked; OK.
wine reg delete 'HKCU\Software\pelk\tarvo' /f >/dev/null 2>&1
mkdir -p "$(dirname "$list")"
crlf "// The feeds of this computer" "[RSS:feeds]" "Old news;http://127.0.0.1:$port/old.xml" \
  "[FLICKR_RSS:populartags]" "sky" > "$list"
open_settings /c
drive click "&RSS feeds"
drive set "Text &size:" 150
drive click "&Digit rings around the clock"
first_colour=$(drive value "RSS &background:")
drive keys alt+b down
check "Alt+B and Down choose the next RSS background ($(drive value "RSS &background:"))" \
  test "$(drive value "RSS &background:")" != "$first_colour"
drive page Feeds
check "the Feeds page lists the feed of the file" rows_are "Old news | http://127.0.0.1:$port/old.xml"
drive click "&Add…"
on Feed set "&Name:" "Tarvo test news"
on Feed set "&Address:" "ftp://127.0.0.1/news.xml"
on Feed click OK
check "an ftp:// address is refused in place, with a message" eventually 5 eval 'on Feed texts | grep -q "http"'
check "and the feed dialog stays" test "$(on Feed count)" = 1
on Feed set "&Address:" "http://127.0.0.1:$port/news.xml"
on Feed click OK
on Feed gone
add_feed "Dead" "http://127.0.0.1:$dead/none.xml"
check "Add puts the two feeds at the end" rows_are "Old news | http://127.0.0.1:$port/old.xml" \
  "Tarvo test news | http://127.0.0.1:$port/news.xml" "Dead | http://127.0.0.1:$dead/none.xml"
drive select 1
drive click "Move &up"
check "Move up puts the new feed first" eventually 5 rows_are "Tarvo test news | http://127.0.0.1:$port/news.xml" \
  "Old news | http://127.0.0.1:$port/old.xml" "Dead | http://127.0.0.1:$dead/none.xml"
drive click "&Check"
check "Check: the loopback feed's row says OK" eventually 20 row_says 0 "^OK"
check "the missing feed's row says failed" eventually 20 row_says 1 "^failed"
check "the dead address's row says failed" eventually 20 row_says 2 "^failed"
drive rows | sed 's/^/  row: /'
picture windows-settings-feeds.png
drive page Photos
drive click "Add &folder…"
on "Add a folder of pictures" pick "$pictures_win"
check "Add folder… adds the folder picked, after the tag" eventually 5 rows_are "sky | Tag" "$pictures_win | Folder"
drive click "&Check"
check "Check: the tag's row says OK" eventually 20 row_says 0 "^OK"
check "the folder's row says OK" eventually 20 row_says 1 "^OK"
drive rows | sed 's/^/  row: /'
picture windows-settings-photos.png
drive click OK
wait_exit 10
check "OK ends it with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
crlf "// The feeds of this computer" "[RSS:feeds]" "Tarvo test news;http://127.0.0.1:$port/news.xml" \
  "Old news;http://127.0.0.1:$port/old.xml" "Dead;http://127.0.0.1:$dead/none.xml" "[FLICKR_RSS:populartags]" \
  "sky" "$pictures_win" > expected_feeds.txt
check "the feed list holds exactly the lines expected" cmp "$list" expected_feeds.txt
cmp -s "$list" expected_feeds.txt || diff "$list" expected_feeds.txt | sed 's/^/  /'
check "the registry the mode chosen (1)" test "$(mode_in_registry)" = 0x1
check "the text size (150)" test "$(in_registry GLLayer_curFontScale)" = 0x96
check "the rings (1)" test "$(in_registry NULL_Mode_drawbg)" = 0x1
check "the RSS background (1)" test "$(in_registry RSS_Mode_rgbidx)" = 0x1
check "and nothing that was not changed" test -z "$(in_registry RSS_Mode_drawbg)$(in_registry FLICKR_Mode_rgbidx)$(in_registry GLLayer_batteryFullRate)"

# Cancel after changes on every page: the file and the registry as they were.
cp "$list" feeds_before.txt
wine reg export 'HKCU\Software\pelk\tarvo' registry_before.reg >/dev/null 2>&1
open_settings /c
drive click "&Photos"
drive set "Text &size:" 80
drive page Feeds
add_feed "Not kept" "http://127.0.0.1:$port/news.xml"
drive select 0
drive click "&Remove"
drive select 0
drive click "&Edit…"
check "Edit… shows the feed's name" eventually 5 eval 'test "$(on Feed value "&Name:")" = "Old news"'
on Feed set "&Name:" "Renamed news"
on Feed click OK
on Feed gone
check "and OK renames it" eventually 5 eval 'drive rows | grep -q "^Renamed news | http://127.0.0.1:$port/old.xml"'
drive page Photos
drive select 0
drive click "&Remove"
drive click "Add feed or &tag…"
on "Picture feed or tag" set "&Feed or tag:" "clouds;rain"
on "Picture feed or tag" click OK
check "a tag with ; is refused in place" eventually 5 eval 'on "Picture feed or tag" texts | grep -q ";"'
on "Picture feed or tag" set "&Feed or tag:" "clouds"
on "Picture feed or tag" click OK
on "Picture feed or tag" gone
check "the changes are in the dialog" eventually 5 rows_are "$pictures_win | Folder" "clouds | Tag"
drive click Cancel
wait_exit 10
check "Cancel ends it with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
check "the feed list is as it was" cmp "$list" feeds_before.txt
wine reg export 'HKCU\Software\pelk\tarvo' registry_after.reg >/dev/null 2>&1
check "and the registry" cmp registry_before.reg registry_after.reg

# The saver started afresh reads them: the RSS mode, the new feed's article
# (the only feed of the list that answers).
start_saver /s
article_drawn() {
  local file middle corner
  file=$(shot article)
  middle=$(convert "$file" -crop 600x300+212+300 -colorspace Gray -format "%[fx:int(255*maxima)]" info:)
  corner=$(convert "$file" -crop 100x100+0+0 -colorspace Gray -format "%[fx:int(255*maxima)]" info:)
  test "$middle" -gt $((corner + 60))
}
check "/s draws an article: the new feed's, the one feed of the list that answers" eventually 20 article_drawn
cp "$WORK/article.png" "$ARTEFACTS/windows-settings-saver-after.png" 2>/dev/null
xdotool key Escape
wait_exit 10
check "Escape ends it with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0

# A read-only feed list: OK says so, keeps every change in the dialog, writes nothing.
chmod a-w "$list"
cp "$list" feeds_before.txt
open_settings /c
drive page Feeds
add_feed "Extra" "http://127.0.0.1:$port/news.xml"
drive click OK
check "OK on a read-only feed list says so" eventually 10 message_says "tarvo_feeds.txt"
on Tarvo texts | sed 's/^/  message: /'
on Tarvo click OK
on Tarvo gone
check "the dialog stays, with the feed added" eval 'drive rows | grep -q "^Extra |"'
drive click Cancel
wait_exit 10
check "the file is as it was" cmp "$list" feeds_before.txt
chmod u+w "$list"

# A photo section before the RSS section: the dialog says on opening that
# saving a change moves it to the end, and says it once; OK does.
crlf "[FLICKR_RSS:populartags]" "sky" "[RSS:feeds]" "Old news;http://127.0.0.1:$port/old.xml" > "$list"
open_settings /c
check "on opening, the dialog says saving moves the photo section" eventually 10 message_says "end of the file"
on Tarvo click OK
on Tarvo gone
drive page Feeds
add_feed "Moved" "http://127.0.0.1:$port/news.xml"
add_feed "Moved again" "http://127.0.0.1:$port/news.xml"
pause 1
check "and says nothing more at the changes" no_message
drive click OK
wait_exit 10
check "OK ends it with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
check "the photo section is now last" test "$(tail -n 2 "$list" | tr -d '\r')" = "$(printf '[FLICKR_RSS:populartags]\nsky')"
check "after the feeds" grep -q "^Moved again;" "$list"

# A feed list of 4 MiB (a feed whose name is not UTF-8, then comments): the
# dialog lists it, says how it reads the foreign bytes, and OK keeps every
# byte it did not change.
{
  crlf "[RSS:feeds]"
  printf 'Caf\xe9 news;http://127.0.0.1:%s/old.xml\r\n' "$port"
  { head -c 4194304 /dev/zero | tr '\0' x | fold -w 120; echo; } | sed 's|^|// |; s|$|\r|'
} > "$list"
cp "$list" feeds_before.txt
open_settings /c
check "a name that is not UTF-8: the dialog says how it reads it" eventually 10 message_says "Windows-1252"
on Tarvo click OK
on Tarvo gone
drive page Feeds
check "the feed of a 4 MiB list is listed, its name read as Windows-1252" \
  rows_are "Café news | http://127.0.0.1:$port/old.xml"
add_feed "Added" "http://127.0.0.1:$port/news.xml"
drive click OK
wait_exit 10
check "OK ends it with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
check "the new feed is written" grep -aq "^Added;http://127.0.0.1:$port/news.xml" "$list"
check "and every other byte is as it was" cmp <(grep -av "^Added;" "$list") feeds_before.txt

# One too large to edit (over 16 MiB): said on opening; the list pages
# change nothing; OK still stores the values and leaves the file alone.
head -c $(( 17 << 20 )) /dev/zero | tr '\0' '/' > "$list"
cp "$list" feeds_before.txt
open_settings /c
check "a feed list of 17 MiB: the dialog says it cannot edit it" eventually 10 message_says "MiB"
on Tarvo click OK
on Tarvo gone
drive page Feeds
check "the Feeds page says so too" eval 'drive texts | grep -q "MiB"'
drive click "&Add…"
pause 1
check "and Add does nothing" test "$(on Feed count)" = 0
drive page General
drive click "&Clock"
drive click OK
wait_exit 10
check "OK ends it with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
check "the mode is stored (0)" test "$(mode_in_registry)" = 0x0
check "and the file is as it was" cmp "$list" feeds_before.txt

# A folder picked and deleted before OK: OK asks; No goes back with every change, Yes saves.
crlf "[RSS:feeds]" "Old news;http://127.0.0.1:$port/old.xml" > "$list"
mkdir -p "$WORK/Gone soon"
gone_win=$(winepath -w "$WORK/Gone soon" 2>/dev/null | tr -d '\r')
open_settings /c
drive page Photos
drive click "Add &folder…"
on "Add a folder of pictures" pick "$gone_win"
check "the folder is added" eventually 5 eval 'drive rows | grep -q "Gone soon"'
rmdir "$WORK/Gone soon"
drive click OK
check "OK says the folder is not there any more" eventually 10 message_says "Gone soon"
on Tarvo click "&No"
on Tarvo gone
check "No goes back to the dialog, the folder still listed" eval 'drive rows | grep -q "Gone soon"'
drive click OK
eventually 10 message_says "Gone soon"
on Tarvo click "&Yes"
wait_exit 10
check "Yes saves: it ends with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
check "with the folder in the file" grep -qF "$gone_win" "$list"

# Two dialogs at once: the second one's OK writes; the first one's OK then
# finds the file changed, says so, and reads it again on Yes, rather than
# dropping what the second wrote.
crlf "[RSS:feeds]" "Old news;http://127.0.0.1:$port/old.xml" > "$list"
open_settings /c
first_pid=$SAVER_PID
drive page Feeds
add_feed "From the first" "http://127.0.0.1:$port/news.xml"
wine "$SCR" /c >"$WORK/second.out" 2>&1 &
second_pid=$!
check "a second dialog opens beside the first" eventually 20 eval 'test "$(drive count)" = 2'
pause 1
drive page Feeds
add_feed "From the second" "http://127.0.0.1:$port/news.xml"
drive click OK
for _ in $(seq 100); do kill -0 "$second_pid" 2>/dev/null || break; sleep 0.1; done
check "the second one's OK writes its feed" grep -q "^From the second;" "$list"
drive click OK
check "the first one's OK says the file was changed" eventually 10 message_says "changed"
on Tarvo texts | sed 's/^/  message: /'
on Tarvo click "&Yes"
on Tarvo gone
check "Yes reads it again: the second one's feed is listed" eventually 5 eval 'drive rows | grep -q "^From the second |"'
add_feed "From the first" "http://127.0.0.1:$port/news.xml"
drive click OK
wait_exit 10
check "OK then writes: it ends with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
check "and the file has both feeds" eval 'grep -q "^From the second;" "$list" && grep -q "^From the first;" "$list"'

# A feed that never answers: its row waits while the others answer, and says
# so at the fetch's time limit (made 4 s here); closing the dialog does not wait for it.
crlf "[RSS:feeds]" "Slow;http://127.0.0.1:$port/news.xml?delay=120" "Quick;http://127.0.0.1:$port/news.xml" > "$list"
export TARVO_FEED_TIMEOUT_MS=4000
open_settings /c
unset TARVO_FEED_TIMEOUT_MS
drive page Feeds
drive click "&Check"
check "the quick feed answers" eventually 20 row_says 1 "^OK"
check "while the hanging one is still being checked" row_says 0 "…"
check "the hanging feed's row says it failed at the time limit" eventually 15 row_says 0 "^failed"
drive rows | sed 's/^/  row: /'
drive close
wait_exit 10
# With the fetch's own limit of 30 s, closing during the check.
open_settings /c
drive page Feeds
drive click "&Check"
check "checked again, it hangs" eventually 10 row_says 1 "^OK"
check "the slow row still waiting" row_says 0 "…"
drive close
closed=$(date +%s%N)
wait_exit 40
closing_ms=$(( ($(date +%s%N) - closed) / 1000000 ))
check "the close button ends it with 0 ($EXIT_CODE) in $closing_ms ms, not at the fetch's limit of 30 s" \
  test "$EXIT_CODE" = 0 -a "$closing_ms" -lt 10000

# The check's figures (reported, not judged here): eight feeds of 300 ms on
# eight loopback addresses, how soon the first row answers, and the longest
# the dialog's messages waited meanwhile.
servers=()
lines=()
slow_port=$(( port + 2 ))
for n in 1 2 3 4 5 6 7 8; do
  python3 "$E2E_DIR/feed_server.py" "$slow_port" www "$WORK/slow.log" "127.0.0.$n" &
  servers+=($!)
  lines+=("Slow $n;http://127.0.0.$n:$slow_port/news.xml?delay=0.3")
done
for n in 1 2 3 4 5 6 7 8; do
  for _ in $(seq 50); do (exec 3<>"/dev/tcp/127.0.0.$n/$slow_port") 2>/dev/null && break; sleep 0.1; done
done
crlf "[RSS:feeds]" "${lines[@]}" > "$list"
rm -f "$WORK/stall.log"
export TARVO_DIALOG_STALL_LOG="$WORK/stall.log"
open_settings /c
unset TARVO_DIALOG_STALL_LOG
drive page Feeds
drive click "&Check"
check "eight slow feeds on eight addresses all answer" eventually 20 test -s "$WORK/stall.log"
check "every row says OK" eval 'test "$(drive rows | grep -c " | OK")" = 8'
drive click Cancel
wait_exit 10
kill "${servers[@]}" 2>/dev/null
cp "$WORK/stall.log" "$ARTEFACTS/settings-check-figures.txt" 2>/dev/null
sed 's/^/  figures: /' "$WORK/stall.log" 2>/dev/null

finish
