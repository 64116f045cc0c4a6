#!/usr/bin/env python3
"""Fake exchange server for the tests of the exchange link, the update check and the updater.

Command line:

    exchange_server.py --port-file FILE --script FILE --record-dir DIR
                       --key K --constant-a A --constant-b B [--lifetime SECONDS]

It listens on 127.0.0.1 on a port the system picks and writes that port (decimal, then a
newline) to --port-file once it accepts connections; the file is written under another name
and renamed, so a reader never sees it half written. It stops by itself after --lifetime
seconds (default 60), also in the middle of a stall or a transfer.

Wire format, as the desk speaks it:
  - a request is one line: Base64 of the scrambled command text, then CR LF. The command's
    bytes are Windows-1252; its fields are separated by "|", the first is the command name.
  - the reply of an ordinary command is its text as one or more lines, each ended by LF; the
    last line ends with the byte 0xF0 before its LF. The text reads: code, "|", reply text.
  - "RiceviFile|server file|local file|": the reply is a 32-bit big-endian length N and N
    bytes of a zlib stream of the file.
  - "SendFile|local file|server file|": one acknowledgement line, then the desk sends a
    32-bit big-endian length N and N bytes of a zlib stream, then one final reply line.

The scrambler is written here from its description, not taken from the desk, so that the two
check each other: the first (length mod 256) bytes are transformed; a 16-bit state starts at
the key; each byte is XORed with the state's high byte, then the state becomes
(A - (state + c) * B) mod 65536, where c is the scrambled byte of that position.

--script names a JSON file:

    {
      "replies": {"VersioneCorrente": ["0|1.2"], "ScaricaAggiornamentiDB|5|": ["0|a6.sql"]},
      "raw_replies": {"Strano": ["f00a"]},
      "files": {"a6.sql": "/path/of/the/file/to/send"},
      "send_file_ack": "0|",
      "send_file_reply": "0|",
      "faults": [{"at": 2, "kind": "close"}, {"on": "RiceviFile", "nth": 1, "kind": "stall"}]
    }

  replies      reply texts by whole command text or, failing that, by command name. The n-th
               command that finds a list gets its n-th entry; the last one answers every
               further command. A text's lines are separated by "\\n"; they go out ended by
               CR LF, the last by 0xF0 and LF. A command without any reply gets "9|".
  raw_replies  the same, but each entry is the hexadecimal text of the exact bytes to send.
  files        what "RiceviFile" sends for a server file name: that file, zlib-compressed. A
               name that is not there gets a length of 0.
  send_file_ack, send_file_reply  the two lines of a "SendFile" (default "0|" each).
  faults       on cue, by the command's number over the server's life ("at", from 1) or by
               its name and the how-manieth of that name it is ("on", "nth", from 1):
                 close          read the command, then close the connection without a reply
                 close-after    reply, then close the connection (it is closed while idle)
                 stall          read the command and send nothing for "seconds" (default:
                                until the end of the server's life), then close
                 delay          wait "seconds", then answer as usual
                 bad-zlib       "RiceviFile": a length and bytes that are no zlib stream
                 truncate       "RiceviFile": the whole length, half the bytes, then close
                 huge-length    "RiceviFile": the length 0xFFFFFFF0, a few bytes, then close
                 length         "RiceviFile": the length "value", the real bytes, then close

--record-dir receives:
  commands.txt  every command received, decoded, one per line (UTF-8)
  counts.json   {"connections": n, "commands": n}, rewritten after every event
  uploads/      what "SendFile" received, inflated, under the file name part of the server name
"""

import argparse
import base64
import binascii
import json
import os
import socketserver
import struct
import sys
import threading
import zlib

END = b"\xf0"


def unscramble(data, key, a, b):
    out = bytearray(data)
    state = key
    for i in range(len(data) % 256):
        c = data[i]
        out[i] = c ^ (state >> 8)
        state = (a - (state + c) * b) % 65536
    return bytes(out)


def leaf(name):
    return name.replace("\\", "/").rsplit("/", 1)[-1]


def write_atomically(path, text):
    temporary = path + ".tmp"
    with open(temporary, "w", encoding="utf-8") as out:
        out.write(text)
    os.replace(temporary, path)


