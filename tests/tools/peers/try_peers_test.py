#!/usr/bin/env python3
"""The fake-peers command of the README: on a copy of the built program folder it starts the
peers, points Setup.ini and the options row at them, a mail sent to the address it gives lands
in its mail folder, and Setup.ini is put back when it stops.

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


def check(condition, what):
    if not condition:
        sys.exit("FAILED: " + what)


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
        check("Gateway SMS=" + values["sms_gateway"] in ini, "Setup.ini has the gateway")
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

        command.terminate()
        command.wait(timeout=20)
        with open(setup_ini, "rb") as f:
            check(f.read() == before, "Setup.ini put back as it was")
    print("the peers answered and Setup.ini was put back")


if __name__ == "__main__":
    main()
