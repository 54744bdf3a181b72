#!/usr/bin/env python3
"""A loopback web server for the end-to-end tests: serves the files of a
folder, holds an answer for ?delay=SECONDS, answers If-None-Match with 304,
and logs one line per request ("<time> <path> <status> conditional|plain")
to the log file, the time written when the answer is sent. It listens on
127.0.0.1, or on the loopback address given after the log file."""
import hashlib, os, sys, time, threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlsplit, parse_qs

port, root, log = int(sys.argv[1]), sys.argv[2], sys.argv[3]
host = sys.argv[4] if len(sys.argv) > 4 else "127.0.0.1"
if not host.startswith("127."):
    sys.exit("feed_server: loopback addresses only")
lock = threading.Lock()

class Handler(BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def record(self, status, conditional):
        with lock, open(log, "a") as f:
            f.write("%.3f %s %d %s\n" % (time.time(), self.path, status, "conditional" if conditional else "plain"))

    def do_GET(self):
        parts = urlsplit(self.path)
        delay = float(parse_qs(parts.query).get("delay", ["0"])[0])
        path = os.path.join(root, parts.path.lstrip("/"))
        time.sleep(delay)
        conditional = "If-None-Match" in self.headers
        if not os.path.isfile(path):
            self.send_response(404); self.end_headers(); self.record(404, conditional); return
        body = open(path, "rb").read()
        tag = '"%s"' % hashlib.md5(body).hexdigest()
        if self.headers.get("If-None-Match") == tag:
            self.send_response(304); self.send_header("ETag", tag); self.end_headers()
            self.record(304, conditional); return
        self.send_response(200)
        self.send_header("Content-Type", "application/rss+xml")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("ETag", tag)
        self.end_headers()
        try:
            self.wfile.write(body)
        except OSError:
            pass  # the saver gave up on this one
        self.record(200, conditional)

ThreadingHTTPServer.daemon_threads = True
ThreadingHTTPServer((host, port), Handler).serve_forever()
