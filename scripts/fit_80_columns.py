#!/usr/bin/env python3
"""Keeps what ./test.sh prints on success within 80 columns, as a filter of
the build's and ctest's output, line by line as it comes.

- A build step ("[12/230] Building CXX object ...") is cut to 80 columns.
- ctest's "Start" lines are left out; a test that passed or was skipped is
  one line, "  1/555 Passed     0.01 s  Name", its name cut in the middle
  with an ellipsis where it would not fit; so is each line of the list of
  tests that did not run, and the "Test project" line.
- Everything else passes as it came, whole: a failed test's line (its name
  uncut) and its output, a failed build step's command and messages, the
  list of tests that failed, the summary.

Usage: COMMAND | fit_80_columns.py"""

import re
import sys

WIDTH = 80
ELLIPSIS = "\u2026"

STEP = re.compile(r"\[\d+/\d+\] ")
START = re.compile(r"\s+Start\s+\d+: ")
RESULT = re.compile(r"(?P<count>\s*\d+/\d+) Test\s+#\d+: (?P<name>.+?) \.{3,}\s*\**(?P<status>\S.*?)\s+"
                    r"(?P<secs>[\d.]+) sec$")
NOT_RUN = re.compile(r"\t\s*\d+ - .* \((Skipped|Disabled)\)$")
QUIET_STATUSES = ("Passed", "Skipped")


def cut(text, width=WIDTH):
    """The text within the width, its middle given up for an ellipsis."""
    if len(text) <= width:
        return text
    keep = width - 1
    return text[:(keep + 1) // 2] + ELLIPSIS + text[len(text) - keep // 2:]


def cut_end(text, width=WIDTH):
    return text if len(text) <= width else text[:width - 1] + ELLIPSIS


def fitted(line):
    """The line as shown, or None to leave it out; the line itself when it
    passes whole."""
    if STEP.match(line):
        return cut_end(line)
    if START.match(line):
        return None
    result = RESULT.match(line)
    if result:
        status = result["status"]
        head = "%s %-7s %8s s  " % (result["count"], status, result["secs"])
        if status in QUIET_STATUSES:
            return head + cut(result["name"], WIDTH - len(head))
        return head + result["name"]
    if NOT_RUN.match(line):
        return cut(line.replace("\t", "    "))
    if line.startswith("Test project "):
        return cut(line)
    return line


def main():
    out = sys.stdout.buffer
    for raw in sys.stdin.buffer:
        ending = b"\n" if raw.endswith(b"\n") else b""
        body = raw[:len(raw) - len(ending)]
        line = body.decode("utf-8", errors="replace")
        shown = fitted(line)
        if shown is None:
            continue
        out.write((body if shown is line else shown.encode("utf-8")) + ending)
        out.flush()


if __name__ == "__main__":
    try:
        main()
    except BrokenPipeError:
        sys.exit(1)
    except KeyboardInterrupt:
        sys.exit(130)
