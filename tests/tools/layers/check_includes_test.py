#!/usr/bin/env python3
"""The include checker on small made-up trees: one case a rule, each with the fault it must
report, and a tree that keeps every rule.

Argument: the checker (tools/layers/check_includes.py)."""

import os
import subprocess
import sys
import tempfile

# Two layers, low (with two targets) and high, and outbound with two sibling folders.
LAYERS = ["low", "outbound", "high"]
TARGETS = {
    "base": ("low/base", ["low/base/Base.cpp", "low/base/Base.h"], [], []),
    "other": ("low/other", ["low/other/Other.h"], [], []),
    # mid links other privately: its users do not get it.
    "mid": ("low/mid", ["low/mid/Mid.h"], ["base", "other"], ["base", "$<LINK_ONLY:other>"]),
    "mail": ("outbound/mail", ["outbound/mail/Mail.h"], ["base"], ["base"]),
    "post": ("outbound/post", ["outbound/post/Post.h"], ["mid"], ["mid"]),
    "top": ("high/top", ["high/top/Top.cpp", "high/top/Top.h"], ["mid"], ["mid"]),
    # One folder, a target a role: a role header belongs to its own target, not to the folder.
    "prompter": ("low/common", ["low/common/Prompter.cpp", "low/common/Prompter.h"], [], []),
    "guard": ("low/common", ["low/common/Guard.cpp", "low/common/Guard.h"], ["prompter"],
              ["prompter"]),
    # An interface target of that folder: no sources, it hands on the roles it links.
    "parts": ("low/common", [], [], ["prompter", "guard"]),
}
INTERFACE_TARGETS = {"parts"}

CASES = [
    # (what, file, includes written into it, extra links of "top", the fault expected or None)
    ("kept: own header, a linked one and one handed on", "high/top/Top.cpp",
     ["high/top/Top.h", "low/mid/Mid.h", "low/base/Base.h", "<QString>", "Top.h"], [], None),
    ("include back up the layer order", "low/base/Base.cpp", ["high/top/Top.h"], [],
     "of the later layer high"),
    ("include of what a linked target links privately", "high/top/Top.cpp",
     ["low/other/Other.h"], [], "top links none of other"),
    ("the same include, with other linked", "high/top/Top.cpp", ["low/other/Other.h"],
     ["other"], None),
    ("include of a sibling folder of outbound", "outbound/post/Post.h",
     ["outbound/mail/Mail.h"], [], "of its sibling outbound/mail"),
    ("header that no target lists", "high/top/Top.cpp", ["high/top/Loose.h"], [],
     "high/top/Loose.h: no target lists it"),
    ("link back up the layer order", None, [], [], "base: links top, of the later layer high"),
    ("include of a role header whose target is not linked", "high/top/Top.cpp",
     ["low/common/Guard.h"], [], "top links none of guard"),
    ("the same include, with another role of that folder linked", "high/top/Top.cpp",
     ["low/common/Guard.h"], ["prompter"], "top links none of guard"),
    ("the same include, with its role target linked", "high/top/Top.cpp",
     ["low/common/Guard.h", "low/common/Prompter.h"], ["guard"], None),
    ("the same include, through an interface target that links its role", "high/top/Top.cpp",
     ["low/common/Guard.h", "low/common/Prompter.h"], ["parts"], None),
]


def write_tree(root, file, includes):
    for name, (_, sources, _, _) in TARGETS.items():
        for source in sources + ["high/top/Loose.h"]:
            path = os.path.join(root, source)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as out:
                out.write("#pragma once\n")
    if file:
        with open(os.path.join(root, file), "w", encoding="utf-8") as out:
            for written in includes:
                quoted = written if written.startswith("<") else f'"{written}"'
                out.write(f"#include {quoted}\n")


def write_manifest(path, root, extra_links, upward):
    lines = [f"layer\t{layer}" for layer in LAYERS]
    for name, (folder, sources, links, exports) in TARGETS.items():
        kind = "INTERFACE_LIBRARY" if name in INTERFACE_TARGETS else "STATIC_LIBRARY"
        lines.append(f"target\t{name}\t{kind}\t{folder}")
        lines += [f"source\t{name}\t{os.path.join(root, source)}" for source in sources]
        own_links = links + (extra_links if name == "top" else [])
        own_links += ["top"] if upward and name == "base" else []
        lines += [f"link\t{name}\t{item}" for item in own_links + ["Qt6::Core"]]
        lines += [f"exports\t{name}\t{item}" for item in exports]
    with open(path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


def main():
    checker = sys.argv[1]
    failures = []
    for what, file, includes, extra_links, expected in CASES:
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, file, includes)
            manifest = os.path.join(root, "layers.txt")
            write_manifest(manifest, root, extra_links, upward=file is None)
            run = subprocess.run([sys.executable, checker, manifest, root, "--apart", "outbound/"],
                                 capture_output=True, text=True, timeout=60)
            if expected is None and run.returncode != 0:
                failures.append(f"{what}: reported\n{run.stdout}{run.stderr}")
            if expected is not None and (run.returncode != 1 or expected not in run.stdout):
                failures.append(f"{what}: expected '{expected}', got\n{run.stdout}{run.stderr}")
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
