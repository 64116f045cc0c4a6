#!/usr/bin/env python3
"""Fails when a C++ file of the tree differs from what clang-format makes of it.

Usage: check_format.py CLANG_FORMAT SOURCE_ROOT

Every .cpp and .h file under the source root's code folders is checked against the root's
.clang-format; build folders and anything git ignores are left out. One line a file that
differs, then the command that formats it.
"""
import subprocess
import sys
from pathlib import Path

CODE_FOLDERS = ("desk", "outbound", "platform", "setup", "updater", "tests", "tools",
                "packaging")
SUFFIXES = (".cpp", ".h")
BATCH = 200


def tracked_files(root: Path):
    """The code files git knows of (tracked, or new and not ignored); None outside a checkout."""
    try:
        out = subprocess.run(
            ["git", "-C", str(root), "ls-files", "--cached", "--others", "--exclude-standard",
             "--", *CODE_FOLDERS],
            check=True, capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return None
    return sorted(root / name for name in out.splitlines()
                  if name.endswith(SUFFIXES) and (root / name).is_file())


def walked_files(root: Path):
    files = []
    for folder in CODE_FOLDERS:
        for path in (root / folder).rglob("*"):
            if path.suffix in SUFFIXES and path.is_file():
                files.append(path)
    return sorted(files)


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    clang_format, root = sys.argv[1], Path(sys.argv[2]).resolve()
    files = tracked_files(root)
    if files is None:
        files = walked_files(root)
    if not files:
        print("format: no file to check under", root, file=sys.stderr)
        return 2
    differing = []
    for start in range(0, len(files), BATCH):
        batch = files[start:start + BATCH]
        result = subprocess.run([clang_format, "--dry-run", "--Werror",
                                 "--style=file:" + str(root / ".clang-format"),
                                 *map(str, batch)],
                                capture_output=True, text=True)
        if result.returncode == 0:
            continue
        for path in batch:
            if f"{path}:" in result.stderr:
                differing.append(path)
        if not differing:  # an error that names no file: clang-format itself failed
            print(result.stderr, file=sys.stderr)
            return 2
    for path in differing:
        print(f"{path.relative_to(root)}: not formatted")
    if differing:
        print(f"format: {len(differing)} of {len(files)} files differ; "
              f"run clang-format -i on them")
        return 1
    print(f"format: {len(files)} files formatted")
    return 0


if __name__ == "__main__":
    sys.exit(main())
