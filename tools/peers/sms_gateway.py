#!/usr/bin/env python3
"""Fake SMS gateway for the tests of the gateway client and of the windows that send SMS.

Command line:

    sms_gateway.py --port-file FILE --requests-file FILE [--lifetime SECONDS]
                   [--password PASSWORD] REPLY...

It listens on 127.0.0.1 on a port the system picks and writes that port (decimal, then a
newline) to --port-file once it accepts connections (written under another name and renamed).
It stops by itself after --lifetime seconds (default 60), also in the middle of a stall.

The gateway's code page is Windows-1252: its pages say so, and a form field is read in it
unless its part declares another charset. Every POST is parsed as multipart/form-data and
recorded, before the reply is sent, as one JSON line in --requests-file: {"target":
"/cgi/...", "content_type": ..., "fields": [[name, value], ...], "raw": [[name, the bytes as
Latin-1 text], ...]} with the fields in the order they came.

With --password, a request whose PWD field is not that text is answered "body:99" (the
gateway's refusal of the credentials) whatever the script says.

REPLY is "[CMD=]KIND[:ARGUMENT]". A reply with "CMD=" answers only requests whose CMD field
has that value; the others answer any request. Replies of one kind are used in order and the
last one answers every further request. KIND is:

    body:TEXT      200; a page with TEXT between "<BODY>" + CR LF and CR LF + "</BODY>";
                   "\\n" in TEXT stands for CR LF and "\\t" for a TAB; written in Windows-1252
    page:TEXT      200; TEXT as the whole body, with the same escapes (no tags added)
    status:CODE    that status, with a short page
    stall:SECONDS  reads the request, sends nothing for SECONDS, then closes
    close          reads the request and closes the connection without a reply
    garbage:SEED   reads the request and answers 512 random bytes (from SEED), not HTTP
"""

import argparse
import json
import random
import socketserver
import sys
import threading
from email.parser import BytesParser
from email.policy import HTTP

from peer_server import make_server, serve

STATUS_TEXT = {200: b"OK", 404: b"Not Found", 500: b"Internal Server Error"}


CODE_PAGE = "cp1252"


def unescape(text):
    return text.replace("\\n", "\r\n").replace("\\t", "\t").encode(CODE_PAGE)


def decode(data, charset):
    try:
        return data.decode(charset or CODE_PAGE)
    except (LookupError, UnicodeDecodeError):
        return data.decode("latin-1")


class Script:
    def __init__(self, replies, requests_file, password):
        self.general = []
        self.by_command = {}
        for reply in replies:
            command, sep, rest = reply.partition("=")
            if sep and command.isdigit():
                self.by_command.setdefault(command, []).append(rest)
            else:
                self.general.append(reply)
        self.used = {}
        self.requests_file = requests_file
        self.password = password
        self.lock = threading.Lock()

    def next_reply(self, record):
        with self.lock:
            with open(self.requests_file, "a", encoding="utf-8") as log:
                log.write(json.dumps(record) + "\n")
            if self.password is not None and \
                    next((v for n, v in record["fields"] if n == "PWD"), None) != self.password:
                return "body:99"
            command = next((v for n, v in record["fields"] if n == "CMD"), "")
            key = command if command in self.by_command else ""
            queue = self.by_command.get(command) if key else self.general
            if not queue:
                return "status:500"
            index = self.used.get(key, 0)
            self.used[key] = index + 1
            return queue[min(index, len(queue) - 1)]


def parse_form(content_type, body):
    message = BytesParser(policy=HTTP).parsebytes(
        b"Content-Type: " + content_type.encode("latin-1") + b"\r\n\r\n" + body)
    fields, raw = [], []
    if message.is_multipart():
        for part in message.iter_parts():
            name = part.get_param("name", header="content-disposition")
            data = part.get_payload(decode=True)
            charset = part.get_content_charset() if "content-type" in part else None
            fields.append([name, decode(data, charset)])
            raw.append([name, data.decode("latin-1")])
    return fields, raw


def response(status, body):
    head = b"HTTP/1.1 %d %s\r\n" % (status, STATUS_TEXT.get(status, b"Status"))
    head += b"Content-Type: text/html; charset=windows-1252\r\n"
    head += b"Content-Length: %d\r\n" % len(body)
    head += b"Connection: close\r\n\r\n"
    return head + body


class Handler(socketserver.StreamRequestHandler):
    def handle(self):
        request_line = self.rfile.readline(65537).rstrip(b"\r\n")
        headers = {}
        while True:
            line = self.rfile.readline(65537)
            if line in (b"\r\n", b"\n", b""):
                break
            name, _, value = line.decode("latin-1").partition(":")
            headers[name.strip().lower()] = value.strip()
        if headers.get("expect", "").lower() == "100-continue":
            self.wfile.write(b"HTTP/1.1 100 Continue\r\n\r\n")
        length = int(headers.get("content-length", "0"))
        body = self.rfile.read(length) if length else b""
        parts = request_line.split(b" ")
        content_type = headers.get("content-type", "")
        fields, raw = parse_form(content_type, body)
        record = {
            "target": parts[1].decode("latin-1") if len(parts) == 3 else "",
            "content_type": content_type,
            "fields": fields,
            "raw": raw,
        }
        kind, _, argument = self.server.script.next_reply(record).partition(":")
        if kind == "stall":
            self.server.stopping.wait(float(argument))
            return
        if kind == "close":
            return
        if kind == "garbage":
            generator = random.Random(argument)
            self.wfile.write(bytes(generator.randrange(256) for _ in range(512)))
            return
        if kind == "body":
            page = (b"<HTML><HEAD><TITLE>Gateway</TITLE></HEAD><BODY>\r\n" + unescape(argument)
                    + b"\r\n</BODY></HTML>\r\n")
            self.wfile.write(response(200, page))
        elif kind == "page":
            self.wfile.write(response(200, unescape(argument)))
        elif kind == "status":
            self.wfile.write(response(int(argument), b"<HTML><BODY>Errore</BODY></HTML>"))
        else:
            self.wfile.write(response(500, b"unknown reply " + kind.encode()))


def main():
    parser = argparse.ArgumentParser(description="Fake SMS gateway on 127.0.0.1")
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--requests-file", required=True)
    parser.add_argument("--lifetime", type=float, default=60.0)
    parser.add_argument("--password")
    parser.add_argument("replies", nargs="+")
    args = parser.parse_args()

    server = make_server(Handler)
    server.script = Script(args.replies, args.requests_file, args.password)
    return serve(server, args.port_file, args.lifetime)


if __name__ == "__main__":
    sys.exit(main())
