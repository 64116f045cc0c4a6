#!/usr/bin/env python3
"""Checks that the code keeps to its layers, as the build declares them.

Arguments: the manifest that LayerManifest.cmake writes, the source tree, and any number of
"--apart FOLDER/" (the folders directly under FOLDER may not reach each other).

For every #include "..." of a file of our own in a file of our own:
- the included file stands in the same layer as the includer or in one added before it by the
  top-level CMakeLists.txt (no include runs back up the layer order);
- every target that builds the includer is the target of the included file or links it, itself
  or through what the targets it links hand on to their users (PUBLIC or INTERFACE links);
- a file of a folder named by --apart includes nothing of a sibling folder.
For every target: it links no target of a later layer, and none of a sibling folder named by
--apart. A header that no target lists is a fault too: without an owner its includes could
not be checked. A target that builds X.cpp may include X.h, as though it listed it.

A file belongs to the targets that list it, not to its folder: where one folder holds several
targets of one role each (desk/common), a header of one of them may be included only by code
whose target links that one.

Prints one line a fault and exits with 1 when there is any."""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
LINK_ONLY = re.compile(r"^\$<LINK_ONLY:([^>]+)>$")
SOURCE_SUFFIXES = (".cpp", ".h")


class Manifest:
    def __init__(self, path, root):
        self.root = root
        self.layers = []
        self.folder = {}  # target -> folder
        self.sources = {}  # target -> set of files, relative to the root
        self.links = {}  # target -> linked items
        self.exports = {}  # target -> items handed on to the target's users
        with open(path, encoding="utf-8") as manifest:
            for line in manifest:
                fields = line.rstrip("\n").split("\t")
                kind = fields[0]
                if kind == "layer":
                    self.layers.append(fields[1])
                elif kind == "target":
                    name = fields[1]
                    self.folder[name] = fields[3]
                    self.sources[name] = set()
                    self.links[name] = []
                    self.exports[name] = []
                elif kind == "source":
                    relative = self.relative(fields[2])
                    if relative is not None:
                        self.sources[fields[1]].add(relative)
                elif kind == "link":
                    self.links[fields[1]].append(fields[2])
                elif kind == "exports":
                    self.exports[fields[1]].append(fields[2])
        self.owners = {}
        for target, files in self.sources.items():
            for file in files:
                self.owners.setdefault(file, set()).add(target)
        # A target that builds X.cpp of another folder may include X.h, listed or not.
        for file, targets in list(self.owners.items()):
            if file.endswith(".cpp"):
                header = file[: -len(".cpp")] + ".h"
                if header in self.owners:
                    self.owners[header] |= targets

    def relative(self, path):
        relative = os.path.relpath(os.path.normpath(path), self.root)
        return None if relative.startswith("..") else relative.replace(os.sep, "/")

    def own(self, item):
        """The target of our own an item of a link list names, or None (Qt, system)."""
        item = item.split("::@", 1)[0]
        return item if item in self.folder else None

    def linked(self, target):
        """The targets whose headers the code of target may include."""
        reached = set()
        pending = [self.own(item) for item in self.links[target]]
        while pending:
            current = pending.pop()
            if current is None or current in reached:
                continue
            reached.add(current)
            # A LINK_ONLY item is linked for the final program but is not handed on for use.
            pending += [self.own(item) for item in self.exports[current]]
        return reached

    def layer(self, file):
        """Index in the layer order of the layer holding file (a folder path), or None."""
        best = None
        for index, folder in enumerate(self.layers):
            if file == folder or file.startswith(folder + "/"):
                if best is None or len(folder) > len(self.layers[best]):
                    best = index
        return best


def sibling(file, apart):
    """The folder directly under one of the apart folders that holds file, or None."""
    for folder in apart:
        if file.startswith(folder):
            rest = file[len(folder):]
            if "/" in rest:
                return folder + rest.split("/", 1)[0]
    return None


def resolve(root, includer, written):
    """The file of the tree an include names (beside the includer first, as the compiler
    looks for quoted includes, then from the root), relative to the root; None if none."""
    for base in (os.path.dirname(includer), ""):
        candidate = os.path.normpath(os.path.join(base, written))
        if not candidate.startswith("..") and os.path.isfile(os.path.join(root, candidate)):
            return candidate.replace(os.sep, "/")
    return None


def check(manifest, apart):
    faults = []
    root = manifest.root
    reach = {target: manifest.linked(target) for target in manifest.folder}
    owned = sorted(file for file in manifest.owners if file.endswith(SOURCE_SUFFIXES))
    for file in owned:
        with open(os.path.join(root, file), encoding="utf-8", errors="replace") as source:
            text = source.read()
        for written in INCLUDE.findall(text):
            included = resolve(root, file, written)
            if included is None:
                continue  # generated, Qt or system
            if included not in manifest.owners:
                faults.append(f"{included}: no target lists it (included by {file})")
                continue
            here, there = manifest.layer(file), manifest.layer(included)
            if here is not None and there is not None and there > here:
                faults.append(f"{file}: includes {included}, of the later layer "
                              f"{manifest.layers[there]}")
            for target in sorted(manifest.owners[file]):
                allowed = reach[target] | {target}
                if not manifest.owners[included] & allowed:
                    faults.append(f"{file}: includes {included}, but {target} links none of "
                                  f"{', '.join(sorted(manifest.owners[included]))}")
            mine, theirs = sibling(file, apart), sibling(included, apart)
            if mine and theirs and mine != theirs:
                faults.append(f"{file}: includes {included}, of its sibling {theirs}")
    for target, folder in sorted(manifest.folder.items()):
        here = manifest.layer(folder)
        for item in manifest.links[target]:
            match = LINK_ONLY.match(item)
            linked = manifest.own(match.group(1) if match else item)
            if linked is None:
                continue
            there = manifest.layer(manifest.folder[linked])
            if here is not None and there is not None and there > here:
                faults.append(f"{target}: links {linked}, of the later layer "
                              f"{manifest.layers[there]}")
            mine, theirs = sibling(folder + "/", apart), sibling(manifest.folder[linked] + "/",
                                                                 apart)
            if mine and theirs and mine != theirs:
                faults.append(f"{target}: links {linked}, of its sibling {theirs}")
    return faults


def main(arguments):
    apart = []
    positional = []
    while arguments:
        argument = arguments.pop(0)
        if argument == "--apart":
            apart.append(arguments.pop(0).rstrip("/") + "/")
        else:
            positional.append(argument)
    if len(positional) != 2:
        sys.exit("usage: check_includes.py MANIFEST SOURCE_ROOT [--apart FOLDER/]...")
    manifest = Manifest(positional[0], os.path.abspath(positional[1]))
    faults = check(manifest, apart)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s) of the layering")
        return 1
    print(f"layering kept: {len(manifest.owners)} files of {len(manifest.folder)} targets")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
