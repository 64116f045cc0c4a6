#!/usr/bin/env python3
"""SMTP sink for the tests of the mailer and of the sending windows (python3-aiosmtpd).

Command line:

    smtp_sink.py --port-file FILE --store DIR [--lifetime SECONDS] [options]

It listens on 127.0.0.1 on a port the system picks and writes that port (decimal, then a
newline) to --port-file once it accepts connections (written under another name and renamed,
so a reader never sees it half written). It stops by itself after --lifetime seconds
(default 60).

Each message accepted is stored in DIR as "message-NNNN.json" (NNNN from 0001, in the order
of arrival): {"connection": N, "tls": bool, "auth": user or null, "mail_from": ...,
"rcpt_tos": [...], "data": the message bytes as Latin-1 text, and as a mail program shows it:
"subject", "from", "to", "cc" decoded, "text" (the plain-text part) and "attachments"
[{"filename", "content_type", "size", "path"}], each attachment's bytes written beside the
record as "message-NNNN-K-FILENAME"; "from_names", "to_names", "cc_names": each mailbox of
the header as [display name, address], the name decoded as RFC 2047 reads it (the blank
between two encoded words dropped, which Python's own address parser keeps)}. Every step of every
connection is appended to DIR/events, one line each: "connect N", "tls N", "auth N USER ok",
"auth N USER refused tls|plain", "mail N FROM", "rcpt N TO", "rcpt-refused N TO",
"data N", "data-refused N", "drop N", "quit N". Passwords are never written anywhere.

Options:

    --user USER --password PASSWORD  the one login accepted (AUTH PLAIN and LOGIN offered)
    --refuse-login                   every login is refused (535)
    --refuse-recipient ADDRESS       RCPT TO that address is refused (550); may repeat
    --fail-data N                    the N-th DATA of the run (counted from 1) is refused (554)
    --drop-at N                      at the N-th DATA the sink closes the connection unanswered
    --starttls                       STARTTLS is offered with a certificate for 127.0.0.1
                                     made at start (DIR/cert.pem, the one the client trusts);
                                     without it the sink is a plaintext server that offers no
                                     STARTTLS and takes a login in the clear
    --stall-after-data SECONDS       every message is read to its final "." and answered only
                                     SECONDS later (event "stall N" at once), then taken as
                                     usual; the connection stays open meanwhile
    --endless-reply                  the reply to EHLO is a multi-line reply that never ends:
                                     one more "250-" line every 0.2 s (event "endless N")
    --no-greeting                    a connection is accepted and then never greeted: the
                                     sink reads nothing and says nothing until the client
                                     closes it (event "silent N")
"""

import argparse
import asyncio
import json
import os
import re
import ssl
import subprocess
import sys
import threading
import warnings
from email import policy
from email.header import decode_header, make_header
from email.parser import BytesParser
from email.utils import getaddresses

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

from peer_server import announce_port, write_atomically


class Sink:
    def __init__(self, args):
        self.args = args
        self.lock = threading.Lock()
        self.connections = 0
        self.datas = 0
        self.messages = 0

    def event(self, text):
        with self.lock:
            with open(os.path.join(self.args.store, "events"), "a", encoding="utf-8") as log:
                log.write(text + "\n")

    # --- aiosmtpd handler hooks ---
    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        session.host_name = hostname
        if getattr(session, "zelk_tls_noted", False) is False and session.ssl is not None:
            session.zelk_tls_noted = True
            self.event("tls %d" % session.zelk_connection)
        return responses

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        self.event("mail %d %s" % (session.zelk_connection, address))
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in (a.lower() for a in self.args.refuse_recipient):
            self.event("rcpt-refused %d %s" % (session.zelk_connection, address))
            return "550 5.1.1 Mailbox unavailable"
        self.event("rcpt %d %s" % (session.zelk_connection, address))
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        with self.lock:
            self.datas += 1
            number = self.datas
        connection = session.zelk_connection
        if self.args.drop_at and number == self.args.drop_at:
            self.event("drop %d" % connection)
            server.transport.abort()
            return "421 closing"
        if self.args.stall_after_data:
            self.event("stall %d" % connection)
            await asyncio.sleep(self.args.stall_after_data)
        if self.args.fail_data and number == self.args.fail_data:
            self.event("data-refused %d" % connection)
            return "554 5.6.0 Message refused"
        with self.lock:
            self.messages += 1
            index = self.messages
        record = {
            "connection": connection,
            "tls": session.ssl is not None,
            "auth": getattr(session, "zelk_user", None),
            "mail_from": envelope.mail_from,
            "rcpt_tos": list(envelope.rcpt_tos),
            "data": envelope.original_content.decode("latin-1"),
        }
        name = os.path.join(self.args.store, "message-%04d.json" % index)
        record.update(decoded(envelope.original_content, name[:-5]))
        write_atomically(name, json.dumps(record))
        self.event("data %d" % connection)
        return "250 OK queued"

    async def handle_QUIT(self, server, session, envelope):
        self.event("quit %d" % session.zelk_connection)
        return "221 Bye"

    def authenticate(self, server, session, envelope, mechanism, auth_data):
        user = ""
        password = b""
        if isinstance(auth_data, LoginPassword):
            user = auth_data.login.decode("utf-8", "replace")
            password = auth_data.password
        channel = "tls" if session.ssl is not None else "plain"
        accepted = (not self.args.refuse_login and self.args.user is not None
                    and user == self.args.user
                    and password == (self.args.password or "").encode("utf-8"))
        if accepted:
            session.zelk_user = user
            self.event("auth %d %s ok %s" % (session.zelk_connection, user, channel))
        else:
            self.event("auth %d %s refused %s" % (session.zelk_connection, user, channel))
        return AuthResult(success=accepted, handled=False)


