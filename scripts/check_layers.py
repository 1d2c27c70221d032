#!/usr/bin/env python3
"""Fails when a source file includes a header of a folder above its own.

The folders stand in layers; a folder may include its own headers and those
of the folders it builds on (below). The build runs this on every build.
"""
import os
import re
import sys

# Each folder and the folders it may include, besides itself.
ENGINE = ["charset", "loan", "schedule", "loan/entry", "calculator", "files", "help"]
LAYERS = {
    "charset": [],
    "toolkit": ["charset"],
    "loan": [],
    "schedule": ["loan"],
    "loan/entry": ["loan", "schedule"],
    "calculator": ["schedule", "loan"],
    "files": ["charset", "loan", "schedule"],
    "help": ["charset"],
    "cli": list(ENGINE),  # the engine without a screen: no toolkit
    "dialogs": ["toolkit"] + ENGINE,
    "shell/shared": ["toolkit", "dialogs"] + ENGINE,
    "loan/window": ["toolkit", "dialogs", "shell/shared"] + ENGINE,
    "files/window": ["toolkit", "dialogs", "shell/shared", "loan/window"] + ENGINE,
    "calculator/window": ["toolkit", "dialogs", "shell/shared", "loan/window", "files/window"] + ENGINE,
    "help/window": ["toolkit", "dialogs", "shell/shared"] + ENGINE,
}
LAYERS["shell"] = sorted(set(f for f in LAYERS) - {"shell"})

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(path, known):
    """The longest known folder holding `path` (relative, with "/")."""
    best = None
    for f in known:
        if path.startswith(f + "/") and (best is None or len(f) > len(best)):
            best = f
    return best


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    known = list(LAYERS)
    allowed = {f: set(deps) | {f} for f, deps in LAYERS.items()}
    # Tests of a folder may use what the folder may, and the shared test support.
    for f in LAYERS:
        allowed["tests/" + f] = allowed[f] | {"tests/" + f, "tests/support"}
    allowed["tests/support"] = {"tests/support"} | set(ENGINE) | {"toolkit", "shell/shared"}
    # The fuzz targets drive the engine's readers and the toolkit's key decoder.
    allowed["tests/fuzz"] = {"tests/fuzz", "tests/support", "toolkit"} | set(ENGINE)
    allowed["tests/loan"].add("schedule")  # derived values are checked as the fields show them
    allowed["tests/files"].add("toolkit")  # file messages agree with the toolkit's error texts
    # The command line is checked against the windows with the same loans.
    allowed["tests/shell"].add("tests/cli")
    # Window tests above the entry window share its fixture.
    for f in ("tests/files/window", "tests/calculator/window"):
        allowed[f].add("tests/loan/window")
    # The table itself must stand in layers: no folder may reach itself.
    def reaches(start, goal, seen):
        for dep in LAYERS[start]:
            if dep == goal or (dep not in seen and (seen.add(dep) or reaches(dep, goal, seen))):
                return True
        return False
    for f in LAYERS:
        if reaches(f, f, set()):
            print(f"layer fault: the folder {f} builds on itself", file=sys.stderr)
            return 1
    known += ["tests/" + f for f in LAYERS] + ["tests/support", "tests/fuzz"]
    faults = []
    for top in LAYERS.keys() | {"tests"}:
        base = os.path.join(root, top)
        for dirpath, _, files in os.walk(base):
            for name in files:
                if not name.endswith((".h", ".cpp", ".inc")):
                    continue
                path = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
                own = folder_of(path, known)
                if own is None:
                    continue
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for included in INCLUDE.findall(text):
                    if "/" not in included:
                        continue  # a header beside the file
                    target = folder_of(included, known)
                    if target is None or target in allowed[own]:
                        continue
                    faults.append(f"{path}: includes {included} ({target} stands above {own})")
    for fault in sorted(set(faults)):
        print("layer fault: " + fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
