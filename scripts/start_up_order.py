#!/usr/bin/env python3
"""Writes the start-up order: the program's functions that a start runs.

The linker places the functions the file names together (where it can; see
quarlo_program_runtime in cmake/QuarloLibrary.cmake), so a start reads in
the pages of the code it runs and not the whole program. Each build given
is run under callgrind in a private tmux at 80 x 25 as a user starts it:
the welcome message, Enter, the File menu opened and closed, then File,
Exit, Yes. The file is the sorted union of the functions of the program
itself that ran (their linker names), over every build given; build both
optimised types so that both find their functions in it.

Run it again when the start-up changes much; a name the file lacks or has
in vain costs only weight, never a fault.

Needs valgrind and tmux. Usage:
  scripts/start_up_order.py [-o shell/start_up_order.txt] BUILD [BUILD...]
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HEADER = """\
# The program's functions that a start runs (the welcome message, the File
# menu, File, Exit, Yes), placed together by the linker so that a start
# reads in only their pages. Written by scripts/start_up_order.py; one
# linker name a line.
"""
TIMEOUT = 60.0


def tmux(socket, *args):
    return subprocess.run(["tmux", "-S", socket] + list(args), check=True, capture_output=True,
                          text=True).stdout


def wait_for(socket, what, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if what(tmux(socket, "capture-pane", "-p", "-t", "run")):
            return
        time.sleep(0.1)
    sys.exit("start_up_order: the program did not get as far as expected")


def pane_dead(socket):
    return tmux(socket, "display-message", "-p", "-t", "run", "#{pane_dead}").strip() == "1"


def profile(binary, work):
    """The callgrind output of a start, menu and exit."""
    out = os.path.join(work, "callgrind.out")
    socket = os.path.join(work, "tmux")
    env = {"PATH": "/usr/bin:/bin", "HOME": work, "TERM": "xterm-256color", "LANG": "C.UTF-8",
           "LC_ALL": "C.UTF-8", "ESCDELAY": "25"}
    command = ["env", "-i"] + ["%s=%s" % kv for kv in sorted(env.items())] + [
        "valgrind", "--tool=callgrind", "--demangle=no", "--callgrind-out-file=" + out, binary]
    tmux(socket, "-f", "/dev/null", "start-server", ";", "set-option", "-g", "remain-on-exit", "on", ";",
         "new-session", "-d", "-s", "run", "-x", "80", "-y", "25", "-c", work, *command)
    try:
        wait_for(socket, lambda s: "WELCOME TO THE VORLAMI" in s)
        tmux(socket, "send-keys", "-t", "run", "Enter")
        wait_for(socket, lambda s: "WELCOME" not in s)
        tmux(socket, "send-keys", "-t", "run", "M-f")
        wait_for(socket, lambda s: "Open..." in s)
        tmux(socket, "send-keys", "-t", "run", "Escape")
        wait_for(socket, lambda s: "Open..." not in s)
        tmux(socket, "send-keys", "-t", "run", "M-f")
        wait_for(socket, lambda s: "Open..." in s)
        tmux(socket, "send-keys", "-t", "run", "x")
        wait_for(socket, lambda s: "Yes" in s)
        tmux(socket, "send-keys", "-t", "run", "y")
        deadline = time.monotonic() + TIMEOUT
        while not pane_dead(socket):
            if time.monotonic() > deadline:
                sys.exit("start_up_order: the program did not end")
            time.sleep(0.1)
    finally:
        subprocess.run(["tmux", "-S", socket, "kill-server"], capture_output=True)
    return out


NAME = re.compile(r"^(c?)(ob|fn|fl|fi|fe)=\((\d+)\)(?: (.*))?$")


def functions_run(callgrind_out, binary):
    """The linker names of the binary's functions that ran."""
    names = {"ob": {}, "fn": {}}
    current = None
    found = set()
    with open(callgrind_out, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = NAME.match(line.rstrip("\n"))
            if not m:
                continue
            called, kind, ident, name = m.groups()
            if kind not in names:
                continue
            if name is not None:
                names[kind][ident] = name
            if called:
                continue
            if kind == "ob":
                current = names["ob"].get(ident)
            elif current == binary:
                symbol = re.sub(r"'\d+$", "", names["fn"][ident])  # a cycle's mark
                if not symbol.startswith("0x") and symbol != "(below main)":
                    found.add(symbol)
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("-o", "--output", default=os.path.join(ROOT, "shell", "start_up_order.txt"))
    parser.add_argument("builds", nargs="+")
    args = parser.parse_args()
    for tool in ("valgrind", "tmux"):
        if shutil.which(tool) is None:
            sys.exit("start_up_order: %s is needed" % tool)
    symbols = set()
    for build in args.builds:
        binary = os.path.realpath(os.path.join(build, "quarlo"))
        work = tempfile.mkdtemp(prefix="quarlo-order-")
        try:
            found = functions_run(profile(binary, work), binary)
        finally:
            shutil.rmtree(work, ignore_errors=True)
        if not found:
            sys.exit("start_up_order: no function of %s ran" % binary)
        print("%s: %d functions" % (build, len(found)))
        symbols |= found
    with open(args.output, "w", encoding="utf-8") as f:
        f.write(HEADER)
        for symbol in sorted(symbols):
            f.write(symbol + "\n")
    print("%s: %d functions" % (args.output, len(symbols)))


if __name__ == "__main__":
    main()
