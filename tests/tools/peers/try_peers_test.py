#!/usr/bin/env python3
"""The fake-peers command of the README: on a copy of the built program folder it starts the
peers, points Setup.ini and the options row at them, a mail sent to the address it gives lands
in its mail folder, an SMS sent as the program sends one (the credit first) through the gateway
Setup.ini names lands in its file, and Setup.ini is put back when it stops.

Arguments: the peers folder (tools/peers) and the built program folder (build/bin)."""

import email
import json
import os
import shutil
import smtplib
import subprocess
import sys
import tempfile
import time
import urllib.request


def check(condition, what):
    if not condition:
        sys.exit("FAILED: " + what)


def gateway_of(ini):
    """[Connessione] "Gateway SMS" as the program reads it."""
    section = None
    for line in ini.splitlines():
        stripped = line.strip()
        if stripped.startswith("[") and stripped.endswith("]"):
            section = stripped[1:-1].strip().lower()
        elif section == "connessione" and "=" in line:
            key, value = line.split("=", 1)
            if key.strip().lower() == "gateway sms":
                return value.strip()
    return None


def post_form(address, fields):
    """One POST of a multipart form to the gateway's script, as the program makes it; returns
    the text between the page's <BODY> and </BODY>."""
    boundary = "----zelk-peers-test"
    body = b""
    for name, value in fields:
        body += ("--%s\r\nContent-Disposition: form-data; name=\"%s\"\r\n\r\n" %
                 (boundary, name)).encode("ascii") + value.encode("cp1252") + b"\r\n"
    body += ("--%s--\r\n" % boundary).encode("ascii")
    request = urllib.request.Request(
        address + "/cgi/cirlosms_gw.php", data=body, method="POST",
        headers={"Content-Type": "multipart/form-data; boundary=" + boundary})
    opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))
    with opener.open(request, timeout=10) as reply:
        page = reply.read().decode("cp1252")
    check("<BODY>\r\n" in page and "\r\n</BODY>" in page, "a gateway page: " + page)
    return page.split("<BODY>\r\n", 1)[1].split("\r\n</BODY>", 1)[0]


def main():
    peers, program = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as scratch:
        build = os.path.join(scratch, "build")
        os.makedirs(os.path.join(build, "bin"))
        for name in ("Setup.ini", "Zelk.fdb"):
            shutil.copy2(os.path.join(program, name), os.path.join(build, "bin", name))
        setup_ini = os.path.join(build, "bin", "Setup.ini")
        with open(setup_ini, "rb") as f:
            before = f.read()
        ready = os.path.join(scratch, "ready")
        command = subprocess.Popen(["/usr/bin/python3", os.path.join(peers, "try_peers.py"),
                                    "--build", build, "--lifetime", "60",
                                    "--ready-file", ready], stdout=subprocess.PIPE, text=True)
        deadline = time.monotonic() + 30
        while not os.path.exists(ready):
            check(command.poll() is None, "the command stopped before it was ready")
            check(time.monotonic() < deadline, "not ready within 30 s")
            time.sleep(0.1)
        with open(ready, encoding="utf-8") as f:
            values = dict(line.strip().split("=", 1) for line in f if "=" in line)

        with open(setup_ini, encoding="cp1252") as f:
            ini = f.read()
        check("Host=127.0.0.1" in ini, "Setup.ini names the exchange server: " + ini)
        check("Port=%s" % values["exchange_port"] in ini, "Setup.ini has the exchange port")
        check(gateway_of(ini) == values["sms_gateway"], "[Connessione] names the gateway")
        result = subprocess.run(
            ["isql-fb", "-q", "-user", "SYSDBA", os.path.join(build, "bin", "Zelk.fdb")],
            input="select SMTP_SERVER, SMTP_PORT from OPZIONI where ID=0;\n", text=True,
            capture_output=True, env=dict(os.environ,
                                          FIREBIRD_LOCK=os.path.join(build, "firebird-lock")))
        check(values["smtp_port"] in result.stdout and "127.0.0.1" in result.stdout,
              "the options row names the mail server: " + result.stdout + result.stderr)

        with smtplib.SMTP("127.0.0.1", int(values["smtp_port"]), timeout=10) as smtp:
            smtp.sendmail("agenzia@example.com", ["cliente@example.com"],
                          "Subject: Annuncio A100\r\n\r\nUn annuncio per lei.\r\n")
        stored = os.path.join(values["mail_folder"], "message-0001.json")
        deadline = time.monotonic() + 10
        while not os.path.exists(stored):
            check(time.monotonic() < deadline, "the mail did not land in the mail folder")
            time.sleep(0.1)
        with open(stored, encoding="utf-8") as f:
            check(json.load(f)["subject"] == "Annuncio A100", "the stored mail's subject")

        # A sending run asks for the credit first and starts only when some is left.
        gateway = gateway_of(ini)
        credit = post_form(gateway, [("CMD", "2"), ("UID", "agenzia"), ("PWD", "segreta"),
                                     ("VCODE", "")]).split(" ")
        check(len(credit) == 2 and credit[0] == "01" and int(credit[1]) > 0,
              "the gateway reports a credit: %r" % credit)
        sent = post_form(gateway, [("CMD", "1"), ("UID", "agenzia"), ("PWD", "segreta"),
                                   ("VCODE", ""), ("MITT", "SMS"), ("DEST", "393331234567"),
                                   ("DATE", "0000-00-00"), ("TIME", "00:00"),
                                   ("MSG", "Visita domani in città"), ("TEST", "0")])
        check(sent == "01 0", "the SMS is taken and forwarded: %r" % sent)
        with open(values["sms_requests"], encoding="utf-8") as f:
            records = [json.loads(line) for line in f if line.strip()]
        messages = [dict(r["fields"]) for r in records if dict(r["fields"]).get("CMD") == "1"]
        check([m.get("MSG") for m in messages] == ["Visita domani in città"],
              "the SMS landed in the gateway's file: %r" % records)

        command.terminate()
        command.wait(timeout=20)
        with open(setup_ini, "rb") as f:
            check(f.read() == before, "Setup.ini put back as it was")
    print("the peers answered, an SMS went through the gateway and Setup.ini was put back")


if __name__ == "__main__":
    main()
