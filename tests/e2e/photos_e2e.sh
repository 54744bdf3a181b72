#!/usr/bin/env bash
# The photo mode on the user's own pictures and a picture feed, in a window:
# a folder line and a loopback feed line in the feed list; the folder's
# landscape photo, its phone photo (stored on its side, with the EXIF
# orientation that turns it upright) shown upright, and the feed's picture.
FIXTURES="$(cd "$(dirname "$0")/../fixtures" && pwd)"
source "$(dirname "$0")/lib.sh"
start_x
serve_feeds "$FIXTURES"

# The folder: a landscape photo, and a phone's portrait photo (sky above a
# field) stored turned a quarter anticlockwise, with orientation 6 to undo it.
# Also what is never shown: a hidden picture and a broken one.
mkdir -p Holiday/2026/.thumbnails
convert -size 800x600 gradient:'#ffcf70'-'#ff6040' -fill '#fff4d0' -draw 'circle 400,300 400,200' \
  -quality 90 Holiday/beach.jpg
convert -size 600x400 xc:'#3c8ce6' -size 600x400 xc:'#1e7828' -append -fill white -draw 'circle 300,180 300,130' \
  -rotate -90 -strip -quality 90 raw.jpg
python3 - raw.jpg Holiday/2026/phone.jpg <<'EOF'
import struct, sys
jpeg = open(sys.argv[1], "rb").read()
# A little-endian TIFF block with one entry: Orientation (0x0112) = 6.
tiff = b"II" + struct.pack("<HI", 42, 8) + struct.pack("<H", 1) + struct.pack("<HHIHH", 0x0112, 3, 1, 6, 0) + struct.pack("<I", 0)
payload = b"Exif\0\0" + tiff
open(sys.argv[2], "wb").write(jpeg[:2] + b"\xff\xe1" + struct.pack(">H", len(payload) + 2) + payload + jpeg[2:])
EOF
cp Holiday/beach.jpg Holiday/2026/.thumbnails/hidden.jpg
head -c 300 Holiday/beach.jpg > Holiday/broken.jpg

# The feed: one picture, named relative to the feed by its description.
convert -size 800x600 xc:'#101838' -fill '#f0f0ff' -draw 'circle 560,180 572,180' \
  -stroke '#c0d0ff' -strokewidth 6 -draw 'line 560,180 200,460' -quality 90 www/comet.jpg
cat > www/pictures.xml <<'EOF'
<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0"><channel><title>Loopback Picture of the Day</title>
<item><title>A comet over the lake</title>
<description>&lt;p&gt;&lt;img src="comet.jpg" alt="comet"&gt;&lt;/p&gt; Seen from the pier at dawn.</description></item>
<item><title>A page, not a picture</title><description>&lt;img src="news.xml"&gt;</description></item>
</channel></rss>
EOF
printf '[FLICKR_RSS:populartags]\n%s/Holiday;http://127.0.0.1:%s/pictures.xml\n' "$WORK" "$port" > tarvo_feeds.txt

"$TARVO" --check-feeds > checked.txt
check "--check-feeds counts the folder's picture files" grep -qx "photos $WORK/Holiday: OK, 3 pictures" checked.txt
check "and the feed's" grep -qx "photos <http://127.0.0.1:$port/pictures.xml>: OK, 2 pictures, first: \"A comet over the lake\"" checked.txt

start_saver -window --mode 2
check "the photo mode runs" alive
# Each photo by its colours in one screenshot: the beach's warm middle, the
# phone photo's sky above its field (on its side, the sky would be at the
# left), the comet's night.
seen_beach="" seen_phone="" seen_comet=""
for _ in $(seq "$(awk -v p="$PACE" 'BEGIN { print int(120 * p) }')"); do
  file=$(shot now)
  middle=$(pixel "$file" 512 500)
  top=$(pixel "$file" 512 150) bottom=$(pixel "$file" 512 620)
  if [ -z "$seen_beach" ] && near "$middle" "255,140,80" 50; then
    seen_beach=1; cp "$file" "$ARTEFACTS/photos-folder.png"
  elif [ -z "$seen_phone" ] && near "$top" "60,140,230" 40 && near "$bottom" "30,120,40" 40; then
    seen_phone=1; cp "$file" "$ARTEFACTS/photos-phone-upright.png"
  elif [ -z "$seen_comet" ] && near "$middle" "16,24,56" 30; then
    seen_comet=1; cp "$file" "$ARTEFACTS/photos-feed.png"
  fi
  [ -n "$seen_beach" ] && [ -n "$seen_phone" ] && [ -n "$seen_comet" ] && break
  alive || break
  sleep 1
done
check "the folder's landscape photo is shown" test -n "$seen_beach"
check "the phone photo is shown upright" test -n "$seen_phone"
check "the feed's picture is shown" test -n "$seen_comet"
check "the saver still runs" alive
stop_saver
kill $web

finish
