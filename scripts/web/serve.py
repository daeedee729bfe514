#!/usr/bin/python3
"""Serves the browser build's page, compressed as a web server would send it.

  serve.py SITE_DIR [--bind ADDRESS] [--port N]

Files go out gzip-compressed (level 9, made once per file version) to browsers that accept it,
with the WebAssembly type the browser compiles from while downloading, and a tag of the file's
version (ETag) so that a browser asking again for a file it has gets "not modified". Only files
inside SITE_DIR are served. A test may set server.offline: every request is then dropped
unanswered, as with no network at all.
"""
import argparse
import functools
import gzip
import http.server
import io
import os
import sys
import threading

_cache = {}
_lock = threading.Lock()


def compressed(path):
    stat = os.stat(path)
    key = (path, stat.st_mtime_ns, stat.st_size)
    with _lock:
        if key not in _cache:
            with open(path, "rb") as f:
                _cache[key] = gzip.compress(f.read(), 9, mtime=0)
        return _cache[key]


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript", ".data": "application/octet-stream",
                      ".script": "text/plain; charset=utf-8", ".html": "text/html; charset=utf-8",
                      ".ico": "image/x-icon", ".webmanifest": "application/manifest+json"}

    def handle_one_request(self):
        if getattr(self.server, "offline", False):
            self.close_connection = True
            return
        super().handle_one_request()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path) or "gzip" not in self.headers.get("Accept-Encoding", ""):
            return super().send_head()
        stat = os.stat(path)
        tag = f'"{stat.st_mtime_ns:x}-{stat.st_size:x}"'
        if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            return None
        body = compressed(path)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-cache")
        self.send_header("ETag", tag)
        self.end_headers()
        return io.BytesIO(body)

    def log_message(self, *args):
        if not getattr(self.server, "quiet", False):
            super().log_message(*args)


def make_server(site, bind="127.0.0.1", port=8080, quiet=False):
    handler = functools.partial(Handler, directory=os.path.abspath(site))
    server = http.server.ThreadingHTTPServer((bind, port), handler)
    server.quiet = quiet
    return server


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("--bind", default="127.0.0.1")
    ap.add_argument("--port", type=int, default=8080)
    args = ap.parse_args()
    server = make_server(args.site, args.bind, args.port)
    print(f"serve: {args.site} on http://{args.bind}:{args.port}/ (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
