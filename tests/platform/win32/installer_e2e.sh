#!/usr/bin/env bash
# The installer and the zip under Wine, as a user runs them: Tarvo.scr into the
# 64-bit system folder, the README and the uninstaller into the programs
# folder, one entry in the installed-programs list; the current screen saver
# set only when asked; a running Tarvo.scr reported, not silently kept;
# installing again replaces an older install; the uninstaller takes all of
# it away, clears the current screen saver only when it is Tarvo, and leaves
# the user's settings, feed list and cache.
#   installer_e2e.sh tarvo-setup-VERSION.exe tarvo-VERSION-windows.zip Tarvo.scr artefact-dir
INSTALLER="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
ZIP="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
SCR="$(cd "$(dirname "$3")" && pwd)/$(basename "$3")"
README="$(cd "$(dirname "$0")/../../.." && pwd)/README.md"
# The end-to-end scripts' own Wine server and its desktop's display, when the
# suite gives them (scripts/test-windows).
WINEPREFIX="${TARVO_E2E_WINEPREFIX:-${WINEPREFIX:-}}"
[ -n "${TARVO_WINE_DISPLAY:-}" ] && export DISPLAY="$TARVO_WINE_DISPLAY"
: "${WINEPREFIX:?the Windows tests run in a Wine prefix of their own (scripts/test-windows)}"
export WINEPREFIX WINEDEBUG="${WINEDEBUG:--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
INSTALLED='C:\windows\system32\Tarvo.scr'
# lib.sh runs "$TARVO": here the installed saver.
runner=$(mktemp)
printf '#!/bin/sh\nexec wine '\''%s'\'' "$@"\n' "$INSTALLED" > "$runner"
chmod +x "$runner"
source "$(dirname "$0")/../../e2e/lib.sh" "$runner" "${4:-$PWD/e2e-artefacts}"
trap 'cleanup; rm -f "$runner"' EXIT
wineserver -p 60 >/dev/null 2>&1 || true

UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvo'
DESKTOP_KEY='HKCU\Control Panel\Desktop'
unix() { winepath -u "$1" 2>/dev/null | tr -d '\r'; }
windows_path() { wine cmd /c echo "$1" 2>/dev/null | tr -d '\r'; }
system32=$(unix 'C:\windows\system32')
syswow64=$(unix 'C:\windows\syswow64')
programs=$(unix 'C:\Program Files\Tarvo')
feeds=$(unix "$(windows_path '%APPDATA%')\\Tarvo\\tarvo_feeds.txt")
cache=$(unix "$(windows_path '%LOCALAPPDATA%')\\Tarvo\\cache")

# reg_value KEY NAME [reg options]: the value's data as reg prints it, or nothing.
reg_value() {
  wine reg query "$1" /v "$2" "${@:3}" 2>/dev/null | tr -d '\r' | awk -F'    ' -v n="$2" '$2 == n { print $4 }'
}
same_text() { test "${1,,}" = "${2,,}"; }  # Windows compares paths without case
installer() { wine "$INSTALLER" "$@" >/dev/null 2>&1; }
gone() { ! test -e "$1"; }
# Uninstalls as the installed-programs list does, with its quiet command. The
# uninstaller copies itself away and ends at once; the copy removes the
# programs folder last.
uninstall() {
  local quiet exe
  quiet=$(reg_value "$UNINSTALL_KEY" QuietUninstallString)
  exe=$(sed -n 's/^"\([^"]*\)" \/S$/\1/p' <<<"$quiet")
  check "the quiet uninstall is the uninstaller with /S ($quiet)" test -n "$exe"
  wine "$exe" /S >/dev/null 2>&1
  check "the uninstaller removes the programs folder" eventually 30 gone "$programs"
}

# A prefix used before (a test run again) starts without Tarvo.
rm -rf "$system32/Tarvo.scr" "$programs"
wine reg delete "$UNINSTALL_KEY" /f >/dev/null 2>&1

# The zip: Tarvo.scr, for Explorer's right-click Install, and the licence notices.
check "the zip holds Tarvo.scr and the notices" test "$(python3 -c 'import sys, zipfile; print(*zipfile.ZipFile(sys.argv[1]).namelist())' "$ZIP")" = "Tarvo.scr THIRD-PARTY-NOTICES.txt"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$ZIP" "$WORK/zip"
check "and it is the built one" cmp -s "$WORK/zip/Tarvo.scr" "$SCR"

# A silent install leaves the user's screen saver alone.
other='C:\windows\system32\other.scr'
wine reg add "$DESKTOP_KEY" /v SCRNSAVE.EXE /d "$other" /f >/dev/null 2>&1
installer /S; code=$?
check "a silent install ends with 0 ($code)" test "$code" = 0
check "Tarvo.scr is in the 64-bit system folder" cmp -s "$system32/Tarvo.scr" "$SCR"
check "and not in the 32-bit one" gone "$syswow64/Tarvo.scr"
check "the README is in the programs folder" cmp -s "$programs/README.md" "$README"
check "beside the uninstaller" test -f "$programs/uninstall.exe"
check "the libraries' licence notices are beside it" grep -q "==== libheif ====" "$programs/THIRD-PARTY-NOTICES.txt"
check "with the LGPL's text" grep -q "GNU LESSER GENERAL PUBLIC LICENSE" "$programs/THIRD-PARTY-NOTICES.txt"
version=$(wine "$INSTALLED" --version 2>/dev/null | tr -d '\r' | awk '{ print $2 }')
wine reg query "$UNINSTALL_KEY" /reg:64 2>/dev/null | tr -d '\r' > entry.txt
entry() { awk -F'    ' -v n="$1" '$2 == n { print $4 }' entry.txt; }
check "the installed-programs list names Tarvo" test "$(entry DisplayName)" = Tarvo
check "with the installed saver's version ($version)" test -n "$version" -a "$(entry DisplayVersion)" = "$version"
check "its publisher" test -n "$(entry Publisher)"
check "the uninstaller" test "$(entry UninstallString)" = '"C:\Program Files\Tarvo\uninstall.exe"'
check "the quiet uninstall" test "$(entry QuietUninstallString)" = '"C:\Program Files\Tarvo\uninstall.exe" /S'
check "the programs folder" test "$(entry InstallLocation)" = 'C:\Program Files\Tarvo'
check "the saver's icon" same_text "$(entry DisplayIcon)" "$INSTALLED,0"
size_kb=$(( $(stat -c %s "$SCR") / 1024 ))
check "its size in KB, the saver's at least ($(entry EstimatedSize))" test "$(( $(entry EstimatedSize) ))" -ge "$size_kb"
check "no Modify nor Repair" test "$(entry NoModify) $(entry NoRepair)" = "0x1 0x1"
check "the entry is in the 64-bit registry, not the 32-bit one" \
  bash -c "! wine reg query '$UNINSTALL_KEY' /reg:32 >/dev/null 2>&1"