def mailboxes(raw_message, name):
    """The mailboxes of header NAME as [display name, address], each name decoded by the
    rules of RFC 2047."""
    values = [re.sub(r"\r?\n", "", str(v)) for v in raw_message.get_all(name, [])]
    return [[str(make_header(decode_header(display))), address]
            for display, address in getaddresses(values)]


def decoded(data, prefix):
    """What a mail program shows of the message: headers decoded, the text part as text, each
    attachment written beside the record as PREFIX-N-FILENAME."""
    raw_message = BytesParser(policy=policy.compat32).parsebytes(data, headersonly=True)
    message = BytesParser(policy=policy.default).parsebytes(data)
    text = message.get_body(preferencelist=("plain",))
    result = {
        "subject": str(message.get("Subject", "")),
        "from": str(message.get("From", "")),
        "to": str(message.get("To", "")),
        "cc": str(message.get("Cc", "")),
        "from_names": mailboxes(raw_message, "From"),
        "to_names": mailboxes(raw_message, "To"),
        "cc_names": mailboxes(raw_message, "Cc"),
        "text": text.get_content() if text is not None else "",
        "attachments": [],
    }
    for number, part in enumerate(message.iter_attachments(), start=1):
        content = part.get_content()
        if isinstance(content, str):
            content = content.encode("utf-8")
        path = "%s-%d-%s" % (prefix, number, os.path.basename(part.get_filename() or "file"))
        with open(path, "wb") as out:
            out.write(content)
        result["attachments"].append({"filename": part.get_filename(),
                                      "content_type": part.get_content_type(),
                                      "size": len(content), "path": path})
    return result


class CountingSMTP(SMTP):
    def __init__(self, sink, **kwargs):
        super().__init__(sink, **kwargs)
        self.sink = sink

    def connection_made(self, transport):
        super().connection_made(transport)
        # STARTTLS makes the connection anew on the same protocol object: one number for both.
        if not hasattr(self, "zelk_connection"):
            with self.sink.lock:
                self.sink.connections += 1
                self.zelk_connection = self.sink.connections
            self.sink.event("connect %d" % self.zelk_connection)
        self.session.zelk_connection = self.zelk_connection

    async def _handle_client(self):
        if not self.sink.args.no_greeting:
            return await super()._handle_client()
        self.sink.event("silent %d" % self.zelk_connection)
        while self.transport is not None and not self.transport.is_closing():
            await asyncio.sleep(0.2)

    async def smtp_EHLO(self, hostname):
        if not self.sink.args.endless_reply:
            return await super().smtp_EHLO(hostname)
        self.sink.event("endless %d" % self.zelk_connection)
        await self.push("250-sink.test")
        while self.transport is not None and not self.transport.is_closing():
            await self.push("250-8BITMIME")
            await asyncio.sleep(0.2)


def make_certificate(folder):
    cert = os.path.join(folder, "cert.pem")
    key = os.path.join(folder, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                    "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
                    "-addext", "subjectAltName=IP:127.0.0.1"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    return context


def main():
    parser = argparse.ArgumentParser(description="SMTP sink on 127.0.0.1")
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--store", required=True)
    parser.add_argument("--lifetime", type=float, default=60.0)
    parser.add_argument("--user")
    parser.add_argument("--password")
    parser.add_argument("--refuse-login", action="store_true")
    parser.add_argument("--refuse-recipient", action="append", default=[])
    parser.add_argument("--fail-data", type=int, default=0)
    parser.add_argument("--drop-at", type=int, default=0)
    parser.add_argument("--starttls", action="store_true")
    parser.add_argument("--stall-after-data", type=float, default=0.0)
    parser.add_argument("--endless-reply", action="store_true")
    parser.add_argument("--no-greeting", action="store_true")
    args = parser.parse_args()
    warnings.simplefilter("ignore")

    os.makedirs(args.store, exist_ok=True)
    sink = Sink(args)
    tls_context = make_certificate(args.store) if args.starttls else None

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)

    def factory():
        return CountingSMTP(sink, hostname="sink.test", tls_context=tls_context,
                            require_starttls=False, auth_require_tls=False,
                            authenticator=sink.authenticate, decode_data=False)

    server = loop.run_until_complete(loop.create_server(factory, "127.0.0.1", 0))
    port = server.sockets[0].getsockname()[1]
    announce_port(args.port_file, port)

    loop.call_later(args.lifetime, loop.stop)
    loop.run_forever()
    server.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
