#!/usr/bin/env python3
"""Checks that the replay's includes flow down its folders.

    layers_check.py --root tools/replay --layers base inputs ... sweep

Every quoted include "replay/<folder>/<file>" of a source in a folder must
name the same folder or one listed before it; main.cpp, at the top, may
include any. A header outside every folder is refused too. Prints each
include that runs back up as file:line and exits with status 1 when there
is one.
"""
import argparse
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"replay/([^"]+)"')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True, type=pathlib.Path)
    parser.add_argument("--layers", required=True, nargs="+")
    arguments = parser.parse_args()
    rank = {layer: place for place, layer in enumerate(arguments.layers)}
    top = len(rank)
    faults = []
    sources = 0
    for source in sorted(arguments.root.rglob("*")):
        if source.suffix not in (".h", ".cpp") or "vendor" in source.parts:
            continue
        sources += 1
        relative = source.relative_to(arguments.root)
        folder = relative.parts[0] if len(relative.parts) > 1 else None
        if folder is not None and folder not in rank:
            faults.append(f"{source}: error: {folder}/ is not a folder of the replay's layers")
            continue
        own = rank[folder] if folder is not None else top
        for number, line in enumerate(source.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            included = match.group(1).split("/")
            if len(included) < 2 or included[0] not in rank:
                faults.append(f"{source}:{number}: error: replay/{match.group(1)} lies in no folder of the replay")
            elif rank[included[0]] > own:
                faults.append(f"{source}:{number}: error: {folder}/ includes replay/{match.group(1)}, "
                              f"which lies above it")
    for fault in faults:
        print(fault)
    print(f"{sources} sources, {len(faults)} includes that run back up or lie outside the folders")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