check "the current screen saver is still the user's" test "$(reg_value "$DESKTOP_KEY" SCRNSAVE.EXE)" = "$other"

# The installed saver runs: it cannot be replaced then, and says so.
start_x
start_saver /s
check "the installed Tarvo.scr runs full screen" alive
installer /S; code=$?
check "installing while it runs ends with 2 ($code)" test "$code" = 2
check "and leaves the running saver in place" cmp -s "$system32/Tarvo.scr" "$SCR"
# F4 opens the README: the installed saver finds it in the programs folder.
wine reg add 'HKCR\.md' /ve /d txtfile /f >/dev/null 2>&1
hold F4
check "F4 in the installed saver opens the installed README" eventually 15 xdotool search --name README
wine taskkill /f /im notepad.exe >/dev/null 2>&1
stop_saver

# Uninstalled while another screen saver is the current one: that one stays.
uninstall
check "Tarvo.scr is gone from the system folder" gone "$system32/Tarvo.scr"
check "the entry is gone" bash -c "! wine reg query '$UNINSTALL_KEY' /reg:64 >/dev/null 2>&1"
check "the user's other screen saver stays current" test "$(reg_value "$DESKTOP_KEY" SCRNSAVE.EXE)" = "$other"

# Installed with /CURRENT, then again over an older install.
installer /S /CURRENT; code=$?
check "a silent install with /CURRENT ends with 0 ($code)" test "$code" = 0
check "and makes Tarvo the current screen saver" same_text "$(reg_value "$DESKTOP_KEY" SCRNSAVE.EXE)" "$INSTALLED"
check "active" test "$(reg_value "$DESKTOP_KEY" ScreenSaveActive)" = 1
echo older > "$system32/Tarvo.scr"
echo older > "$programs/README.md"
wine reg add "$UNINSTALL_KEY" /v DisplayVersion /d 0.0.1 /f /reg:64 >/dev/null 2>&1
installer /S /CURRENT; code=$?
check "installing over an older install ends with 0 ($code)" test "$code" = 0
check "and replaces Tarvo.scr" cmp -s "$system32/Tarvo.scr" "$SCR"
check "and the README" cmp -s "$programs/README.md" "$README"
check "and the version in the entry" test "$(reg_value "$UNINSTALL_KEY" DisplayVersion /reg:64)" = "$version"
entries=$(wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s /reg:64 2>/dev/null |
  tr -d '\r' | awk -F'    ' '$2 == "DisplayName" && $4 == "Tarvo"' | wc -l)
check "one entry in the installed-programs list ($entries)" test "$entries" = 1

# The user's own things, which the uninstaller leaves. The colour is a
# setting no saver writes unless F8 is pressed: a saver started by an earlier
# step cannot have changed it. Anything left running is shown in the log.
pgrep -af -i 'tarvo\.scr' | sed 's/^/still running: /'
wine reg add 'HKCU\Software\pelk\tarvo' /v FLICKR_Mode_rgbidx /t REG_DWORD /d 3 /f >/dev/null 2>&1
mkdir -p "$(dirname "$feeds")" "$cache"
printf '[RSS:feeds]\r\nMine;http://127.0.0.1:1/feed.xml\r\n' > "$feeds"
cp "$feeds" feeds.txt
echo cached > "$cache/kept"
# Any spelling of a path to Tarvo.scr is Tarvo.
wine reg add "$DESKTOP_KEY" /v SCRNSAVE.EXE /d 'C:\WINDOWS\SYSTEM32\TARVO.SCR' /f >/dev/null 2>&1
uninstall
check "Tarvo.scr is gone" gone "$system32/Tarvo.scr"
check "the entry is gone" bash -c "! wine reg query '$UNINSTALL_KEY' /reg:64 >/dev/null 2>&1"
check "Tarvo is no longer the current screen saver" test -z "$(reg_value "$DESKTOP_KEY" SCRNSAVE.EXE)"
colour_kept() { test "$(reg_value 'HKCU\Software\pelk\tarvo' FLICKR_Mode_rgbidx)" = 0x3; }
check "the settings stay ($(reg_value 'HKCU\Software\pelk\tarvo' FLICKR_Mode_rgbidx))" eventually 5 colour_kept
check "the feed list stays" cmp -s "$feeds" feeds.txt
check "the cache stays" test -f "$cache/kept"
rm -rf "$(dirname "$feeds")" "$(dirname "$cache")"
wine reg delete 'HKCU\Software\pelk\tarvo' /f >/dev/null 2>&1
wine reg delete "$DESKTOP_KEY" /v SCRNSAVE.EXE /f >/dev/null 2>&1

finish
