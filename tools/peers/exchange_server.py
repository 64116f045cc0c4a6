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
      "faults": [{"at": 2, "kind": "close"}, {"on": "RiceviFile", "nth": 1, "kind": "stall"}],
      "portal": {...}
    }

  replies      reply texts by whole command text or, failing that, by command name. A hostile
               server's texts go here too: a name with "|" in it ("0|x|/home/u/.bashrc|a.sql")
               is sent as it stands, and a "RiceviFile" of it serves the file of its first
               field ("x"). The n-th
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
                 trickle        one byte every "interval" seconds (default 0.2), each well
                                inside any time-out, and never an end: an ordinary reply is
                                "0|" and then lines of "x" without the end byte; "RiceviFile"
                                is the length "value" (default 1000) at once and then bytes;
                                "SendFile" is the go-ahead and then one byte read each time
                 throttle       a slow but honest link: "RiceviFile" sends the file, and
                                "SendFile" reads the file, "chunk" bytes (default 16384) every
                                "interval" seconds (default 0.25), then goes on as usual
                 flood          an ordinary reply that never ends: lines of 1000 "x" as fast
                                as the desk reads them, until it closes the connection

  portal       the listings portal behind the server (below); without it, portal commands get
               "9|" like any command nobody scripted. "replies" and "faults" go first.

The portal answers the publication's, the import's and the support request's commands from a
state that its commands change, as the real one does:

    "portal": {
      "agencies": [{"user": "rossi", "password": "segreta", "id": 42, "import_flag": "S",
                    "name": "Agenzia Rossi", "maximum": 10}],
      "listings": [{"ID_ANNUNCIO_IMMOBILE": 1234, "RIFERIMENTO": "V-1",
                    "DATA_AGGIORNAMENTO": "25/03/2009 17:45:00", "NFOTO": 2, "NVIDEO": 0,
                    "ELIMINATO": "N"}],
      "next_listing_id": 5000,
      "clients_file": "/path/clienti.csv", "requests_file": "/path/richieste.csv",
      "listing_files": {"1234": "/path/annuncio.csv"},
      "photos": {"1234": [{"server": "foto\\1234\\a.jpg", "file": "/path/a.jpg",
                           "caption": "Sala", "bytes": 2048, "height": 480, "width": 640,
                           "sent": "S", "floor_plan": "N", "main": "S"}]},
      "videos": {"1234": [{"server": "video\\1234\\v.jpg", "file": "/path/v.jpg",
                           "title": "Tour", "link": "http://v.example/1", "embedded": "",
                           "sent": "N"}]}
    }

  LoginAgenzia|user§password|        "0|id|import flag|name|maximum", "0|0|||0" when unknown
  ElencoAnnunci|id§mode§|            "0|" + the server name of a CSV file of "listings"
  EliminaAnnuncio|id§listing§|       "0|" and the listing's ELIMINATO becomes "S"; "3|" when
                                     it is not there or already deleted
  AggiornamentoAnnuncio|id§listing§xml§|
                                     reads the XML file sent before to «agency\\listing\\xml»
                                     (listing "00000000" when new) and applies it: a new
                                     listing gets "next_listing_id"; "0|" + the listing's id;
                                     "4|" without the file, "7|" when it is no XML
  ImportaClienti|id|, ImportaRichieste|id|, ImportaAnnuncio|id§listing§|
                                     "0|" + the server name of the file named above
  ImportaFoto|id§listing§n§|, ImportaVideo|id§listing§n§|
                                     "0|" + the n-th photo's or video's fields joined by "§";
                                     its "server" name then serves its "file"; "6|" when none
  AggiornaFlagAgenzia|id§N|          "0|"; the agency's import flag becomes "N"
  RichiestaAssistenza|...|           "0|"
A command for an agency id that no agency has gets "2|". The portal's text is Windows-1252.

--record-dir receives:
  commands.txt  every command received, decoded, one per line (UTF-8)
  commands.hex  the same commands as the exact bytes received, in hexadecimal, one per line
  counts.json   {"connections": n, "commands": n}, rewritten after every event
  uploads/      what "SendFile" received, inflated, under the file name part of the server name
  sent.json     every "SendFile" in order: {"server": server name, "local": local name,
                "file": "sent/<n>"}, its content in sent/<n>
  portal.json   the portal's listings and agencies, rewritten after every change
