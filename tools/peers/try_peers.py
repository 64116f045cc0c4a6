#!/usr/bin/env python3
"""Starts the fake peers on 127.0.0.1 and points a built program folder at them, so that the
network features can be tried by hand: a mail sent from Zelk lands in a folder, an SMS in a
file, the update check and the exchange server answer, the map service gives coordinates.

Command line (`make peers` builds the programs and runs it on build/):

    /usr/bin/python3 tools/peers/try_peers.py [--build DIR] [--lifetime SECONDS]
                                              [--ready-file FILE]

It starts the SMTP sink, the exchange server, the SMS gateway and the map service, each on a
port the system picks, then:
  - Setup.ini of DIR/bin gets [Connessione] Host=127.0.0.1, the exchange server's port and
    "Gateway SMS" = the gateway's address (the program reads it there); the file as it was is
    kept as Setup.ini.orig and put back when the peers stop;
  - the SMS gateway reports a credit and takes every SMS;
  - the options row of DIR/bin/Zelk.fdb gets the SMTP sink as its mail server (port, no login),
    and "agenzia@example.com" as the agency's address where it had none.
The addresses, the folder where each received mail is stored and the map service's address
(the program takes that one from the build setting ZELK_MAP_SERVICE_URL) are printed. The peers
stop after --lifetime seconds (default 4 hours), or at Ctrl-C. With --ready-file, the file is
written (one "name=value" line each) once everything is in place.

Debian's python3 with its standard library, and python3-aiosmtpd for the SMTP sink; the
database is changed with Firebird's isql-fb on the embedded engine.
"""

import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
SMS_CREDIT = 100  # what the fake gateway says is left, so that a sending run may start


def cache_value(build, name, default):
    try:
        with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
            for line in cache:
                if line.startswith(name + ":"):
                    return line.split("=", 1)[1].strip()
    except OSError:
        pass
    return default


