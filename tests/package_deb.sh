#!/usr/bin/env bash
# The Debian package from this build: made by cpack, unpacked into a staging
# root, every file where it belongs, its dependencies computed, and the
# program in it runs.
set -uo pipefail
BUILD="${1:?build folder}"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
check() {
  local name="$1"; shift
  if "$@"; then echo "ok: $name"; else echo "FAILED: $name"; failures=$((failures + 1)); fi
}
(cd "$WORK" && cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/out" >"$WORK/cpack.log" 2>&1)
check "cpack makes the package" test $? -eq 0 || { tail -20 "$WORK/cpack.log"; exit 1; }
deb=$(ls "$WORK"/out/tarvo_*_*.deb 2>/dev/null | head -1)
check "named tarvo_VERSION_ARCH.deb ($(basename "$deb"))" test -n "$deb"
depends=$(dpkg-deb -f "$deb" Depends)
check "its dependencies are read off the binary ($depends)" bash -c "grep -q libsdl2 <<<'$depends' && grep -q libcurl <<<'$depends'"
check "and Thai's dictionary, read at run time, comes along" bash -c "grep -q libthai0 <<<'$depends' && grep -q libthai-data <<<'$depends'"
check "and GTK 3 for the settings program" bash -c "grep -q libgtk-3-0 <<<'$depends'"
listed=$(dpkg -c "$deb")
check "dpkg -c lists the settings program and its desktop entry" bash -c \
  "grep -q ' ./usr/bin/tarvo-settings$' <<<\"\$0\" && grep -q ' ./usr/share/applications/tarvo-settings.desktop$' <<<\"\$0\"" "$listed"
dpkg-deb -x "$deb" "$WORK/root"
for path in usr/bin/tarvo usr/bin/tarvo-settings usr/share/man/man6/tarvo.6 usr/share/applications/tarvo.desktop \
            usr/share/applications/tarvo-settings.desktop \
            usr/share/icons/hicolor/scalable/apps/tarvo.svg usr/share/xscreensaver/config/tarvo.xml \
            usr/share/doc/tarvo/README.md; do
  check "$path is in the package" test -f "$WORK/root/$path"
done
check "the hack is linked where XScreenSaver keeps its hacks" test "$(readlink "$WORK/root/usr/libexec/xscreensaver/tarvo")" = ../../bin/tarvo
entry="$WORK/root/usr/share/applications/tarvo-settings.desktop"
check "desktop-file-validate accepts the settings entry" desktop-file-validate "$entry"
check "which is Tarvo Settings, with the icon, among the settings" bash -c \
  "grep -qx 'Name=Tarvo Settings' '$entry' && grep -qx 'Icon=tarvo' '$entry' && grep -q '^Categories=Settings;' '$entry' && grep -qx 'Exec=tarvo-settings' '$entry'"
check "the packaged settings program runs" test "$("$WORK/root/usr/bin/tarvo-settings" --version)" = "tarvo-settings $(dpkg-deb -f "$deb" Version)"
version=$("$WORK/root/usr/bin/tarvo" --version)
check "the packaged program runs ($version)" test "$version" = "tarvo $(dpkg-deb -f "$deb" Version)"
check "its help names the step after installing" bash -c "'$WORK/root/usr/bin/tarvo' --help | grep -q -- --add-to-xscreensaver"
check "and so does its manual" grep -q 'add\\-to\\-xscreensaver' "$WORK/root/usr/share/man/man6/tarvo.6"
hack="$WORK/root/usr/share/xscreensaver/config/tarvo.xml"
check "the hack description parses" xmllint --noout "$hack"
check "and offers the four modes" test "$(grep -c '<option ' "$hack")" -eq 4
check "and the feed list" grep -q '<file id="feeds" .*arg="--feeds %"' "$hack"
check "and names the settings program and the feed list it edits" bash -c \
  "tr -s ' \n' '  ' < '$hack' | grep -q 'Tarvo Settings (tarvo-settings' && tr -s ' \n' '  ' < '$hack' | grep -q 'it edits ~/.config/tarvo/tarvo_feeds.txt'"
[ "$failures" -eq 0 ]
