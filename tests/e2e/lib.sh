# Helpers for the end-to-end tests: a private X server, the saver started in
# it, screenshots kept when something fails. Sourced by each *_e2e.sh.
set -uo pipefail

TARVO="${1:?usage: $0 path/to/tarvo artefact-dir}"
ARTEFACTS="${2:-$PWD/e2e-artefacts}"
X_WINDOW_HELPER="${3:-}"
mkdir -p "$ARTEFACTS"
# This folder, found before the cd below makes a relative path wrong.
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WORK=$(mktemp -d)
export XDG_CONFIG_HOME="$WORK/config"
export HOME="$WORK"
cd "$WORK"
# Slower builds (the sanitizer pass) ask for more time between steps.
PACE="${TARVO_E2E_PACE:-1}"
pause() { sleep "$(awk -v a="$1" -v p="$PACE" 'BEGIN { print a * p }')"; }
failures=0
passes=0
SAVER_PID=""
XVFB_PID=""

cleanup() {
  [ -n "$SAVER_PID" ] && kill -9 "$SAVER_PID" 2>/dev/null
  # The X server before the other jobs, and asked to end: killed, it would
  # leave its lock and socket in /tmp, and the display numbers run out.
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; fi
  local job
  for job in $(jobs -p); do kill -9 "$job" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

# start_server TRIES COMMAND...: starts an X server at a free display number
# (COMMAND gets ":N" first) and waits up to TRIES tenths of a second for it to
# answer; DISPLAY and XVFB_PID are then set. Two scripts may start at once: a
# server that lost the race for a display number exits at once, and its
# script must not talk to the other's server.
start_server() {
  local wait="$1"; shift
  local n tries
  for tries in $(seq 40); do
    n=$(( 90 + RANDOM % 400 ))
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    "$@" ":$n" >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq "$wait"); do
      kill -0 "$XVFB_PID" 2>/dev/null || break
      if xdpyinfo >/dev/null 2>&1; then
        sleep 0.2
        kill -0 "$XVFB_PID" 2>/dev/null && return 0
        break
      fi
      sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null
  done
  return 1
}

# -noreset: the server keeps its state (the pointer's place) between clients.
# exec: XVFB_PID is the server itself, which cleanup ends.
xvfb() { exec Xvfb "$1" -screen 0 1024x768x24 -nolisten tcp -noreset; }
# TARVO_WINE_DISPLAY (set by the Windows suite): the display Wine's desktop
# runs on. Every program of one Wine server belongs on that display: one on
# another is handed the desktop's X window numbers, which name other windows
# there, or none.
start_x() {
  if [ -n "${TARVO_WINE_DISPLAY:-}" ]; then
    export DISPLAY="$TARVO_WINE_DISPLAY"
    return 0
  fi
  start_server 50 xvfb || { echo "cannot start Xvfb"; exit 1; }
}

# modeline WxH: an xorg.conf mode line of that size at 60 Hz with short
# blanking (the dummy driver shows nothing: only the size matters), called WxH_60.
modeline() {
  awk -v w="${1%x*}" -v h="${1#*x}" 'BEGIN {
    printf "\"%dx%d_60\" %.2f %d %d %d %d %d %d %d %d +HSync +VSync",
           w, h, (w + 160) * (h + 30) * 60 / 1e6, w, w + 48, w + 80, w + 160, h, h + 3, h + 8, h + 30 }'
}

