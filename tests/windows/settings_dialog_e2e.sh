#!/usr/bin/env bash
# The settings dialog of Tarvo.scr under Wine, on the X server its Wine desktop uses, worked
# with the keyboard and the mouse's messages by dialog_driver: /c, /c:HWND, an
# empty command line and an unknown switch show it with the remembered mode;
# OK stores the chosen mode in the registry, Cancel, Escape and the close
# button store nothing; "Edit feed list…" writes the example feed list and
# opens it in the editor; a dead owner handle still gives the dialog; at 144
# DPI it grows with the font. Leaves a picture of the dialog,
# windows-settings.png, among the artefacts.
#   settings_dialog_e2e.sh path/to/Tarvo.scr path/to/dialog_driver.exe artefact-dir
SCR="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
DRIVER="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
# The end-to-end scripts' own Wine server and its desktop's display, when the
# suite gives them (scripts/test-windows).
WINEPREFIX="${TARVO_E2E_WINEPREFIX:-${WINEPREFIX:-}}"
[ -n "${TARVO_WINE_DISPLAY:-}" ] && export DISPLAY="$TARVO_WINE_DISPLAY"
: "${WINEPREFIX:?the Windows tests run in a Wine prefix of their own (scripts/test-windows)}"
export WINEPREFIX WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
# Labels such as "Edit feed list…" pass through Wine's command line as UTF-8.
export LC_ALL=C.UTF-8
source "$(dirname "$0")/../e2e/lib.sh" "$SCR" "${3:-$PWD/e2e-artefacts}"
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
restore() {
  wine reg delete "$app_key" /f >/dev/null 2>&1
  wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
  [ -n "$lent_marlett" ] && rm -f "$marlett"
  cleanup
}
trap restore EXIT

DIALOG=("#32770" "Tarvo Settings")
# drive COMMAND [ARGS...]: dialog_driver on the settings dialog; its answer without Windows' line ends.
drive() { timeout 60 wine "$DRIVER" "$1" "${DIALOG[@]}" "${@:2}" 2>"$WORK/driver.err" | tr -d '\r'; }
mode_in_registry() {  # the stored mode, as reg prints it (0x1), or nothing
  wine reg query 'HKCU\Software\pelk\tarvo' /v GLLayer_curModeType 2>/dev/null | tr -d '\r' |
    awk '/GLLayer_curModeType/ { print $3 }'
}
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

wine reg delete 'HKCU\Software\pelk\tarvo' /f >/dev/null 2>&1

# Nothing stored yet: the clock mode, focused, in a dialog of no owner.
open_settings /c
check "/c shows the settings dialog" test -n "$RECT"
check "with nothing stored, Clock is chosen" checked_is "&Clock"
check "and has the focus" focus_is "&Clock"
check "no owner was named: it has none" test "$(drive owner)" = 0
check "centred on the 1024x768 screen ($RECT)" near_middle "$RECT" 512 384
# Its picture, with the pointer off it (a radio button under it would be lit).
xdotool mousemove 0 0; pause 0.3
import -window root -crop "$RECT" +repage "$ARTEFACTS/windows-settings.png" 2>/dev/null
# The first key after the picture: should the dialog not have had the focus
# back from the X server yet (Clock still chosen a moment later), it is typed once more.
check "Down chooses the next mode" eval 'drive keys down; checked_is "&RSS feeds" ||
  { pause 0.5; checked_is "&Clock" && drive keys down; checked_is "&RSS feeds"; }'
check "Shift+Tab goes back from the group to Cancel" eval 'drive keys shift+tab; focus_is Cancel'
drive keys escape
wait_exit 10
check "Escape ends it with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
check "and stores nothing: not even the registry key is made" no_key

# The access key, then Enter for OK.
open_settings /c
check "Alt+P chooses Photos" eval 'drive keys alt+p; checked_is "&Photos"'
drive keys enter
wait_exit 10
check "Enter is OK: it ends with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
check "and Photos is stored (2)" test "$(mode_in_registry)" = 0x2

# Windows runs a saver with no switch, or one it does not know, to configure it.
open_settings
check "an empty command line shows the dialog with the stored mode" checked_is "&Photos"
check "Tab goes to Edit feed list" eval 'drive keys tab; focus_is "&Edit feed list…"'
check "then OK" eval 'drive keys tab; focus_is OK'
check "then Cancel" eval 'drive keys tab; focus_is Cancel'
check "then back into the group, on the chosen mode" eval 'drive keys tab; focus_is "&Photos"'
drive click "&RSS feeds"
check "a click on RSS feeds chooses it" eventually 5 checked_is "&RSS feeds"
drive click Cancel
wait_exit 10
check "Cancel ends it with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
check "and stores nothing: still Photos" test "$(mode_in_registry)" = 0x2

open_settings /x
check "an unknown switch shows the dialog too" checked_is "&Photos"
drive click "&Clock"
drive close
wait_exit 10
check "the close button ends it with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
check "and stores nothing: still Photos" test "$(mode_in_registry)" = 0x2

# A handle that is no window: the dialog all the same, owned by nothing. Its
# button writes the example feed list into the user's application data and
# hands it to the editor (Notepad), and the dialog stays.
appdata_list="$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')\\Tarvo\\tarvo_feeds.txt"
unix_list=$(winepath -u "$appdata_list" 2>/dev/null)
rm -f "$unix_list"
# Windows always has an editor for .txt files; a fresh Wine prefix may lack the association.
wine reg add 'HKCR\.txt' /ve /d txtfile /f >/dev/null 2>&1
open_settings /c:12345
check "/c:12345 (no such window) still shows the dialog" test -n "$RECT"
check "owned by nothing" test "$(drive owner)" = 0
drive click "&Edit feed list…"
check "Edit feed list writes the example to $appdata_list" eventually 10 grep -q "^\[RSS:feeds\]" "$unix_list"
notepad=$(timeout 60 wine "$DRIVER" wait Notepad "*" 2>/dev/null | tr -d '\r' | tail -n1)
check "and opens it in Notepad ($notepad)" grep -q "tarvo_feeds" <<<"$notepad"
check "the dialog stays open" eval 'test -n "$(drive wait)"'
timeout 60 wine "$DRIVER" close Notepad "*" >/dev/null 2>&1
drive click "&RSS feeds"
drive click OK
wait_exit 10
check "OK ends it with 0 ($EXIT_CODE)" test "$EXIT_CODE" = 0
check "and RSS feeds is stored (1)" test "$(mode_in_registry)" = 0x1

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

finish
