#!/usr/bin/env python3
"""The two documents a Debian package carries in usr/share/doc/quarlo, made
from the project's own, so that neither is kept by hand beside them:

  debian_docs.py changelog CHANGELOG.md VERSION MAINTAINER EPOCH OUT
      the changes in Debian's changelog form (a native package's
      changelog), one entry a "## VERSION" heading of CHANGELOG.md, the
      newest of which is the project's version; the changes above it under
      a heading that names no version ("## Next") are this build's, and go
      into the project's version; dated EPOCH (seconds since 1970, the
      source's date, so that two builds give the same bytes)
  debian_docs.py copyright LICENSE OUT
      the licence in Debian's machine-readable copyright form

Both are plain text, lines of at most 80 columns."""

import re
import sys
import textwrap
import time

WIDTH = 79


def wrapped(text, first, rest):
    # A `code span` stays on one line.
    text = re.sub(r"`[^`]*`", lambda m: m.group(0).replace(" ", "\0"), " ".join(text.split()))
    lines = textwrap.wrap(text, WIDTH, initial_indent=first, subsequent_indent=rest, break_long_words=False,
                          break_on_hyphens=False)
    return [line.replace("\0", " ") for line in lines]


def versions(markdown):
    """(version, [(heading or None, [item or paragraph text])]) for each
    "## " section, newest first, as CHANGELOG.md lists them."""
    found = []
    pieces = None  # the current piece's lines
    for line in markdown.splitlines():
        if line.startswith("## "):
            found.append((line[3:].strip(), [(None, [])]))
            pieces = None
            continue
        if not found:
            continue  # the title and the words before the first version
        groups = found[-1][1]
        if line.startswith("### "):
            groups.append((line[4:].strip(), []))
            pieces = None
        elif line.startswith("- "):
            pieces = [line[2:]]
            groups[-1][1].append(pieces)
        elif not line.strip():
            pieces = None
        elif pieces is not None:
            pieces.append(line)
        else:
            pieces = [line]
            groups[-1][1].append(pieces)
    return [(version, [(heading, [" ".join(p) for p in items]) for heading, items in groups if items])
            for version, groups in found]


def numbered(heading):
    return re.fullmatch(r"[0-9][0-9A-Za-z.+~-]*", heading) is not None


def changelog(markdown, version, maintainer, epoch):
    entries = versions(markdown)
    # A section above the newest version that names none ("## Next") holds
    # the changes made since: they are this build's, so they belong to the
    # project's version, a new one or the newest listed.
    pending = []
    while entries and not numbered(entries[0][0]):
        pending += entries.pop(0)[1]
    if pending and entries and entries[0][0] == version:
        entries[0] = (version, pending + entries[0][1])
    elif pending:
        entries.insert(0, (version, pending))
    if not entries or entries[0][0] != version:
        sys.exit("debian_docs.py: the changelog names no change in version %s, the project's" % version)
    date = time.strftime("%a, %d %b %Y %H:%M:%S +0000", time.gmtime(epoch))
    out = []
    for number, groups in entries:
        if not numbered(number):
            sys.exit("debian_docs.py: %r, between versions, is no version number" % number)
        out += ["quarlo (%s) unstable; urgency=medium" % number, ""]
        for heading, items in groups:
            if heading is None:
                for item in items:
                    out += wrapped(item, "  * ", "    ")
            else:
                out += wrapped(heading + ":", "  * ", "    ")
                for item in items:
                    out += wrapped(item, "    - ", "      ")
        out += ["", " -- %s  %s" % (maintainer, date), ""]
    return "\n".join(out[:-1]) + "\n"


def copyright(licence):
    lines = licence.splitlines()
    holders = [re.sub(r"^Copyright\s*(\([cC]\))?\s*", "", line) for line in lines if line.startswith("Copyright")]
    if not holders or not lines[0].strip().startswith("MIT"):
        sys.exit("debian_docs.py: the licence is not the MIT licence with its copyright line")
    body = "\n".join(lines[lines.index(next(x for x in lines if x.startswith("Copyright"))) + 1:]).strip("\n")
    out = [
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/",
        "Upstream-Name: quarlo",
        "",
        "Files: *",
        "Copyright: " + holders[0],
        "License: Expat",
    ]
    out += [" " + line if line.strip() else " ." for line in body.splitlines()]
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) == 7 and argv[1] == "changelog":
        with open(argv[2], encoding="utf-8") as f:
            text = changelog(f.read(), argv[3], argv[4], int(argv[5]))
        out = argv[6]
    elif len(argv) == 4 and argv[1] == "copyright":
        with open(argv[2], encoding="utf-8") as f:
            text = copyright(f.read())
        out = argv[3]
    else:
        sys.exit(__doc__)
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main(sys.argv)