"""

import argparse
import base64
import binascii
import itertools
import json
import os
import re
import socketserver
import struct
import sys
import threading
import time
import xml.etree.ElementTree as ElementTree
import zlib

from peer_server import make_server, serve, write_atomically

END = b"\xf0"


def unscramble(data, key, a, b):
    out = bytearray(data)
    state = key
    for i in range(len(data) % 256):
        c = data[i]
        out[i] = c ^ (state >> 8)
        state = (a - (state + c) * b) % 65536
    return bytes(out)


def decode_cp1252(data):
    """Windows' reading: the five bytes the code page leaves undefined stand for themselves."""
    try:
        return data.decode("cp1252")
    except UnicodeDecodeError:
        return "".join(bytes([b]).decode("cp1252", errors="ignore") or chr(b) for b in data)


def leaf(name):
    return name.replace("\\", "/").rsplit("/", 1)[-1]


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
        self.sent = []
        os.makedirs(os.path.join(record_dir, "uploads"), exist_ok=True)
        os.makedirs(os.path.join(record_dir, "sent"), exist_ok=True)
        self.portal = Portal(script["portal"], self) if "portal" in script else None
        self.write_counts()

    def write_counts(self):
        write_atomically(os.path.join(self.record_dir, "counts.json"),
                         json.dumps({"connections": self.connections,
                                     "commands": self.commands}))

    def connected(self):
        with self.lock:
            self.connections += 1
            self.write_counts()

    def received(self, command, raw):
        """Records the command; returns its number and the fault that it cues, if any."""
        name = command.split("|", 1)[0]
        with self.lock:
            self.commands += 1
            self.per_name[name] = self.per_name.get(name, 0) + 1
            with open(os.path.join(self.record_dir, "commands.txt"), "a",
                      encoding="utf-8") as log:
                log.write(command + "\n")
            with open(os.path.join(self.record_dir, "commands.hex"), "a",
                      encoding="ascii") as log:
                log.write(raw.hex() + "\n")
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
        if self.portal is not None:
            text = self.portal.answer(command)
            if text is not None:
                return reply_bytes(text)
        return reply_bytes("9|")

    def file_for(self, name):
        path = self.script.get("files", {}).get(name)
        if path is None and self.portal is not None:
            path = self.portal.file_for(name)
        return path

    def store_sent(self, command_fields, content):
        with self.lock:
            number = len(self.sent) + 1
            relative = "sent/%04d" % number
            with open(os.path.join(self.record_dir, relative), "wb") as out:
                out.write(content)
            self.sent.append({"server": command_fields[2] if len(command_fields) > 2 else "",
                              "local": command_fields[1] if len(command_fields) > 1 else "",
                              "file": relative})
            write_atomically(os.path.join(self.record_dir, "sent.json"), json.dumps(self.sent))

    def sent_file(self, server_name):
        """The content of the last file sent under that server name, or None."""
        with self.lock:
            for entry in reversed(self.sent):
                if entry["server"].lower() == server_name.lower():
                    with open(os.path.join(self.record_dir, entry["file"]), "rb") as source:
                        return source.read()
        return None


LIST_COLUMNS = ("ID_ANNUNCIO_IMMOBILE", "RIFERIMENTO", "DATA_AGGIORNAMENTO", "NFOTO", "NVIDEO",
                "ELIMINATO")


def csv_field(value):
    if value is None:
        return ""
    if isinstance(value, int):
        return str(value)
    text = str(value).replace("%", "%%").replace("\r", "%c").replace("\n", "%n")
    return '"' + text.replace('"', '""') + '"'


def xml_text(element, name):
    child = element.find(name)
    return "" if child is None or child.text is None else child.text


