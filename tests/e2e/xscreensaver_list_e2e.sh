#!/usr/bin/env bash
# Tarvo into the real XScreenSaver's list and out again, for a user with no
# ~/.xscreensaver: `tarvo --add-to-xscreensaver` makes the file from the
# system's list, the daemon reads it and runs Tarvo by its place in the list,
# every hack of the system's list is still there; a second run changes
# nothing; --remove-from-xscreensaver gives back the list without Tarvo.
# xscreensaver-settings then shows Tarvo selected (kept as
# xscreensaver-settings.png among the artefacts: the README's picture).
source "$(dirname "$0")/lib.sh"
for program in xscreensaver xscreensaver-command xscreensaver-settings; do
  command -v "$program" >/dev/null || { echo "$program is not installed"; exit 1; }
done
defaults=/etc/X11/app-defaults/XScreenSaver
user=tarvo-e2e
# Debian's xscreensaver runs no hacks as root: a user made for the test, with
# a home of this run's own (another test may be using the user's).
home=$(mktemp -d /tmp/tarvo-list-home-XXXXXX)
# `tarvo` on the user's PATH, as the package puts it in /usr/bin.
bin=$(mktemp -d /tmp/tarvo-list-bin-XXXXXX)
cp "$TARVO" "$bin/tarvo"
chmod 755 "$home" "$bin" "$bin/tarvo"
environment="cd '$home' && export HOME='$home' PATH='$bin:/usr/bin:/bin' DISPLAY=\"\$X\""
if [ "$(id -u)" -eq 0 ]; then
  id "$user" >/dev/null 2>&1 || useradd --create-home --shell /bin/bash "$user" || { echo "cannot make $user"; exit 1; }
  chown "$user:" "$home"
  as_user() { X="${DISPLAY:-}" su "$user" -s /bin/bash -c "$environment; $*"; }
else
  as_user() { X="${DISPLAY:-}" bash -c "$environment; $*"; }  # already not root
fi
DAEMON_STARTED=""
SETTINGS_PID=""
# The user's X clients end before the X server is asked to: the server does
# not end while they hold it.
finish_daemon() {
  [ -n "$SETTINGS_PID" ] && kill "$SETTINGS_PID" 2>/dev/null
  [ -n "$DAEMON_STARTED" ] && as_user "xscreensaver-command -exit" >/dev/null 2>&1
  rm -rf "$home" "$bin"
}
trap 'finish_daemon; cleanup' EXIT

# entries FILE RESOURCE: the entries of a programs resource, one a line, blanks squeezed.
entries() {
  awk -v name="$2:" '
    !inside && index($0, name) == 1 { inside = 1; $0 = substr($0, length(name) + 1) }
    inside { more = sub(/\\$/, ""); value = value $0; if (!more) exit }
    END { n = split(value, parts, /\\n/)
          for (i = 1; i <= n; i++) { e = parts[i]; gsub(/[ \t]+/, " ", e); gsub(/^ | $/, "", e); if (e != "") print e } }' "$1"
}
entries "$defaults" '*programs' > system.txt
check "the system's list has hacks ($(wc -l < system.txt))" test "$(wc -l < system.txt)" -gt 10

start_x
as_user "tarvo --add-to-xscreensaver" > add.out 2>&1
check "--add-to-xscreensaver succeeds ($(cat add.out))" bash -c "grep -q '^Tarvo added' add.out && test -f '$home/.xscreensaver'"
entries "$home/.xscreensaver" programs > user.txt
{ cat system.txt; echo "GL: tarvo --root"; } > expected.txt
check "the new file lists every hack of the system's and Tarvo last" diff expected.txt user.txt
place=$(grep -nx 'GL: tarvo --root' user.txt | cut -d: -f1)

as_user "xscreensaver --no-splash --log ~/daemon.log >/dev/null 2>&1 &"
DAEMON_STARTED=1
daemon_up() { as_user "xscreensaver-command -time" >/dev/null 2>&1; }
check "the daemon runs with that file" eventually 10 daemon_up
as_user "xscreensaver-command -select $place" >/dev/null 2>&1
# The hack's process, as the daemon's log names it.
hack_pid() { sed -n 's/.*forked "tarvo --root" in pid \([0-9]*\).*/\1/p' "$home/daemon.log" | tail -1; }
tarvo_running() { local pid; pid=$(hack_pid); [ -n "$pid" ] && tr '\0' ' ' < "/proc/$pid/cmdline" | grep -qx 'tarvo --root '; }
check "asked for hack $place, it runs tarvo --root" eventually 15 tarvo_running
as_user "xscreensaver-command -deactivate" >/dev/null 2>&1
tarvo_gone() { local pid; pid=$(hack_pid); [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; }
check "deactivated, tarvo ends" eventually 10 tarvo_gone

cp "$home/.xscreensaver" with-tarvo.txt
as_user "tarvo --add-to-xscreensaver" > again.out 2>&1
check "a second --add-to-xscreensaver says it is already there ($(cat again.out))" grep -q 'already' again.out
check "and changes nothing" cmp with-tarvo.txt "$home/.xscreensaver"
as_user "tarvo --remove-from-xscreensaver" > remove.out 2>&1
check "--remove-from-xscreensaver takes it out ($(cat remove.out))" grep -q '^Tarvo removed' remove.out
# The line before Tarvo's ended the list, and ends it again.
check "and leaves every other line as it was" \
  diff <(grep -v 'tarvo --root' with-tarvo.txt | sed 's/\\$//') <(sed 's/\\$//' "$home/.xscreensaver")
entries "$home/.xscreensaver" programs > after.txt
check "the list is the system's again" diff system.txt after.txt

# The settings window with Tarvo selected: the daemon's "selected" setting
# counts from 0.
as_user "tarvo --add-to-xscreensaver" >/dev/null 2>&1
check "added again, the file is as the first time" cmp with-tarvo.txt "$home/.xscreensaver"
as_user "printf 'mode:\tone\nselected:\t%d\n' $((place - 1)) >> ~/.xscreensaver"
SETTINGS_PID=$(as_user "xscreensaver-settings >/dev/null 2>&1 & echo \$!")
# The largest window of that name: the settings program also makes a 1x1 one.
settings_window() {
  local w
  for w in $(xdotool search --name '^XScreenSaver: Tarvo' 2>/dev/null); do
    xdotool getwindowgeometry "$w" | awk -v w="$w" '/Geometry/ { split($2, s, "x"); print s[1] * s[2], w }'
  done | sort -n | tail -1 | cut -d' ' -f2
}
shown() { [ -n "$(settings_window)" ]; }
check "xscreensaver-settings opens on Tarvo" eventually 20 shown
pause 2  # the preview's first frames
window=$(settings_window)
geometry=$(xdotool getwindowgeometry "$window" 2>/dev/null | awk '/Geometry/ { print $2 }')
xwd -silent -root | convert xwd:- -crop "${geometry:-1024x768}+0+0" +repage "$ARTEFACTS/xscreensaver-settings.png" 2>/dev/null
check "its picture is kept ($ARTEFACTS/xscreensaver-settings.png)" test -s "$ARTEFACTS/xscreensaver-settings.png"
finish
