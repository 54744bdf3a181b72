#!/usr/bin/env bash
# Under the real XScreenSaver daemon (Debian's xscreensaver, which runs no
# hacks as root, so under a user made for the test): activated, it starts the
# hack in its window with the options of the hack's description, the hack
# draws, and on unblank it ends quietly.
source "$(dirname "$0")/lib.sh"
if ! command -v xscreensaver >/dev/null || ! command -v xscreensaver-command >/dev/null; then
  echo "xscreensaver is not installed"; exit 1
fi
user=tarvo-e2e
if [ "$(id -u)" -eq 0 ]; then
  # One run at a time uses the user, whatever suite it belongs to.
  exec 7>/tmp/tarvo-e2e-user.lock
  flock 7
  id "$user" >/dev/null 2>&1 || useradd --create-home --shell /bin/bash "$user" || { echo "cannot make $user"; exit 1; }
  # A login shell: the test's own HOME and XDG folders are not the user's.
  as_user() { su -l "$user" -s /bin/bash -c "$*"; }
else
  as_user() { bash -c "$*"; }  # already not root
fi
home=$(as_user 'echo $HOME')
# Nothing remembered from an earlier run.
as_user "rm -rf ~/.config/tarvo ~/.cache/tarvo"
start_x
# The hack, reachable by the test user whatever the build folder's permissions.
hack_dir=$(mktemp -d /tmp/tarvo-hack-XXXXXX)
cp "$TARVO" "$hack_dir/tarvo"
chmod 755 "$hack_dir" "$hack_dir/tarvo"
# A feed list in the user's configuration folder, naming a local feed.
FIXTURES="$(cd "$(dirname "$0")/../fixtures" && pwd)"
as_user "mkdir -p ~/.config/tarvo && cat > ~/news.xml" < "$FIXTURES/feeds/news.xml"
as_user "printf '[RSS:feeds]\nLocal;%s/news.xml\n' \$HOME > ~/.config/tarvo/tarvo_feeds.txt"
# One hack, with the options its description gives for "RSS feeds" and the
# frame rate.
as_user "cat > ~/.xscreensaver" <<EOF2
mode: one
selected: 0
timeout: 0:30:00
lock: False
splash: False
programs: \\
  GL: $hack_dir/tarvo --root --mode 1 -fps \\n\\
EOF2
as_user "rm -f ~/daemon.log; cd ~ && DISPLAY=$DISPLAY xscreensaver --no-splash --log ~/daemon.log >/dev/null 2>&1 &"
for _ in $(seq 50); do as_user "DISPLAY=$DISPLAY xscreensaver-command --time" >/dev/null 2>&1 && break; sleep 0.2; done
check "the daemon runs" as_user "DISPLAY=$DISPLAY xscreensaver-command --time"
as_user "DISPLAY=$DISPLAY xscreensaver-command --activate" >/dev/null 2>&1
hack_running() { pgrep -u "$user" -f "$hack_dir/tarvo" >/dev/null; }
check "activated, it starts the hack" eventually 10 hack_running
check "with the options of its description" eventually 5 bash -c "pgrep -u '$user' -a -f '$hack_dir/tarvo' | grep -q -- '--mode 1 -fps'"
lit() { test "$(xwd -silent -root | convert xwd:- -colorspace Gray -format '%[fx:int(1000*mean)]' info:)" -gt 5; }
check "the hack draws (the screen is not black)" eventually 10 lit
cp "$(shot xscreensaver)" "$ARTEFACTS/xscreensaver.png" 2>/dev/null
as_user "DISPLAY=$DISPLAY xscreensaver-command --deactivate" >/dev/null 2>&1
gone() { ! hack_running; }
check "deactivated, the hack is gone" eventually 5 gone
check "and said nothing on stderr (no X error)" bash -c "! grep -E 'X Error|tarvo:' '$home/daemon.log'"
check "the RSS mode is remembered as the user's choice" \
  bash -c "grep -q '^GLLayer_curModeType=1' '$home/.config/tarvo/settings'"
as_user "DISPLAY=$DISPLAY xscreensaver-command --exit" >/dev/null 2>&1
rm -rf "$hack_dir"
finish