def wait_for(path, processes, seconds=20.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                text = f.read().strip()
            if text:
                return int(text)
        for p in processes:
            if p.poll() is not None:
                sys.exit("try_peers: a peer stopped at start (%s)" % " ".join(p.args[:2]))
        time.sleep(0.05)
    sys.exit("try_peers: no port from %s within %d s" % (path, seconds))


def set_connection(setup_ini, values):
    """Sets keys of [Connessione], keeping every other line and the file's code page."""
    with open(setup_ini, "rb") as f:
        raw = f.read()
    text = raw.decode("cp1252")
    newline = "\r\n" if b"\r\n" in raw else "\n"
    lines = text.splitlines()
    out, section, done = [], None, set()
    for line in lines:
        stripped = line.strip()
        if stripped.startswith("[") and stripped.endswith("]"):
            if section == "connessione":
                out.extend("%s=%s" % (k, v) for k, v in values.items() if k not in done)
                done.update(values)
            section = stripped[1:-1].strip().lower()
        elif section == "connessione" and "=" in line:
            key = line.split("=", 1)[0].strip()
            if key in values:
                out.append("%s=%s" % (key, values[key]))
                done.add(key)
                continue
        out.append(line)
    if section == "connessione":
        out.extend("%s=%s" % (k, v) for k, v in values.items() if k not in done)
    elif not done:
        out.append("[Connessione]")
        out.extend("%s=%s" % (k, v) for k, v in values.items())
    with open(setup_ini + ".tmp", "wb") as f:
        f.write((newline.join(out) + newline).encode("cp1252"))
    os.chmod(setup_ini + ".tmp", os.stat(setup_ini).st_mode & 0o7777)
    os.replace(setup_ini + ".tmp", setup_ini)


def point_options_at(database, smtp_port, lock_folder):
    # Only numbers of our own go into the statement.
    sql = ("update OPZIONI set SMTP_SERVER='127.0.0.1', SMTP_PORT=%d, SMTP_ACCOUNT='', "
           "SMTP_PWD='', AZ_EMAIL=coalesce(nullif(trim(AZ_EMAIL), ''), "
           "'agenzia@example.com') where ID=0;\ncommit;\n" % int(smtp_port))
    env = dict(os.environ, FIREBIRD_LOCK=lock_folder)
    result = subprocess.run(["isql-fb", "-q", "-user", "SYSDBA", database], input=sql,
                            text=True, capture_output=True, env=env, timeout=60)
    if result.returncode != 0 or "Statement failed" in result.stdout + result.stderr:
        sys.exit("try_peers: the options row could not be changed:\n" + result.stdout +
                 result.stderr)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(SOURCE, "build"))
    parser.add_argument("--lifetime", type=float, default=4 * 3600.0)
    parser.add_argument("--ready-file")
    args = parser.parse_args()

    build = os.path.abspath(args.build)
    program = os.path.join(build, "bin")
    setup_ini = os.path.join(program, "Setup.ini")
    database = os.path.join(program, "Zelk.fdb")
    for path in (setup_ini, database):
        if not os.path.exists(path):
            sys.exit("try_peers: %s is missing: build first (make programs)" % path)

    work = os.path.join(build, "peers")
    shutil.rmtree(work, ignore_errors=True)
    mail = os.path.join(work, "mail")
    os.makedirs(mail)
    lock = os.path.join(build, "firebird-lock")
    os.makedirs(lock, exist_ok=True)

    version = cache_value(build, "ZELK_VERSION_TEXT", "1.0.0.0")
    script = os.path.join(work, "exchange.json")
    with open(script, "w", encoding="utf-8") as f:
        # The program is up to date and so is its database: the start-up check says nothing.
        json.dump({"replies": {"VersioneCorrente": ["0|" + version],
                               "LeggiAggiornamentiDB": ["0|0"]}}, f)

    life = str(args.lifetime)
    # Debian's Python has python3-aiosmtpd; another python3 first on the PATH may not.
    py = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
    peers = {
        "smtp": [py, os.path.join(HERE, "smtp_sink.py"), "--store", mail],
        "exchange": [py, os.path.join(HERE, "exchange_server.py"), "--script", script,
                     "--record-dir", os.path.join(work, "exchange"),
                     "--key", cache_value(build, "ZELK_SCRAMBLE_KEY", "48271"),
                     "--constant-a", cache_value(build, "ZELK_SCRAMBLE_A", "52845"),
                     "--constant-b", cache_value(build, "ZELK_SCRAMBLE_B", "22719")],
        # A credit to spend (CMD 2), and every SMS taken and forwarded.
        "sms": [py, os.path.join(HERE, "sms_gateway.py"), "--requests-file",
                os.path.join(work, "sms.jsonl"), "2=body:01 %d" % SMS_CREDIT, "body:01 0"],
        "map": [py, os.path.join(HERE, "map_service.py"), "one-line:44406000:8934000"],
    }
    os.makedirs(os.path.join(work, "exchange"))
    processes, ports = [], {}
    for name, command in peers.items():
        port_file = os.path.join(work, name + ".port")
        command[2:2] = ["--port-file", port_file, "--lifetime", life]
        processes.append(subprocess.Popen(command))
    for name, p in zip(peers, processes):
        ports[name] = wait_for(os.path.join(work, name + ".port"), processes)

    original = setup_ini + ".orig"
    if not os.path.exists(original):
        shutil.copy2(setup_ini, original)

    def stop(*_):
        for p in processes:
            if p.poll() is None:
                p.terminate()
        if os.path.exists(original):
            os.replace(original, setup_ini)
        sys.exit(0)

    signal.signal(signal.SIGINT, stop)
    signal.signal(signal.SIGTERM, stop)
    try:
        set_connection(setup_ini, {"Host": "127.0.0.1", "Port": str(ports["exchange"]),
                                   "Gateway SMS": "http://127.0.0.1:%d" % ports["sms"]})
        point_options_at(database, ports["smtp"], lock)
    except BaseException:
        stop()
        raise

    summary = {
        "smtp_port": ports["smtp"], "mail_folder": mail,
        "exchange_port": ports["exchange"], "sms_gateway": "http://127.0.0.1:%d" % ports["sms"],
        "sms_requests": os.path.join(work, "sms.jsonl"),
        "map_service": "http://127.0.0.1:%d" % ports["map"],
    }
    print("Fake peers on 127.0.0.1 (they stop at Ctrl-C or after %d s):" % args.lifetime)
    print("  mail server   127.0.0.1:%d, each mail sent lands in %s" % (ports["smtp"], mail))
    print("  exchange      127.0.0.1:%d (Setup.ini points at it)" % ports["exchange"])
    print("  SMS gateway   %s (Setup.ini points at it; credit %d), each SMS lands in %s" %
          (summary["sms_gateway"], SMS_CREDIT, summary["sms_requests"]))
    print("  map service   %s (configure with -DZELK_MAP_SERVICE_URL=%s to use it)" %
          (summary["map_service"], summary["map_service"]))
    print("Start the program in another terminal: make run")
    sys.stdout.flush()
    if args.ready_file:
        with open(args.ready_file + ".tmp", "w", encoding="utf-8") as f:
            f.write("".join("%s=%s\n" % item for item in summary.items()))
        os.replace(args.ready_file + ".tmp", args.ready_file)

    deadline = time.monotonic() + args.lifetime
    while time.monotonic() < deadline and all(p.poll() is None for p in processes):
        time.sleep(0.5)
    stop()


if __name__ == "__main__":
    main()
