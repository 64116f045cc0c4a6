#!/usr/bin/env python3
"""The format checker on a made-up tree: a formatted tree passes, and an unformatted file,
tracked or new, fails the check with its name.

Arguments: the checker (tools/format/check_format.py) and clang-format."""

import subprocess
import sys
import tempfile
from pathlib import Path

FORMATTED = "int twice(int value)\n{\n    return value * 2;\n}\n"
UNFORMATTED = "int  twice( int value ) { return value*2; }\n"


def run(checker, clang_format, root):
    return subprocess.run([sys.executable, checker, clang_format, str(root)],
                          capture_output=True, text=True)


def main() -> int:
    checker, clang_format = sys.argv[1], sys.argv[2]
    faults = []
    with tempfile.TemporaryDirectory() as temp:
        root = Path(temp)
        # The tree's own style, beside the checker's folder.
        style = Path(checker).resolve().parents[2] / ".clang-format"
        (root / ".clang-format").write_text(style.read_text())
        (root / "desk").mkdir()
        (root / "desk" / "Good.cpp").write_text(FORMATTED.replace("twice", "good"))
        subprocess.run(["git", "init", "-q", str(root)], check=True)
        subprocess.run(["git", "-C", str(root), "add", "."], check=True)

        result = run(checker, clang_format, root)
        if result.returncode != 0:
            faults.append(f"a formatted tree fails: {result.stdout}{result.stderr}")

        for name in ("desk/Bad.cpp", "platform/Bad.h"):
            bad = root / name
            bad.parent.mkdir(exist_ok=True)
            bad.write_text(UNFORMATTED)
            result = run(checker, clang_format, root)
            if result.returncode != 1 or f"{name}: not formatted" not in result.stdout:
                faults.append(f"{name} unformatted, not reported: {result.returncode} "
                              f"{result.stdout}{result.stderr}")
            if "Good.cpp" in result.stdout:
                faults.append(f"the formatted file reported with {name}: {result.stdout}")
            bad.unlink()
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
