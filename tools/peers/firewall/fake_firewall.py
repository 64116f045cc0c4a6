"""Shared state of the stand-ins for firewall-cmd and ufw used by the tests.

The folder named by ZELK_FAKE_FIREWALL_DIR holds:

    state.json   what the stand-ins answer (written by the test, updated by additions):
                 running      firewalld answers (true) or says it is not running (false)
                 fail_add     every addition fails with an error message
                 fail_query   every query fails with an error message
                 zones        interface name -> firewalld zone (others have none)
                 firewalld    {"permanent": [[zone, rule], ...], "runtime": [...]}
                 ufw          rules in the form "ufw show added" lists them
    calls.jsonl  one line per call, appended before it is answered:
                 {"tool": "firewall-cmd" or "ufw", "args": [...]}

Neither stand-in touches the system's firewall.
"""

import json
import os
import sys


def folder():
    path = os.environ.get("ZELK_FAKE_FIREWALL_DIR")
    if not path:
        print("ZELK_FAKE_FIREWALL_DIR is not set", file=sys.stderr)
        sys.exit(3)
    return path


def load_state():
    with open(os.path.join(folder(), "state.json"), encoding="utf-8") as f:
        state = json.load(f)
    state.setdefault("running", True)
    state.setdefault("fail_add", False)
    state.setdefault("fail_query", False)
    state.setdefault("zones", {})
    state.setdefault("firewalld", {})
    state["firewalld"].setdefault("permanent", [])
    state["firewalld"].setdefault("runtime", [])
    state.setdefault("ufw", [])
    return state


def save_state(state):
    path = os.path.join(folder(), "state.json")
    with open(path + ".new", "w", encoding="utf-8") as f:
        json.dump(state, f, indent=1)
    os.replace(path + ".new", path)


def record(tool, args):
    with open(os.path.join(folder(), "calls.jsonl"), "a", encoding="utf-8") as f:
        f.write(json.dumps({"tool": tool, "args": args}) + "\n")
