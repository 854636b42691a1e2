#!/usr/bin/env python3
"""Checks that includes point down the layer order of the source tree.

A file may include files of its own layer and of lower layers only; a lower layer that must call up
declares an interface that the higher one installs. Run from the repository root (or pass it).
"""
import os
import re
import sys

# Lowest first. A folder prefix maps to its rank; the longest prefix wins.
LAYERS = [
    ("engine/", 10),
    ("engine/desktop/", 15),
    ("frame/spine/", 20), ("frame/helpers/", 20), ("frame/coroutines/", 20), ("frame/localization/", 20),
    ("frame/sheets/", 20), ("frame/save/", 20), ("frame/prefs/", 20), ("frame/sound/", 20),
    ("frame/performance/", 20), ("frame/tracking/", 20),
    ("online/", 30),
    ("standin/", 35),
    ("frame/boot/", 40), ("frame/ui/", 40), ("frame/services/", 40),
    ("match/", 50),
    ("minigames/", 60),
    ("meta/", 70),
    ("services/", 80),
    ("online/session/", 90),
    ("menus/", 100),
    ("scenes/", 110),
    ("app/", 120),
]
SOURCE_ROOTS = ["engine", "frame", "online", "standin", "match", "minigames", "meta", "services", "menus",
                "scenes", "app"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def rank_of(path):
    best = None
    for prefix, rank in LAYERS:
        if path.startswith(prefix) and (best is None or len(prefix) > len(best[0])):
            best = (prefix, rank)
    return best


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    problems = []
    for top in SOURCE_ROOTS:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                full = os.path.join(folder, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                own = rank_of(rel)
                if own is None:
                    problems.append(f"{rel}: in no layer")
                    continue
                with open(full, encoding="utf-8") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        target = rank_of(match.group(1))
                        if target is not None and target[1] > own[1]:
                            problems.append(f"{rel}:{number}: includes {match.group(1)} of a higher layer")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) point up the layer order")
        return 1
    print("layers point one way")
    return 0


if __name__ == "__main__":
    sys.exit(main())
