"""Drives the real quarlo binary in a private tmux server.

Each Session owns a tmux server on a socket of its own, a temporary HOME and
a temporary current directory, and a pinned environment, so that nothing of
the caller's terminal, locale or tmux leaks in. Screens are read with
capture-pane; waits poll the screen until a condition holds or a time-out
passes, and every failed check prints the screen it looked at.
"""

import argparse
import itertools
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.dont_write_bytecode = True  # no caches beside the sources
import fake_clock  # noqa: E402

# Slow machines may stretch every time-out with QUARLO_E2E_TIMEOUT_SCALE.
TIMEOUT_SCALE = float(os.environ.get("QUARLO_E2E_TIMEOUT_SCALE", "1"))
DEFAULT_TIMEOUT = 8.0
POLL_INTERVAL = 0.01
SETTLE = 0.04  # how long a screen must stand unchanged before it is judged

# The program's own escape delay, pinned so that Esc + letter always reads
# as Alt + letter when tmux writes it in one piece.
ESCDELAY = "25"

PROMPT = "E2E-PROMPT$ "

_counter = itertools.count()


class PC:
    """The PC text colours by number."""
    BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHT_GREY = range(8)
    DARK_GREY, LIGHT_BLUE, LIGHT_GREEN, LIGHT_CYAN = range(8, 12)
    LIGHT_RED, LIGHT_MAGENTA, YELLOW, WHITE = range(12, 16)


# PC colour number -> the terminal's colour index (ANSI order: red is 1,
# blue 4; the bright half 8-15 as the aixterm codes 90-97 / 100-107).
_PC_TO_ANSI = [0, 4, 2, 6, 1, 5, 3, 7]


def ansi_colour(pc):
    return _PC_TO_ANSI[pc & 7] + (8 if pc & 8 else 0)


COLOUR_NAMES = {
    0: "black", 1: "red", 2: "green", 3: "yellow(brown)", 4: "blue", 5: "magenta",
    6: "cyan", 7: "light grey", 8: "dark grey", 9: "light red", 10: "light green",
    11: "yellow", 12: "light blue", 13: "light magenta", 14: "light cyan", 15: "white",
    None: "default",
}


def colour_name(index):
    return COLOUR_NAMES.get(index, "256-colour %s" % index)


ATTRIBUTES = ("bold", "dim", "underline", "reverse")


class Cell:
    __slots__ = ("ch", "fg", "bg", "attrs")

    def __init__(self, ch, fg, bg, attrs=frozenset()):
        self.ch, self.fg, self.bg, self.attrs = ch, fg, bg, attrs

    def look(self):
        """All that shows of a cell besides its character."""
        return self.fg, self.bg, self.attrs

    def __repr__(self):
        return "Cell(%r, fg=%s, bg=%s%s)" % (
            self.ch, colour_name(self.fg), colour_name(self.bg),
            "".join(", " + a for a in ATTRIBUTES if a in self.attrs))


_SGR = re.compile(r"\x1b\[([0-9;:]*)m")
_OTHER_ESC = re.compile(r"\x1b(\[[0-9;:?]*[A-Za-z]|\][^\x07\x1b]*(\x07|\x1b\\)|[()][0-9A-Za-z]|.)")