class Portal:
    """The listings portal behind the exchange server; see the module's description."""

    def __init__(self, config, state):
        self.config = config
        self.state = state
        self.lock = threading.Lock()
        self.agencies = [dict(a) for a in config.get("agencies", [])]
        self.listings = [dict(row) for row in config.get("listings", [])]
        self.next_id = int(config.get("next_listing_id", 5000))
        self.files = {}
        self.list_number = 0
        self.folder = os.path.join(state.record_dir, "portal-files")
        os.makedirs(self.folder, exist_ok=True)
        self.save()

    def save(self):
        write_atomically(os.path.join(self.state.record_dir, "portal.json"),
                         json.dumps({"listings": self.listings, "agencies": self.agencies}))

    def file_for(self, name):
        with self.lock:
            return self.files.get(name)

    def agency(self, field):
        try:
            wanted = int(field)
        except ValueError:
            return None
        for agency in self.agencies:
            if int(agency["id"]) == wanted:
                return agency
        return None

    def listing(self, listing_id):
        for row in self.listings:
            if int(row["ID_ANNUNCIO_IMMOBILE"]) == listing_id:
                return row
        return None

    def serve(self, name, path):
        self.files[name] = path
        return "0|" + name

    def answer(self, command):
        fields = command.split("|")
        name = fields[0]
        values = fields[1].split("\u00a7") if len(fields) > 1 else []
        with self.lock:
            handler = getattr(self, "cmd_" + name, None)
            if handler is None:
                return None
            if name not in ("LoginAgenzia", "RichiestaAssistenza"):
                agency = self.agency(values[0] if values else "")
                if agency is None:
                    return "2|"
                values = values[1:]
            else:
                agency = None
            text = handler(agency, values)
            self.save()
            return text

    def cmd_LoginAgenzia(self, _agency, values):
        user, password = (values + ["", ""])[:2]
        for agency in self.agencies:
            if agency["user"] == user and agency["password"] == password:
                return "0|%d|%s|%s|%d" % (int(agency["id"]), agency.get("import_flag", "S"),
                                          agency.get("name", ""), int(agency.get("maximum", 0)))
        return "0|0|||0"

    def cmd_ElencoAnnunci(self, agency, values):
        self.list_number += 1
        server = "elenchi\\%04d_%d.csv" % (int(agency["id"]), self.list_number)
        path = os.path.join(self.folder, "elenco-%d.csv" % self.list_number)
        lines = [",".join(LIST_COLUMNS)]
        for row in self.listings:
            lines.append(",".join(csv_field(row.get(c)) for c in LIST_COLUMNS))
        with open(path, "wb") as out:
            out.write(("\r\n".join(lines) + "\r\n").encode("cp1252"))
        return self.serve(server, path)

    def cmd_EliminaAnnuncio(self, _agency, values):
        try:
            row = self.listing(int(values[0]))
        except (ValueError, IndexError):
            row = None
        if row is None or row.get("ELIMINATO") != "N":
            return "3|"
        row["ELIMINATO"] = "S"
        return "0|"

    def cmd_AggiornamentoAnnuncio(self, agency, values):
        listing_field, xml_name = (values + ["", ""])[:2]
        folder = "%08d" % (int(listing_field) if listing_field else 0)
        content = self.state.sent_file("%04d\\%s\\%s" % (int(agency["id"]), folder, xml_name))
        if content is None:
            return "4|"
        try:
            root = ElementTree.fromstring(content)
        except ElementTree.ParseError:
            return "7|"
        element = root.find("Annuncio")
        if element is None:
            return "7|"
        stamp = time.strftime("%d/%m/%Y %H:%M:%S")
        if listing_field:
            row = self.listing(int(listing_field))
            if row is None:
                return "3|"
        else:
            row = {"ID_ANNUNCIO_IMMOBILE": self.next_id}
            self.next_id += 1
            self.listings.append(row)
        row.update({"RIFERIMENTO": xml_text(element, "riferimento"), "DATA_AGGIORNAMENTO": stamp,
                    "NFOTO": len(element.findall("images/image")),
                    "NVIDEO": len(element.findall("videos/video")), "ELIMINATO": "N"})
        return "0|%d" % int(row["ID_ANNUNCIO_IMMOBILE"])

    def cmd_ImportaClienti(self, agency, _values):
        return self.serve("import\\%04d\\clienti.csv" % int(agency["id"]),
                          self.config.get("clients_file", ""))

    def cmd_ImportaRichieste(self, agency, _values):
        return self.serve("import\\%04d\\richieste.csv" % int(agency["id"]),
                          self.config.get("requests_file", ""))

    def cmd_ImportaAnnuncio(self, agency, values):
        listing = values[0] if values else ""
        path = self.config.get("listing_files", {}).get(listing)
        if path is None:
            return "5|"
        return self.serve("import\\%04d\\annuncio_%s.csv" % (int(agency["id"]), listing), path)

    def media(self, kind, values):
        listing, number = (values + ["", ""])[:2]
        entries = self.config.get(kind, {}).get(listing, [])
        try:
            entry = entries[int(number) - 1]
        except (ValueError, IndexError):
            return None
        if int(number) < 1:
            return None
        self.files[entry["server"]] = entry.get("file", "")
        return entry

    def cmd_ImportaFoto(self, _agency, values):
        photo = self.media("photos", values)
        if photo is None:
            return "6|"
        return "0|" + "\u00a7".join(str(photo.get(k, "")) for k in (
            "server", "caption", "bytes", "height", "width", "sent", "floor_plan", "main"))

    def cmd_ImportaVideo(self, _agency, values):
        video = self.media("videos", values)
        if video is None:
            return "6|"
        return "0|" + "\u00a7".join(str(video.get(k, "")) for k in (
            "server", "title", "link", "embedded", "sent"))

    def cmd_AggiornaFlagAgenzia(self, agency, _values):
        agency["import_flag"] = "N"
        return "0|"

    def cmd_RichiestaAssistenza(self, _agency, _values):
        return "0|"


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
            raw = unscramble(scrambled, *state.scrambler)
            command = decode_cp1252(raw)
            fault = state.received(command, raw)
            kind = fault["kind"] if fault else None
            if kind == "close":
                return
            if kind == "stall":
                self.server.stopping.wait(float(fault.get("seconds", 3600)))
                return
            if kind == "delay":
                self.server.stopping.wait(float(fault["seconds"]))
            if kind == "trickle":
                self.trickle(command, fault)
                return
            if kind == "flood":
                self.flood()
                return
            if command.startswith("RiceviFile"):
                if not self.send_file(command, fault):
                    return
            elif command.startswith("SendFile"):
                if not self.receive_file(command, fault):
                    return
            else:
                self.wfile.write(state.reply_for(command))
                self.wfile.flush()
            if kind == "close-after":
                return

    def trickle(self, command, fault):
        interval = float(fault.get("interval", 0.2))
        if command.startswith("SendFile"):
            self.wfile.write(reply_bytes(self.server.state.script.get("send_file_ack", "0|")))
            self.wfile.flush()
            # Straight from the socket: the buffered reader would take kilobytes at a time.
            while not self.server.stopping.wait(interval):
                try:
                    if not self.connection.recv(1):
                        return
                except OSError:
                    return
            return
        if command.startswith("RiceviFile"):
            # The length at once, as a server that announces a large file would.
            self.wfile.write(struct.pack(">I", int(fault.get("value", 1000))))
            self.wfile.flush()
            head = b""
        else:
            head = b"0|"
        stream = itertools.chain(head, itertools.cycle(b"x" * 49 + b"\n"))
        for byte in stream:
            if self.server.stopping.wait(interval):
                return
            try:
                self.wfile.write(bytes([byte]))
                self.wfile.flush()
            except OSError:
                return

    def flood(self):
        lines = (b"x" * 1000 + b"\r\n") * 64
        while not self.server.stopping.is_set():
            try:
                self.wfile.write(lines)
            except OSError:
                return

    def send_file(self, command, fault):
        fields = command.split("|")
        name = fields[1] if len(fields) > 1 else ""
        path = self.server.state.file_for(name)
        body = b""
        if path:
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
        data = struct.pack(">I", len(body)) + body
        if kind == "throttle":
            return self.throttled(fault, lambda start, end: self.wfile.write(data[start:end]),
                                  len(data))
        self.wfile.write(data)
        return True

    def throttled(self, fault, move, length):
        """Moves `length` bytes, "chunk" of them every "interval" seconds; False when the
        server stops or the connection breaks first."""
        chunk = int(fault.get("chunk", 16384))
        interval = float(fault.get("interval", 0.25))
        for start in range(0, length, chunk):
            if start > 0 and self.server.stopping.wait(interval):
                return False
            try:
                if move(start, min(start + chunk, length)) is False:
                    return False
                self.wfile.flush()
            except OSError:
                return False
        return True

    def receive_file(self, command, fault):
        script = self.server.state.script
        fields = command.split("|")
        self.wfile.write(reply_bytes(script.get("send_file_ack", "0|")))
        self.wfile.flush()
        head = self.rfile.read(4)
        if len(head) != 4:
            return False
        (length,) = struct.unpack(">I", head)
        if fault and fault["kind"] == "throttle":
            parts = []

            def take(start, end):
                part = self.rfile.read(end - start)
                parts.append(part)
                return len(part) == end - start

            if not self.throttled(fault, take, length):
                return False
            body = b"".join(parts)
        else:
            body = self.rfile.read(length)
        if len(body) != length:
            return False
        content = zlib.decompress(body)
        name = leaf(fields[2]) if len(fields) > 2 else ""
        if name not in ("", ".", ".."):
            with open(os.path.join(self.server.state.record_dir, "uploads", name), "wb") as out:
                out.write(content)
        self.server.state.store_sent(fields, content)
        self.wfile.write(reply_bytes(script.get("send_file_reply", "0|")))
        self.wfile.flush()
        return True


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

    server = make_server(Handler)
    server.state = State(script, args.record_dir,
                         (args.key, args.constant_a, args.constant_b))
    return serve(server, args.port_file, args.lifetime)


if __name__ == "__main__":
    sys.exit(main())
