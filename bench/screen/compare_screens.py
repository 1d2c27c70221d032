#!/usr/bin/env python3
"""Shows that two builds draw the same screens: each runs in tmux (the
terminal the end-to-end tests use), and the cells of the same moments are
compared: the first frame, menus open, the Display toggle, a typed
character, on colour, eight-bit and mono terminals and in a larger window.

    python3 -B bench/screen/compare_screens.py [-v] OLD_BUILD NEW_BUILD

where each build folder holds quarlo and bench/screen/typing_demo (or the
two side by side). Lists every moment whose screens differ (-v prints both
screens) and exits 1 if any does.
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "e2e"))
import tmux_harness as h  # noqa: E402

TITLE = "WELCOME TO THE VORLAMI"


def program(build, name):
    for path in (os.path.join(build, name), os.path.join(build, "bench", "screen", name)):
        if os.access(path, os.X_OK):
            return path
    sys.exit("no %s in %s" % (name, build))


def settled(s, what):
    return s.wait_until(lambda sc: True, what)


def quarlo_moments(s, lcd=False):
    yield "first frame", s.wait_for_text(TITLE, "[ OK ]")
    s.send_keys("Enter")
    yield "logo", s.wait_until(lambda sc: not sc.contains(TITLE) and sc.contains("Version 2.0"), "the logo")
    s.send_keys("M-f")
    yield "File menu open", s.wait_for_text("Open...", "Preferences..")
    s.send_keys("Down", "Down")
    yield "highlight moved", settled(s, "the highlight")
    s.send_keys("x")
    yield "Exit sub-menu", s.wait_for_text("Yes", "No ")
    s.send_keys("Escape", "Escape", "Escape")
    yield "menu closed", s.wait_gone("Open...")
    s.send_keys("M-h")
    yield "Help menu open", s.wait_for_text("Program Overview")
    # With the LCD colours Display is disabled, and Esc closes the menu.
    s.send_keys("Escape", "M-f", "Escape" if lcd else "d")
    yield "after Display", s.wait_until(lambda sc: not sc.contains("Open...") and sc.contains("Version 2.0"),
                                        "the Display toggle")
    s.send_keys("M-f")
    yield "File menu in the other scheme", s.wait_for_text("Open...", "Preferences..")


def typing_moments(s, lcd=False):
    yield "input box", s.wait_for_text("BENCH", "Type here:")
    for i, ch in enumerate("abc123"):
        s.send_text(ch)
        yield "typed %r" % ch, s.wait_for_text("abc123"[:i + 1])
    s.send_keys("Tab")
    yield "focus on OK", settled(s, "Tab")


SETUPS = [
    ("colour", {}, 80, 25),
    ("colour, larger window", {}, 100, 31),
    ("eight-bit locale", {"LANG": "C", "LC_ALL": "C"}, 80, 25),
    ("mono (vt100)", {"TERM": "vt100"}, 80, 25),
    ("eight colours (xterm)", {"TERM": "xterm"}, 80, 25),
]


def capture_all(binary, args, env, cols, rows, moments):
    h.E2ETestCase.binary = binary
    s = h.Session(binary, cols, rows)
    try:
        s.start_program(*args, **env)
        return [(what, screen) for what, screen in moments(s, lcd="lcd" in args)]
    finally:
        s.close()


def main():
    verbose = "-v" in sys.argv
    args = [a for a in sys.argv[1:] if a != "-v"]
    if len(args) != 2:
        sys.exit(__doc__)
    old, new = args
    compared = 0
    differ = []
    for name, moments, args_list in (("quarlo", quarlo_moments, [[], ["lcd"]]),
                                     ("typing_demo", typing_moments, [[]])):
        for args in args_list:
            for label, env, cols, rows in SETUPS:
                before = capture_all(program(old, name), args, env, cols, rows, moments)
                after = capture_all(program(new, name), args, env, cols, rows, moments)
                alike = 0
                for (what, a), (_, b) in zip(before, after):
                    diff = a.difference(b)
                    if diff is not None:
                        differ.append("%s %s, %s, %s: %s" % (name, " ".join(args), label, what, diff))
                        if verbose:
                            print(a.dump())
                            print(b.dump())
                    else:
                        alike += 1
                    compared += 1
                print("%-12s %-4s %-24s %d of %d screens alike" % (name, " ".join(args), label, alike, len(before)))
    print("%d screens compared, %d differ" % (compared, len(differ)))
    for d in differ:
        print("  " + d)
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
