#!/usr/bin/env python3
"""The benchmarks start as their comments say, with no display: zelk-bench-matching makes the
folder given to --keep and leaves its database there; zelk-bench-request-searches runs
offscreen by itself. Nothing here looks at a time.

Arguments: the folder of the built benchmarks (build/tools) and the embedded engine's lock
folder."""

import os
import subprocess
import sys
import tempfile


def check(condition, what):
    if not condition:
        sys.exit("FAILED: " + what)


def main():
    tools, lock = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as scratch:
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "QT_QPA_PLATFORM")}
        env["FIREBIRD_LOCK"] = lock
        env["XDG_CONFIG_HOME"] = os.path.join(scratch, "config")

        # Regression: --keep with a folder not made yet stopped at "Impossibile copiare il
        # database".
        kept = os.path.join(scratch, "non", "ancora")
        run = subprocess.run(
            [os.path.join(tools, "zelk-bench-matching"), "--keep", kept, "--size", "realistic",
             "--repeat", "1", "--sample", "0"],
            env=env, capture_output=True, text=True, timeout=240)
        check(run.returncode == 0, "zelk-bench-matching --keep: " + run.stderr[-500:])
        check(os.path.isfile(os.path.join(kept, "realistic.fdb")), "no database kept")

        # Regression: without a display it aborted ("could not connect to display").
        run = subprocess.run(
            [os.path.join(tools, "zelk-bench-request-searches"), "--help"],
            env=env, capture_output=True, text=True, timeout=60)
        check(run.returncode == 0, "zelk-bench-request-searches: " + run.stderr[-500:])
        check("--seed" in run.stdout, "no usage printed: " + run.stdout[-500:])
    print("ok")


if __name__ == "__main__":
    main()
