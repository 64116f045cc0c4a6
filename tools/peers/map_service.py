#!/usr/bin/env python3
"""Fake map service for the tests of the geocoding and of the HTTP client.

Command line:

    map_service.py --port-file FILE [--requests-file FILE] [--lifetime SECONDS] REPLY...

It listens on 127.0.0.1 on a port the system picks and writes that port (decimal, then a
newline) to --port-file once it accepts connections; the file is written under another name
and renamed, so a reader never sees it half written. The n-th request gets the n-th REPLY;
the last REPLY answers every further request. Each request line (method, target, version)
is appended to --requests-file exactly as its bytes arrived, followed by one "\\n", before
the reply is sent. The service stops by itself after --lifetime seconds (default 60), also
in the middle of a stall.

REPLY is one of:

    one-line:LAT:LON   200; one body line holding "latitude_e6=LAT&" and "longitude_e6=LON&"
    two-lines:LAT:LON  200; "latitude_e6=LAT&" and "longitude_e6=LON&" on lines of their own
    open-end:LAT:LON   200; like one-line, but the longitude ends its line with no "&"
    no-values          200; a page that holds neither value
    status:CODE        that status, with a short body
    redirect:URL       302 with Location URL
    stall:SECONDS      reads the request, sends nothing for SECONDS, then closes
    size:BYTES         200 with a body of BYTES bytes
"""

import argparse
import socketserver
import sys
import threading

from peer_server import make_server, serve

STATUS_TEXT = {200: b"OK", 302: b"Found", 404: b"Not Found", 500: b"Internal Server Error"}


class Script:
    def __init__(self, replies, requests_file):
        self.replies = replies
        self.requests_file = requests_file
        self.count = 0
        self.lock = threading.Lock()

    def next_reply(self, request_line):
        with self.lock:
            index = min(self.count, len(self.replies) - 1)
            self.count += 1
            if self.requests_file:
                with open(self.requests_file, "ab") as log:
                    log.write(request_line + b"\n")
            return self.replies[index]


def response(status, body, headers=()):
    head = b"HTTP/1.1 %d %s\r\n" % (status, STATUS_TEXT.get(status, b"Status"))
    head += b"Content-Type: text/html; charset=ISO-8859-1\r\n"
    head += b"Content-Length: %d\r\n" % len(body)
    for name, value in headers:
        head += name + b": " + value + b"\r\n"
    head += b"Connection: close\r\n\r\n"
    return head + body


def page(*lines):
    return b"\n".join((b"<html><head><title>Mappa</title></head><body>",) + lines +
                      (b"</body></html>", b""))


class Handler(socketserver.StreamRequestHandler):
    def handle(self):
        request_line = self.rfile.readline(65537).rstrip(b"\r\n")
        while True:  # the headers; a GET has no body
            line = self.rfile.readline(65537)
            if line in (b"\r\n", b"\n", b""):
                break
        kind, _, argument = self.server.script.next_reply(request_line).partition(":")
        if kind == "stall":
            self.server.stopping.wait(float(argument))
            return
        if kind == "one-line":
            lat, lon = argument.split(":")
            body = page(b"<script>var c='ll=1&latitude_e6=%s&longitude_e6=%s&z=16';</script>"
                        % (lat.encode(), lon.encode()))
            self.wfile.write(response(200, body))
        elif kind == "open-end":
            lat, lon = argument.split(":")
            body = page(b"ll=1&latitude_e6=%s&longitude_e6=%s" % (lat.encode(), lon.encode()))
            self.wfile.write(response(200, body))
        elif kind == "two-lines":
            lat, lon = argument.split(":")
            body = page(b"latitude_e6=%s&amp;" % lat.encode(), b"<br>",
                        b"longitude_e6=%s&amp;" % lon.encode())
            self.wfile.write(response(200, body))
        elif kind == "no-values":
            self.wfile.write(response(200, page(b"<p>Nessun risultato.</p>")))
        elif kind == "status":
            self.wfile.write(response(int(argument), page(b"<p>Errore</p>")))
        elif kind == "redirect":
            self.wfile.write(response(302, b"", ((b"Location", argument.encode()),)))
        elif kind == "size":
            self.wfile.write(response(200, b"x" * int(argument)))
        else:
            self.wfile.write(response(500, b"unknown reply " + kind.encode()))


def main():
    parser = argparse.ArgumentParser(description="Fake map service on 127.0.0.1")
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--requests-file")
    parser.add_argument("--lifetime", type=float, default=60.0)
    parser.add_argument("replies", nargs="+")
    args = parser.parse_args()

    server = make_server(Handler)
    server.script = Script(args.replies, args.requests_file)
    return serve(server, args.port_file, args.lifetime)


if __name__ == "__main__":
    sys.exit(main())