# start_x_two_monitors [LEFT [RIGHT]]: as start_x, but an Xorg server with the
# dummy driver showing two monitors side by side: LEFT (WxH, default 1280x720)
# at 0,0 on output DUMMY0 (primary), RIGHT (default 1024x768) at LEFT's width
# on output DUMMY1, top edges level. Both are RandR outputs and Xinerama
# heads from the start. The server's config and log are $WORK/two_monitors.*;
# XVFB_PID is its process, so cleanup ends it as it ends Xvfb.
#   xrandr --output DUMMY1 --off                         unplugs RIGHT
#   xrandr --output DUMMY1 --auto --right-of DUMMY0      plugs it back (its
#                                                        preferred mode, WxH_60)
start_x_two_monitors() {
  local left="${1:-1280x720}" right="${2:-1024x768}" size
  for size in "$left" "$right"; do
    [[ "$size" =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] || { echo "start_x_two_monitors: $size is no WxH"; exit 1; }
  done
  local xorg=/usr/lib/xorg/Xorg   # the server itself, not the wrapper meant for consoles
  [ -x "$xorg" ] || { echo "cannot start Xorg: $xorg missing (xserver-xorg-core)"; exit 1; }
  sed -e "s/@LEFT@/$left/g" -e "s/@RIGHT@/$right/g" -e "s/@LEFT_WIDTH@/${left%x*}/g" \
      -e "s/@LEFT_MODELINE@/$(modeline "$left")/" -e "s/@RIGHT_MODELINE@/$(modeline "$right")/" \
      "$E2E_DIR/two_monitors.conf" > "$WORK/two_monitors.conf"
  # No snippets from the machine's xorg.conf.d: only this config counts. (One
  # empty file in the private folder: an empty folder is logged as an error.)
  mkdir -p "$WORK/xorg.conf.d"
  : > "$WORK/xorg.conf.d/none.conf"
  start_server 100 "$xorg" -config "$WORK/two_monitors.conf" -configdir "$WORK/xorg.conf.d" \
    -logfile "$WORK/two_monitors.log" -nolisten tcp -noreset -novtswitch && return 0
  echo "cannot start Xorg with two monitors (log: $WORK/two_monitors.log)"
  tail -20 "$WORK/two_monitors.log" 2>/dev/null
  exit 1
}

# start_saver ARGS...: runs tarvo in the background and waits for its window.
start_saver() {
  # A saver left over from a failed check must not outlive the test.
  [ -n "$SAVER_PID" ] && kill -9 "$SAVER_PID" 2>/dev/null
  "$TARVO" "$@" >"$WORK/saver.out" 2>"$WORK/saver.err" &
  SAVER_PID=$!
  for _ in $(seq 100); do
    xdotool search --pid "$SAVER_PID" >/dev/null 2>&1 && { pause 0.5; return 0; }
    kill -0 "$SAVER_PID" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

alive() { kill -0 "$SAVER_PID" 2>/dev/null; }

# wait_exit SECONDS: waits for the saver to end; sets EXIT_CODE (124 when it did not).
wait_exit() {
  local t
  for t in $(seq $(( $1 * 10 * ${PACE%.*} ))); do
    if ! alive; then wait "$SAVER_PID"; EXIT_CODE=$?; SAVER_PID=""; return 0; fi
    sleep 0.1
  done
  EXIT_CODE=124
}

stop_saver() {
  [ -n "$SAVER_PID" ] || return 0
  kill -TERM "$SAVER_PID" 2>/dev/null
  wait_exit 5
  [ "$EXIT_CODE" = 124 ] && kill -9 "$SAVER_PID" 2>/dev/null && SAVER_PID=""
}

# shot NAME [WINDOW]: a PNG of the screen (or of one window) in the work folder.
shot() {
  local what=(-root)
  [ -n "${2:-}" ] && what=(-id "$2")
  xwd -silent "${what[@]}" | convert xwd:- "$WORK/$1.png" 2>/dev/null
  echo "$WORK/$1.png"
}

# pixel FILE X Y: "r,g,b" of one pixel.
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# near "r,g,b" "r,g,b" TOLERANCE
near() {
  local IFS=,; read -r a b c <<<"$1"; read -r x y z <<<"$2"
  local d1=$(( a > x ? a - x : x - a )) d2=$(( b > y ? b - y : y - b )) d3=$(( c > z ? c - z : z - c ))
  [ $d1 -le "$3" ] && [ $d2 -le "$3" ] && [ $d3 -le "$3" ]
}

far() { ! near "$@"; }

# name_box FILE X Y W H: "width height" of the bright ink of the default
# mode's first line, the user's name, on the monitor at X,Y of size WxH of a
# screenshot: the name stands 3 to 4.6 units above the middle of a view 45
# degrees high at 30 units, whatever the monitor's shape.
name_box() {
  local top bottom
  top=$(awk -v h="$5" 'BEGIN { print int(h / 2 * (1 - 4.6 / 12.426)) }')
  bottom=$(awk -v h="$5" 'BEGIN { print int(h / 2 * (1 - 2.85 / 12.426)) }')
  convert "$1" -crop "${4}x$((bottom - top))+$2+$(($3 + top))" +repage -colorspace Gray -threshold 45% \
    -format "%@" info: 2>/dev/null | sed 's/+.*//; s/x/ /'
}

# same_box "W H" "W H": two boxes of the same size, give or take a pixel or two.
same_box() {
  awk -v a="$1" -v b="$2" 'BEGIN { split(a, x, " "); split(b, y, " ");
    dw = x[1] - y[1]; dh = x[2] - y[2]; exit !(x[2] > 4 && dw * dw <= 9 && dh * dh <= 4) }'
}

# both_as_alone: a screenshot ($file) in which each monitor of
# start_x_two_monitors' default pair (1280x720, then 1024x768) shows the name
# as a run on that monitor alone does ($left_alone, $right_alone: name_box of
# such runs); $left and $right are what it found.
both_as_alone() {
  file=$(shot both)
  left=$(name_box "$file" 0 0 1280 720)
  right=$(name_box "$file" 1280 0 1024 768)
  same_box "$left" "$left_alone" && same_box "$right" "$right_alone"
}

# eventually SECONDS COMMAND...: runs COMMAND every half second until it succeeds.
eventually() {
  local limit
  limit=$(awk -v a="$1" -v p="$PACE" 'BEGIN { print int(a * p * 2) }')
  shift
  local i
  for i in $(seq "$limit"); do "$@" && return 0; sleep 0.5; done
  return 1
}

check() {  # check NAME CONDITION...
  local name="$1"; shift
  if "$@"; then
    passes=$((passes + 1)); echo "ok: $name"
  else
    failures=$((failures + 1)); echo "FAILED: $name"
    [ -n "${DISPLAY:-}" ] && cp "$(shot "failed-${name// /_}")" "$ARTEFACTS/" 2>/dev/null
    [ -s "$WORK/saver.err" ] && sed 's/^/  saver: /' "$WORK/saver.err" | tail -5
  fi
}

# hold KEY: a key press long enough for the saver's next tick to see it.
hold() {
  xdotool keydown "$1"; pause 0.35; xdotool keyup "$1"; pause 0.1
}

# serve_feeds FIXTURES: a loopback web server in the background ($web, on
# $port) with an RSS feed (news.xml), the photo feed of the tag "sky" and its
# two pictures; the photo feed host points at it.
serve_feeds() {
  port=$(( 20000 + RANDOM % 20000 ))
  mkdir -p www/services/feeds
  cp "$1/feeds/news.xml" www/news.xml
  cp "$1/pictures/photo_1024x768.jpg" www/one.jpg
  cp "$1/pictures/photo_240x180.jpg" www/two.jpg
  sed "s|PICTURE_BASE|http://127.0.0.1:$port|g" "$1/feeds/photos_two.xml" > www/services/feeds/photos_public.gne
  python3 -m http.server "$port" --bind 127.0.0.1 --directory www >/dev/null 2>&1 &
  web=$!
  for _ in $(seq 50); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done
  export TARVO_PHOTO_FEED_HOST="http://127.0.0.1:$port"
}

finish() {
  echo "$passes passed, $failures failed"
  [ "$failures" -eq 0 ]
}