class _Style:
    def __init__(self):
        self.reset()

    def reset(self):
        self.fg = None
        self.bg = None
        self.attrs = frozenset()

    def _set(self, attr, on):
        self.attrs = self.attrs | {attr} if on else self.attrs - {attr}

    def apply(self, params):
        codes = [int(p) if p.isdigit() else 0 for p in re.split(r"[;:]", params)] if params else [0]
        i = 0
        while i < len(codes):
            c = codes[i]
            if c == 0:
                self.reset()
            elif c in (1, 2, 4, 7):
                self._set({1: "bold", 2: "dim", 4: "underline", 7: "reverse"}[c], True)
            elif c == 22:
                self._set("bold", False)
                self._set("dim", False)
            elif c == 24:
                self._set("underline", False)
            elif c == 27:
                self._set("reverse", False)
            elif 30 <= c <= 37:
                self.fg = c - 30
            elif 40 <= c <= 47:
                self.bg = c - 40
            elif 90 <= c <= 97:
                self.fg = c - 90 + 8
            elif 100 <= c <= 107:
                self.bg = c - 100 + 8
            elif c == 39:
                self.fg = None
            elif c == 49:
                self.bg = None
            elif c in (38, 48) and i + 1 < len(codes):
                if codes[i + 1] == 5 and i + 2 < len(codes):
                    value = codes[i + 2]
                    i += 2
                elif codes[i + 1] == 2 and i + 4 < len(codes):
                    value = ("rgb", codes[i + 2], codes[i + 3], codes[i + 4])
                    i += 4
                else:
                    value = None
                    i += 1
                if c == 38:
                    self.fg = value
                else:
                    self.bg = value
            i += 1


# The terminal's line-drawing set (used outside a UTF-8 locale), which
# capture-pane marks with SO ... SI around the plain letters.
_LINE_DRAWING = dict(zip(
    "+,-.0`afghijklmnopqrstuvwxyz{|}~",
    "\u2192\u2190\u2191\u2193\u2588\u25c6\u2592\u00b0\u00b1\u2592\u240b\u2518\u2510\u250c\u2514"
    "\u253c\u23ba\u23bb\u2500\u23bc\u23bd\u251c\u2524\u2534\u252c\u2502\u2264\u2265\u03c0"
    "\u2260\u00a3\u00b7"))


def _seen(cell):
    """What shows of a cell's text colour and attributes: on a blank only
    reverse video and underlining."""
    if cell.ch == " ":
        return None, cell.attrs & {"reverse", "underline"}
    return cell.fg, cell.attrs


class Screen:
    """One capture of the pane: text rows padded to the width, and cells."""

    def __init__(self, raw, cols, rows):
        self.raw = raw
        self.cols, self.nrows = cols, rows
        self.cells = []
        style = _Style()  # tmux carries the style over from one line to the next
        line_drawing = False
        for line in raw.split("\n")[:rows]:
            row = []
            pos = 0
            while pos < len(line):
                if line[pos] in "\x0e\x0f":
                    line_drawing = line[pos] == "\x0e"
                    pos += 1
                    continue
                if line[pos] == "\x1b":
                    m = _SGR.match(line, pos)
                    if m:
                        style.apply(m.group(1))
                        pos = m.end()
                        continue
                    m = _OTHER_ESC.match(line, pos)
                    pos = m.end() if m else pos + 1
                    continue
                ch = _LINE_DRAWING.get(line[pos], line[pos]) if line_drawing else line[pos]
                row.append(Cell(ch, style.fg, style.bg, style.attrs))
                pos += 1
            while len(row) < cols:
                row.append(Cell(" ", style.fg, style.bg, style.attrs))
            self.cells.append(row[:cols])
        while len(self.cells) < rows:
            self.cells.append([Cell(" ", None, None) for _ in range(cols)])
        self.rows = ["".join(c.ch for c in row) for row in self.cells]

    def contains(self, needle):
        return any(needle in r for r in self.rows)

    def find(self, needle):
        """(row, col) of the first occurrence, or None."""
        for r, line in enumerate(self.rows):
            c = line.find(needle)
            if c >= 0:
                return r, c
        return None

    def find_word(self, text, row=None):
        """(row, col) of the first place, top to bottom and left to right
        (or on the given row only), where the text stands as a whole: not
        inside a longer word ("Monthly" is not found in "Semi-Monthly"), as
        a user reading the screen would find it. None if nowhere."""
        def part_of_a_word(ch):
            return ch.isalnum() or ch in "-_'"
        for r in ([row] if row is not None else range(self.nrows)):
            line = self.rows[r]
            c = line.find(text)
            while c >= 0:
                before = line[c - 1] if c > 0 else " "
                after = line[c + len(text)] if c + len(text) < len(line) else " "
                if not (part_of_a_word(text[0]) and part_of_a_word(before)) and \
                        not (part_of_a_word(text[-1]) and part_of_a_word(after)):
                    return r, c
                c = line.find(text, c + 1)
        return None

    def words(self):
        """The screen's text as a list of blank-separated words."""
        return " ".join(r.strip() for r in self.rows).split()

    def cell(self, row, col):
        return self.cells[row][col]

    def difference(self, other, top=0, left=0):
        """Where this picture, standing at (top, left) in the other screen,
        differs from it in what can be seen; None if nowhere."""
        for r in range(self.nrows):
            for c in range(self.cols):
                a, b = self.cells[r][c], other.cells[top + r][left + c]
                if a.ch != b.ch or a.bg != b.bg or _seen(a) != _seen(b):
                    return "row %d, column %d: expected %r, found %r" % (r, c, a, b)
        return None

    def dump(self):
        edge = "+" + "-" * self.cols + "+"
        lines = [edge] + ["|%s|" % r for r in self.rows] + [edge]
        return "\n".join("%2d %s" % (i - 1, l) if 0 < i <= self.nrows else "   " + l
                         for i, l in enumerate(lines))


