#!/usr/bin/python3
"""Serves the browser build as a static host should: each file's gzip copy (NAME.gz, written by
tools/web_site.py) with Content-Encoding: gzip to browsers that accept it, the WebAssembly type
that lets the page compile while it downloads, and cache headers: a year for the content-hashed
files (rootward.HASH.js/.wasm/.data never change under their name), no-cache for everything else
(index.html and sw.js above all, which name the current build), with Last-Modified so an unchanged
one costs a 304.

    tools/web_serve.py [--host ADDR] [--port N] SITE_DIR     (tools/web.sh runs it)

Prints "serving on http://ADDR:PORT/" once it listens (port 0 picks a free one).
Python 3 standard library only.
"""
import argparse
import email.utils
import errno
import http.server
import os
import re
import sys

TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
    '.data': 'application/octet-stream', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
}
HASHED = re.compile(r'\.[0-9a-f]{12}\.[a-z]+$')
LONG_LIVED = 'public, max-age=31536000, immutable'


def cache_control(name):
    return LONG_LIVED if HASHED.search(name) else 'no-cache'


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split('?', 1)[0].endswith('/'):
                return super().send_head()  # the redirect to the folder's own URL
            path = os.path.join(path, 'index.html')
        if not os.path.isfile(path) or path.endswith('.gz'):
            self.send_error(404, 'File not found')
            return None
        accepts = self.headers.get('Accept-Encoding', '')
        gzipped = path + '.gz'
        encoded = 'gzip' in accepts and os.path.isfile(gzipped)
        try:
            f = open(gzipped if encoded else path, 'rb')
        except OSError:
            self.send_error(404, 'File not found')
            return None
        status = os.fstat(f.fileno())
        # The no-cache files are asked for again on every visit: unchanged ones cost a 304, not their bytes.
        modified = int(status.st_mtime)
        since = self.headers.get('If-Modified-Since')
        if since:
            try:
                unchanged = email.utils.parsedate_to_datetime(since).timestamp() >= modified
            except (TypeError, ValueError, IndexError, OverflowError):
                unchanged = False
            if unchanged:
                f.close()
                self.send_response(304)
                self.send_caching_headers(path)
                self.end_headers()
                return None
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(os.path.splitext(path)[1], 'application/octet-stream'))
        self.send_header('Content-Length', str(status.st_size))
        if encoded:
            self.send_header('Content-Encoding', 'gzip')
        self.send_header('Last-Modified', self.date_time_string(modified))
        self.send_caching_headers(path)
        self.end_headers()
        return f

    def send_caching_headers(self, path):
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Cache-Control', cache_control(os.path.basename(path)))

    def log_message(self, format, *args):
        sys.stderr.write('web: %s %s\n' % (self.address_string(), format % args))


def main(argv):
    parser = argparse.ArgumentParser(description='Serves the browser build with compression and cache headers.')
    parser.add_argument('--host', default='127.0.0.1', help='address to listen on (0.0.0.0: every network)')
    parser.add_argument('--port', type=int, default=8080, help='port to listen on (0: any free one)')
    parser.add_argument('site', help='the built site folder (build/web/site)')
    args = parser.parse_args(argv)
    if not os.path.isfile(os.path.join(args.site, 'index.html')):
        sys.exit('web: no site in %s: build it first (tools/web.sh --build-only)' % args.site)

    def handler(*a, **k):
        return SiteHandler(*a, directory=args.site, **k)

    try:
        server = http.server.ThreadingHTTPServer((args.host, args.port), handler)
    except OSError as e:
        if e.errno == errno.EADDRINUSE:
            sys.exit('web: port %d on %s is already in use (another server?); pick another with --port N'
                     % (args.port, args.host))
        sys.exit('web: cannot listen on %s port %d: %s' % (args.host, args.port, e.strerror))
    host, port = server.server_address[:2]
    print('serving on http://%s:%d/ (Ctrl+C stops)' % (host, port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
