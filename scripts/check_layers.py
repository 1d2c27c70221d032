#!/usr/bin/env python3
"""Holds the folders' layers, as the build states them, against the code.

The root CMakeLists.txt adds the folders from the bottom up, and each
folder's library names what it links; the build writes both to layers.txt
("<folder> <library> PUBLIC <library>... PRIVATE <library>..."). That order
and those links are the one statement of the layers. This fails when:
  - a library links a library of a folder added after its own (a link that
    climbs), or the top folders are not each one layer (a top folder that
    reaches a higher one, or two that reach each other);
  - a file includes a header of a folder its library does not link (the
    compiler refuses most of these; this names the layer);
  - a test includes the test code of a folder above its own;
  - the table of folders in doc/DEVELOPING.md lists the layer folders in
    another order.
Usage: check_layers.py BUILD/layers.txt
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def read_layers(path):
    """[(folder, library, public, private)] in the order the build added them."""
    layers = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if len(words) < 2:
                continue
            folder, library, rest = words[0], words[1], words[2:]
            public, private, into = [], [], None
            for w in rest:
                if w in ("PUBLIC", "PRIVATE"):
                    into = public if w == "PUBLIC" else private
                elif w.startswith("quarlo_"):
                    into.append(w)
            layers.append((folder, library, public, private))
    return layers


def top(folder):
    return folder.split("/")[0]


def folder_of(path, folders):
    """The longest layer folder holding `path`."""
    best = None
    for f in folders:
        if path.startswith(f + "/") and (best is None or len(f) > len(best)):
            best = f
    return best


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    layers = read_layers(argv[1])
    faults = []
    rank = {}      # library -> its place in the order
    folder_of_lib = {}
    order = []     # layer folders, bottom up
    for i, (folder, library, _, _) in enumerate(layers):
        rank[library] = i
        folder_of_lib[library] = folder
        if folder not in order:
            order.append(folder)
    folder_rank = {f: i for i, f in enumerate(order)}
    tops = []
    for f in order:
        if top(f) not in tops:
            tops.append(top(f))
    top_rank = {t: i for i, t in enumerate(tops)}

    # Links go down only; the top folders are layers of their own.
    for folder, library, public, private in layers:
        for dep in public + private:
            if dep not in rank:
                faults.append(f"{library} ({folder}) links {dep}, which no folder builds")
            elif rank[dep] >= rank[library]:
                faults.append(f"{library} ({folder}) links {dep} ({folder_of_lib[dep]}), which stands above it")
            elif top_rank[top(folder_of_lib[dep])] > top_rank[top(folder)]:
                faults.append(f"{folder} reaches up into the top folder {top(folder_of_lib[dep])}")
    # A top folder must be one span of the order: no other top folder between its parts.
    seen = []
    for f in order:
        t = top(f)
        if t in seen and seen[-1] != t:
            faults.append(f"the top folder {t} is split by {seen[-1]}: it is not one layer")
        if not seen or seen[-1] != t:
            seen.append(t)

    # What each folder's files may include: its own headers and those of the
    # folders whose libraries it links (with what those offer in turn).
    public_of = {lib: pub for _, lib, pub, _ in layers}
    def closure(libs):
        out, todo = set(), list(libs)
        while todo:
            lib = todo.pop()
            if lib in out or lib not in public_of:
                continue
            out.add(lib)
            todo.extend(public_of[lib])
        return out
    allowed = {}
    for folder, library, public, private in layers:
        reach = allowed.setdefault(folder, {folder})
        reach |= {folder_of_lib[lib] for lib in closure(public + private)}

    for folder in order:
        base = os.path.join(ROOT, folder)
        for dirpath, _, files in os.walk(base):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp", ".inc")):
                    continue
                path = os.path.relpath(os.path.join(dirpath, name), ROOT).replace(os.sep, "/")
                if folder_of(path, order) != folder:
                    continue  # a subfolder that is a layer of its own
                with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for included in INCLUDE.findall(text):
                    target = folder_of(included, order)
                    if target is not None and target not in allowed[folder]:
                        faults.append(f"{path}: includes {included}, but {folder} does not link {target}")

    # Tests: a folder's tests may use the test code of its own folder, of the
    # folders below it and the shared support; never of one above.
    tests = os.path.join(ROOT, "tests")
    for dirpath, _, files in os.walk(tests):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.relpath(os.path.join(dirpath, name), ROOT).replace(os.sep, "/")
            own = folder_of(path[len("tests/"):], order)
            if own is None:
                continue  # support, fuzz, e2e: they may use any layer
            with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
                text = f.read()
            for included in INCLUDE.findall(text):
                if not included.startswith("tests/"):
                    continue
                target = folder_of(included[len("tests/"):], order)
                if target is not None and folder_rank[target] > folder_rank[own]:
                    faults.append(f"{path}: includes {included}, test code of {target}, above {own}")

    # The guide's table names the layer folders in the build's order.
    with open(os.path.join(ROOT, "doc", "DEVELOPING.md"), encoding="utf-8") as f:
        listed = [m for m in re.findall(r"^\| `([a-z/]+?)/?` \|", f.read(), re.M) if m in folder_rank]
    if listed != order:
        faults.append("doc/DEVELOPING.md's table of folders lists the layers as " + " ".join(listed) +
                      "; the build adds them as " + " ".join(order))

    for fault in faults:
        print("layer fault: " + fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