# The program's own screens.

def drop_down(screen, top=1):
    """The items of the drop-down whose frame starts on the given row, as
    (row, column of the caption, caption); a separator reads "-"."""
    left = screen.rows[top].find("\u250c")
    if left < 0:
        return None
    right = screen.rows[top].find("\u2510", left)
    items = []
    for row in range(top + 1, screen.nrows):
        line = screen.rows[row]
        if line[left] == "\u2514":
            return items
        if line[left] == "\u251c":
            items.append((row, left + 1, "-"))
            continue
        inner = line[left + 1:right]
        text = " ".join(inner.split())
        items.append((row, left + 1 + inner.find(text[:1]) if text else left + 1, text))
    return None


def file_menu_open(screen):
    items = drop_down(screen)
    return bool(items) and items[0][2] == "Open..."


def _start_time(pid):
    """When the process began (clock ticks since boot), or None if gone."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return int(f.read().rsplit(")", 1)[1].split()[19])
    except (OSError, IndexError, ValueError):
        return None


def sgr_mouse(button, col, row, press):
    """An SGR mouse report; row and column count from 1."""
    return ("\x1b[<%d;%d;%d%s" % (button, col, row, "M" if press else "m")).encode()


class E2EFailure(AssertionError):
    pass


class Session:
    """A private tmux server with one window running one command."""

    def __init__(self, binary, cols=80, rows=25, parent=None):
        self.binary = os.path.abspath(binary)
        self.cols, self.rows = cols, rows
        self.base = tempfile.mkdtemp(prefix="qe2e-", dir=parent)
        self.home = os.path.join(self.base, "home")
        self.cwd = os.path.join(self.base, "cwd")
        os.mkdir(self.home)
        os.mkdir(self.cwd)
        self.socket = "qe2e-%d-%d" % (os.getpid(), next(_counter))
        self.target = "e2e:0.0"
        self.started = False
        self.last_screen = None
        self._pids = []
        # The tmux server itself: C.UTF-8 so that it keeps box characters,
        # its socket under our own directory, no trace of an outer tmux.
        self.tmux_env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.home,
            "TERM": "xterm-256color",
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
            "SHELL": "/bin/sh",
            "TMUX_TMPDIR": self.base,
        }

    # The environment every command in the pane starts with.
    def program_env(self, **overrides):
        env = {
            "PATH": "/usr/local/bin:/usr/bin:/bin",
            "HOME": self.home,
            "TERM": "xterm-256color",
            "LANG": "C.UTF-8",
            "LC_ALL": "C.UTF-8",
            "ESCDELAY": ESCDELAY,
        }
        env.update({k: v for k, v in overrides.items() if v is not None})
        for k, v in overrides.items():
            if v is None:
                env.pop(k, None)
        return env

    # --- starting ---------------------------------------------------------

    def _start(self, argv, env):
        command = ["env", "-i"] + ["%s=%s" % kv for kv in sorted(env.items())] + list(argv)
        self.tmux("start-server", ";",
                  "set-option", "-g", "remain-on-exit", "on", ";",
                  "set-option", "-g", "history-limit", "0", ";",
                  "set-option", "-g", "status", "off", ";",
                  "new-session", "-d", "-s", "e2e", "-x", str(self.cols), "-y", str(self.rows),
                  "-c", self.cwd, *command)
        self.started = True
        self._remember(self.pane_pid())
        return self

    def start_program(self, *args, **env):
        """The program straight in the pane (it is the pane's process)."""
        return self._start([self.binary] + list(args), self.program_env(**env))

    def start_program_on(self, day, *args, **env):
        """The program with its calendar clock starting at midnight of the
        day ("1996-02-06") and running on from there."""
        clock = fake_clock.clock_env("%s 00:00:00" % day)
        if clock is None:
            raise E2EFailure("faketime is needed for this test (scripts/deps.sh installs it)")
        for key, value in clock.items():
            env.setdefault(key, value)
        return self._start([self.binary] + list(args), self.program_env(**env))

    def start_runner(self, script, *args, **env):
        """A non-interactive sh in the pane runs the script with $Q set to
        the program; no job-control shell stands between the program and
        the terminal, so nothing repairs the tty behind the program's back."""
        env = self.program_env(**env)
        env["Q"] = self.binary
        return self._start(["/bin/sh", "-c", script, "sh"] + list(args), env)

    def start_shell(self, **env):
        """An interactive bash with a marker prompt; $Q names the program."""
        env = self.program_env(**env)
        env["PS1"] = PROMPT
        env["Q"] = self.binary
        env["HISTFILE"] = "/dev/null"
        self._start(["/bin/bash", "--norc", "--noprofile", "-i"], env)
        self.wait_for_text(PROMPT)
        return self

    def close(self):
        if not self.started:
            shutil.rmtree(self.base, ignore_errors=True)
            return
        self.started = False
        try:
            subprocess.run(["tmux", "-L", self.socket, "kill-server"], env=self.tmux_env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10)
        except subprocess.TimeoutExpired:
            pass
        # Whatever we started and still runs (a program that ignored the
        # hang-up) goes by its own pid, if that pid is still the same process.
        for pid, started in self._pids:
            if _start_time(pid) == started:
                try:
                    os.kill(pid, signal.SIGKILL)
                except (ProcessLookupError, PermissionError):
                    pass
        for pid, started in self._pids:
            deadline = time.monotonic() + 2
            while _start_time(pid) == started and time.monotonic() < deadline:
                time.sleep(POLL_INTERVAL)
            if _start_time(pid) != started:
                fake_clock.forget(pid)
        shutil.rmtree(self.base, ignore_errors=True)

    def _remember(self, pid):
        self._pids.append((pid, _start_time(pid)))

    # --- tmux ---------------------------------------------------------------

    def tmux(self, *args, check=True):
        r = subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null"] + list(args),
                           env=self.tmux_env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           text=True, timeout=20)
        if check and r.returncode != 0:
            raise E2EFailure("tmux %s failed (%d): %s" % (" ".join(args), r.returncode, r.stderr.strip()))
        return r.stdout

    def display(self, fmt):
        return self.tmux("display-message", "-p", "-t", self.target, fmt).strip()

    def send_keys(self, *keys):
        """Keys by tmux name: "Enter", "Escape", "M-f", "F10", "Down", "C-c"."""
        self.tmux("send-keys", "-t", self.target, *keys)

    def send_text(self, text):
        self.tmux("send-keys", "-t", self.target, "-l", text)

    def send_bytes(self, data):
        """Raw bytes to the program's terminal, written in one piece."""
        self.tmux("send-keys", "-t", self.target, "-H", *["%02x" % b for b in data])

    def click(self, row, col):
        """A left click (press and release) on a cell; rows and columns from 0.
        For a place that matters itself; what the user clicks by what it
        says is click_text's."""
        self.send_bytes(sgr_mouse(0, col + 1, row + 1, True))
        self.send_bytes(sgr_mouse(0, col + 1, row + 1, False))

    def click_text(self, text, row=None, timeout=None):
        """A left click in the middle of a text the screen shows (a button's
        caption, an option, a menu title, a link), as the user clicks what
        they read: waits until it shows as a whole word (Screen.find_word;
        on the given row only, if one is given) and clicks there. Returns
        the screen it was found on."""
        screen = self.wait_until(lambda sc: sc.find_word(text, row) is not None,
                                 "%r to show%s, to click it" % (text, "" if row is None else " on row %d" % row),
                                 timeout)
        r, c = screen.find_word(text, row)
        self.click(r, c + (len(text) - 1) // 2)
        return screen

    def type_line(self, line):
        self.send_text(line)
        self.send_keys("Enter")

    def resize(self, cols, rows):
        self.tmux("resize-window", "-t", "e2e:0", "-x", str(cols), "-y", str(rows))
        self.cols, self.rows = cols, rows

    def capture(self, join=False):
        args = ["capture-pane", "-p", "-e", "-N", "-t", self.target]
        if join:
            args.append("-J")
        raw = self.tmux(*args)
        if join:
            screen = Screen(raw, max(self.cols, max((len(l) for l in raw.split("\n")), default=0)),
                            len(raw.split("\n")))
        else:
            screen = Screen(raw, self.cols, self.rows)
        self.last_screen = screen
        return screen

    # --- processes ------------------------------------------------------------

    def pane_pid(self):
        return int(self.display("#{pane_pid}"))

    def pane_dead(self):
        return self.display("#{pane_dead}") == "1"

    @staticmethod
    def _children(pid):
        r = subprocess.run(["pgrep", "-P", str(pid)], stdout=subprocess.PIPE, text=True)
        return [int(p) for p in r.stdout.split()]

    def program_pid(self, timeout=None):
        """The pid of the running quarlo in the pane (the pane itself, or a
        child of the shell in it)."""
        deadline = time.monotonic() + (timeout or DEFAULT_TIMEOUT) * TIMEOUT_SCALE
        pane = self.pane_pid()
        while time.monotonic() < deadline:
            for pid in [pane] + self._children(pane):
                try:
                    exe = os.readlink("/proc/%d/exe" % pid)
                except OSError:
                    continue
                if os.path.realpath(exe) == os.path.realpath(self.binary):
                    self._remember(pid)
                    return pid
            time.sleep(POLL_INTERVAL)
        self.fail("no quarlo process found under pane pid %d" % pane)

    # --- waiting and checking -------------------------------------------------

    def fail(self, message, screen=None):
        screen = screen or self.last_screen
        if screen is None and self.started:
            try:
                screen = self.capture()
            except Exception:  # the server may be gone; report what we know
                screen = None
        shown = screen.dump() if screen else "(no screen captured)"
        raise E2EFailure("%s\nScreen (%dx%d):\n%s" % (message, self.cols, self.rows, shown))

    def wait_until(self, predicate, what, timeout=None, join=False):
        """Polls the screen until predicate(screen) is true; returns it.
        "what" names the wait in the failure, or is a function that does so
        from the last screen seen."""
        deadline = time.monotonic() + (timeout or DEFAULT_TIMEOUT) * TIMEOUT_SCALE
        previous, unchanged_since = None, None
        while True:
            screen = self.capture(join=join)
            now = time.monotonic()
            if previous is None or screen.raw != previous.raw:
                previous, unchanged_since = screen, now
            # A frame can be caught half drawn; it counts once it has stood
            # still for a moment.
            if now - unchanged_since >= SETTLE and predicate(screen):
                return screen
            if now >= deadline:
                self.fail("timed out waiting for %s" % (what(screen) if callable(what) else what), screen)
            time.sleep(POLL_INTERVAL)

    def wait_for_text(self, *needles, timeout=None):
        return self.wait_until(lambda s: all(s.contains(n) for n in needles),
                               "text %s" % ", ".join(repr(n) for n in needles), timeout)

    def wait_gone(self, *needles, timeout=None):
        return self.wait_until(lambda s: not any(s.contains(n) for n in needles),
                               "text %s to go" % ", ".join(repr(n) for n in needles), timeout)

    def check(self, condition, message, screen=None):
        if not condition:
            self.fail(message, screen)

    def expect_at(self, screen, row, col, text):
        got = screen.rows[row][col:col + len(text)]
        self.check(got == text, "expected %r at row %d, column %d; found %r" % (text, row, col, got), screen)

    def expect_colours(self, screen, row, col, fg=None, bg=None, length=1):
        """Checks cells against PC colours (None: not checked)."""
        for c in range(col, col + length):
            cell = screen.cell(row, c)
            if fg is not None:
                self.check(cell.fg == ansi_colour(fg),
                           "row %d, column %d: text colour %s, expected %s (%r)" % (
                               row, c, colour_name(cell.fg), colour_name(ansi_colour(fg)), cell), screen)
            if bg is not None:
                self.check(cell.bg == ansi_colour(bg),
                           "row %d, column %d: background %s, expected %s (%r)" % (
                               row, c, colour_name(cell.bg), colour_name(ansi_colour(bg)), cell), screen)

    # --- the program's own screens ---------------------------------------------

    def terminal_modes(self):
        """What the terminal in the pane has been told: alternate screen,
        cursor shown, mouse reports."""
        keys = ("alternate_on", "cursor_flag", "mouse_standard_flag", "mouse_button_flag",
                "mouse_any_flag", "mouse_sgr_flag")
        values = self.display(" ".join("#{%s}" % k for k in keys)).split()
        return dict(zip(keys, values))

    def expect_shell_modes(self):
        """The terminal as a shell wants it back: main screen, a cursor, no
        mouse reports."""
        modes = self.terminal_modes()
        wanted = {"alternate_on": "0", "cursor_flag": "1", "mouse_standard_flag": "0",
                  "mouse_button_flag": "0", "mouse_any_flag": "0", "mouse_sgr_flag": "0"}
        self.check(modes == wanted, "terminal modes after the program: %r, expected %r" % (modes, wanted))

    def dismiss_welcome(self):
        self.wait_for_text("WELCOME TO THE VORLAMI", "[ OK ]")
        self.send_keys("Enter")
        return self.wait_until(lambda s: not s.contains("WELCOME TO THE VORLAMI") and s.contains("Version 2.0"),
                               "the welcome message to close and the logo to show")


class E2ETestCase(unittest.TestCase):
    binary = None

    def session(self, cols=80, rows=25, parent=None):
        """A session whose folders are made in parent (the temporary folder
        by default)."""
        s = Session(self.binary, cols, rows, parent)
        self.addCleanup(s.close)
        return s


def main():
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--binary", required=True)
    args, rest = parser.parse_known_args()
    if not os.access(args.binary, os.X_OK):
        sys.exit("not an executable program: %s" % args.binary)
    if shutil.which("tmux") is None:
        sys.exit("tmux is needed for the end-to-end tests")
    E2ETestCase.binary = os.path.abspath(args.binary)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)