class State:
    def __init__(self, script, record_dir, scrambler):
        self.script = script
        self.record_dir = record_dir
        self.scrambler = scrambler
        self.lock = threading.Lock()
        self.connections = 0
        self.commands = 0
        self.per_name = {}
        self.per_list = {}
        os.makedirs(os.path.join(record_dir, "uploads"), exist_ok=True)
        self.write_counts()

    def write_counts(self):
        write_atomically(os.path.join(self.record_dir, "counts.json"),
                         json.dumps({"connections": self.connections,
                                     "commands": self.commands}))

    def connected(self):
        with self.lock:
            self.connections += 1
            self.write_counts()

    def received(self, command):
        """Records the command; returns its number and the fault that it cues, if any."""
        name = command.split("|", 1)[0]
        with self.lock:
            self.commands += 1
            self.per_name[name] = self.per_name.get(name, 0) + 1
            with open(os.path.join(self.record_dir, "commands.txt"), "a",
                      encoding="utf-8") as log:
                log.write(command + "\n")
            self.write_counts()
            for fault in self.script.get("faults", []):
                if fault.get("at") == self.commands:
                    return fault
                if fault.get("on") == name and fault.get("nth", 1) == self.per_name[name]:
                    return fault
            return None

    def reply_for(self, command):
        name = command.split("|", 1)[0]
        for table, raw in (("raw_replies", True), ("replies", False)):
            entries = self.script.get(table, {})
            for key in (command, name):
                if key in entries:
                    with self.lock:
                        index = self.per_list.get((table, key), 0)
                        self.per_list[(table, key)] = index + 1
                    values = entries[key]
                    value = values[min(index, len(values) - 1)]
                    return binascii.unhexlify(value) if raw else reply_bytes(value)
        return reply_bytes("9|")


def reply_bytes(text):
    lines = text.encode("cp1252").split(b"\n")
    return b"".join(line + b"\r\n" for line in lines[:-1]) + lines[-1] + END + b"\n"


class Handler(socketserver.StreamRequestHandler):
    def handle(self):
        state = self.server.state
        state.connected()
        while not self.server.stopping.is_set():
            line = self.rfile.readline(1 << 20)
            if not line:
                return
            try:
                scrambled = base64.b64decode(line.rstrip(b"\r\n"), validate=True)
            except binascii.Error:
                return
            command = unscramble(scrambled, *state.scrambler).decode("cp1252")
            fault = state.received(command)
            kind = fault["kind"] if fault else None
            if kind == "close":
                return
            if kind == "stall":
                self.server.stopping.wait(float(fault.get("seconds", 3600)))
                return
            if kind == "delay":
                self.server.stopping.wait(float(fault["seconds"]))
            if command.startswith("RiceviFile"):
                if not self.send_file(command, fault):
                    return
            elif command.startswith("SendFile"):
                if not self.receive_file(command):
                    return
            else:
                self.wfile.write(state.reply_for(command))
                self.wfile.flush()
            if kind == "close-after":
                return

    def send_file(self, command, fault):
        fields = command.split("|")
        name = fields[1] if len(fields) > 1 else ""
        path = self.server.state.script.get("files", {}).get(name)
        body = b""
        if path is not None:
            with open(path, "rb") as source:
                body = zlib.compress(source.read())
        kind = fault["kind"] if fault else None
        if kind == "bad-zlib":
            junk = b"this is not a zlib stream at all" * 4
            self.wfile.write(struct.pack(">I", len(junk)) + junk)
            return True
        if kind == "truncate":
            self.wfile.write(struct.pack(">I", len(body)) + body[:len(body) // 2])
            return False
        if kind == "huge-length":
            self.wfile.write(struct.pack(">I", 0xFFFFFFF0) + body[:16])
            return False
        if kind == "length":
            self.wfile.write(struct.pack(">I", int(fault["value"])) + body)
            return False
        self.wfile.write(struct.pack(">I", len(body)) + body)
        return True

    def receive_file(self, command):
        script = self.server.state.script
        fields = command.split("|")
        self.wfile.write(reply_bytes(script.get("send_file_ack", "0|")))
        self.wfile.flush()
        head = self.rfile.read(4)
        if len(head) != 4:
            return False
        (length,) = struct.unpack(">I", head)
        body = self.rfile.read(length)
        if len(body) != length:
            return False
        name = leaf(fields[2]) if len(fields) > 2 else ""
        if name not in ("", ".", ".."):
            with open(os.path.join(self.server.state.record_dir, "uploads", name), "wb") as out:
                out.write(zlib.decompress(body))
        self.wfile.write(reply_bytes(script.get("send_file_reply", "0|")))
        self.wfile.flush()
        return True


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser(description="Fake exchange server on 127.0.0.1")
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--script", required=True)
    parser.add_argument("--record-dir", required=True)
    parser.add_argument("--key", type=int, required=True)
    parser.add_argument("--constant-a", type=int, required=True)
    parser.add_argument("--constant-b", type=int, required=True)
    parser.add_argument("--lifetime", type=float, default=60.0)
    args = parser.parse_args()

    with open(args.script, encoding="utf-8") as source:
        script = json.load(source)

    server = Server(("127.0.0.1", 0), Handler)
    server.state = State(script, args.record_dir,
                         (args.key, args.constant_a, args.constant_b))
    server.stopping = threading.Event()

    temporary = args.port_file + ".tmp"
    with open(temporary, "w") as out:
        out.write("%d\n" % server.server_address[1])
    os.replace(temporary, args.port_file)

    threading.Thread(target=server.serve_forever, daemon=True).start()
    server.stopping.wait(args.lifetime)
    server.stopping.set()
    server.shutdown()
    server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
