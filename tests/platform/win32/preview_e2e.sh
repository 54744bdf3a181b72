#!/usr/bin/env bash
# The live preview under Wine: a 152x112 window standing in for the Screen
# Saver Settings dialog's little screen runs Tarvo.scr /p with its handle; the
# saver draws, moving, inside that window and nothing outside it, writes no
# setting, and ends within a second of the window going away.
#   preview_e2e.sh path/to/Tarvo.scr path/to/preview_host.exe artefact-dir
SCR="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
HOST="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
# The end-to-end scripts' own Wine server and its desktop's display, when the
# suite gives them (scripts/test-windows).
WINEPREFIX="${TARVO_E2E_WINEPREFIX:-${WINEPREFIX:-}}"
[ -n "${TARVO_WINE_DISPLAY:-}" ] && export DISPLAY="$TARVO_WINE_DISPLAY"
: "${WINEPREFIX:?the Windows tests run in a Wine prefix of their own (scripts/test-windows)}"
export WINEPREFIX WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
source "$(dirname "$0")/../../e2e/lib.sh" "$SCR" "${3:-$PWD/e2e-artefacts}"
start_x
wineserver -p 60 >/dev/null 2>&1 || true
xsetroot -solid "#204080"
registry() { wine reg query 'HKCU\Software\pelk\tarvo' 2>/dev/null | tr -d '\r' | grep REG_ | sort; }
registry > registry-before.txt

wine "$HOST" "$(winepath -w "$SCR")" 15 > host.txt 2>&1 &
host=$!
eventually 20 grep -qs "^window" host.txt
inside_moves() {
  first=$(shot preview-a); pause 1; second=$(shot preview-b)
  convert "$first" -crop 152x112+100+100 +repage "$WORK/in-a.png"
  convert "$second" -crop 152x112+100+100 +repage "$WORK/in-b.png"
  # Not the host's white, not black, and not the same twice.
  [ "$(convert "$WORK/in-b.png" -colorspace Gray -format "%[fx:int(255*mean)]" info:)" -lt 200 ] &&
    [ "$(convert "$WORK/in-b.png" -colorspace Gray -format "%[fx:int(255*mean)]" info:)" -gt 20 ] &&
    [ "$(compare -metric AE "$WORK/in-a.png" "$WORK/in-b.png" null: 2>&1)" -gt 20 ]
}
check "the saver draws, moving, inside the 152x112 window" eventually 10 inside_moves
cp "$second" "$ARTEFACTS/windows-preview.png"
outside_untouched() {
  for at in "99 150" "252 150" "170 99" "170 212" "20 20" "1000 700"; do
    near "$(pixel "$second" ${at% *} ${at#* })" "32,64,128" 3 || return 1
  done
}
check "and nothing outside it" outside_untouched
wait "$host"; code=$?
sed 's/^/  host: /' host.txt
check "the window gone, the preview ends within a second with 0 ($code)" test "$code" = 0
registry > registry-after.txt
check "and it wrote no setting" diff -u registry-before.txt registry-after.txt

# A handle that dies before the saver has drawn: a defined end, not a hang.
wine "$HOST" "$(winepath -w "$SCR")" 0 > host-quick.txt 2>&1; code=$?
sed 's/^/  host: /' host-quick.txt
# The host may destroy its window before the saver has made its own in it:
# then the handle is no window any more, and the saver ends at once with 2,
# as for any handle that is no window.
quick_end() {
  [ "$code" = 0 ] && return 0
  grep -q "cannot create the window" host-quick.txt &&
    awk '/^ended after/ { ms = $3; exit_code = $6 } END { exit !(ms + 0 <= 1000 && exit_code + 0 == 2) }' host-quick.txt
}
check "a window gone at once ends the preview within a second ($code)" quick_end
finish
