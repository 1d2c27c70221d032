"""Starts that never reach the screen: --help, --version, and terminals the
program cannot use."""

import os
import sys

sys.dont_write_bytecode = True  # no caches beside the sources
import tmux_harness as h  # noqa: E402

# The program once on the terminal as a user would run it, then with its
# output in files, so that the test sees which stream carried what and that
# no terminal control was written.
PRINT_RUNNER = r'''
echo BEFORE-QUARLO
"$Q" "$@"
echo "QUARLO-EXIT $?"
"$Q" "$@" > "$HOME/out" 2> "$HOME/err"
echo "QUARLO-EXIT-FILES $?"
echo RUNNER-DONE
exec sleep 3600
'''

# A start on a terminal it cannot use: once with the message on the
# terminal, once with stderr in a file (stdout must stay the terminal, or
# the program rightly says it has none).
FAIL_RUNNER = r'''
echo BEFORE-QUARLO
"$Q"
echo "QUARLO-EXIT $?"
"$Q" 2> "$HOME/err"
echo "QUARLO-EXIT-STDERR-FILE $?"
echo RUNNER-DONE
exec sleep 3600
'''


def read_home(s, name):
    with open(os.path.join(s.home, name), "rb") as f:
        return f.read()


def status_after(s, screen, marker):
    r, c = screen.find(marker)
    return screen.rows[r][c + len(marker):].strip()


class CommandLine(h.E2ETestCase):
    def check_prints(self, args, first_line, must_mention):
        # Room for the whole usage text and the runner's lines without a scroll.
        s = self.session(rows=40).start_runner(PRINT_RUNNER, *args)
        screen = s.wait_for_text("RUNNER-DONE")
        out, err = read_home(s, "out"), read_home(s, "err")
        text = out.decode()
        lines = text.rstrip("\n").split("\n")
        s.check(lines[0] == first_line, "%s: first line %r, expected %r" % (args, lines[0], first_line), screen)
        for word in must_mention:
            s.check(word in text, "%s: the text does not mention %s:\n%s" % (args, word, text), screen)
        s.check(b"\x1b" not in out and err == b"",
                "%s: terminal control or error output: out %r, err %r" % (args, out, err), screen)
        # On the terminal: the text right below the earlier line, nothing
        # cleared, status 0 each time, and no screen mode left switched.
        s.check(screen.rows[0].strip() == "BEFORE-QUARLO", "%s: the screen was cleared" % (args,), screen)
        s.check([r.rstrip() for r in screen.rows[1:1 + len(lines)]] == lines,
                "%s: the terminal does not show the text as printed" % (args,), screen)
        s.check(screen.rows[1 + len(lines)].strip() == "QUARLO-EXIT 0" and
                status_after(s, screen, "QUARLO-EXIT-FILES ") == "0", "%s: exit status not 0" % (args,), screen)
        s.expect_shell_modes()

    def test_help(self):
        for option in ("--help", "-h"):
            with self.subTest(option):
                self.check_prints([option], "Usage: quarlo [LCD] [FILE.qrl]",
                                  ["--help", "--version", "LCD", "FILE.qrl", "File, Exit, Yes", "QUARLO_LPT1",
                                   "lp:QUEUE", "NO_COLOR"])

    def test_version(self):
        self.check_prints(["--version"], "quarlo 2.0", [])

    def test_a_bad_option_is_refused_with_status_2(self):
        s = self.session().start_runner(PRINT_RUNNER, "--bogus", "LCD")
        screen = s.wait_for_text("RUNNER-DONE")
        out, err = read_home(s, "out"), read_home(s, "err")
        s.check(out == b"", "a bad option printed on stdout: %r" % out, screen)
        s.check(err == b"quarlo: unrecognized option '--bogus'\nTry 'quarlo --help' for more information.\n",
                "stderr %r" % err, screen)
        for marker in ("QUARLO-EXIT ", "QUARLO-EXIT-FILES "):
            s.check(status_after(s, screen, marker) == "2", "%s status, expected 2" % marker, screen)
        s.check(not screen.contains("VORLAMI"), "the program started anyway", screen)
        s.expect_shell_modes()

    def test_unusable_terminals(self):
        cases = [
            ("unknown TERM", {"TERM": "nonexistent-term"}, ['"nonexistent-term"', "unknown", "TERM"]),
            ("no TERM", {"TERM": None}, ["TERM is not set"]),
            ("a terminal without cursor movement", {"TERM": "dumb"}, ['"dumb"', "cannot move the cursor"]),
        ]
        for name, env, words in cases:
            with self.subTest(name):
                s = self.session().start_runner(FAIL_RUNNER, **env)
                screen = s.wait_for_text("RUNNER-DONE")
                err = read_home(s, "err").decode()
                for word in words:
                    s.check(word in err, "%s: stderr %r should mention %s" % (name, err, word), screen)
                s.check(err.startswith("quarlo: ") and err.endswith("\n") and err.count("\n") == 1,
                        "%s: stderr should be one line naming the program: %r" % (name, err), screen)
                # The user sees the message when stderr is the terminal; with
                # stderr in a file nothing at all reaches the terminal.
                joined = s.capture(join=True)
                lines = [r.rstrip() for r in joined.rows[:4]]
                s.check(lines[0] == "BEFORE-QUARLO" and lines[1] == err.rstrip("\n") and
                        lines[2].startswith("QUARLO-EXIT ") and lines[3].startswith("QUARLO-EXIT-STDERR-FILE "),
                        "%s: expected the message alone below the earlier line, and nothing from the "
                        "second run" % name, screen)
                for marker in ("QUARLO-EXIT ", "QUARLO-EXIT-STDERR-FILE "):
                    status = status_after(s, screen, marker)
                    s.check(status not in ("", "0"), "%s: %s status %r" % (name, marker, status), screen)
                s.expect_shell_modes()
                s.close()

    def test_not_a_terminal(self):
        # Input or output redirected away from the terminal.
        s = self.session().start_runner(r'''
"$Q" > "$HOME/out" 2> "$HOME/err"; echo "STDOUT-FILE $?"
"$Q" < /dev/null 2> "$HOME/err-in"; echo "STDIN-NULL $?"
echo RUNNER-DONE
exec sleep 3600
''')
        screen = s.wait_for_text("RUNNER-DONE")
        for name, status_marker in (("err", "STDOUT-FILE "), ("err-in", "STDIN-NULL ")):
            with open(os.path.join(s.home, name)) as f:
                err = f.read()
            s.check(err.startswith("quarlo: ") and "terminal" in err, "%s: stderr %r" % (status_marker, err), screen)
            r, c = screen.find(status_marker)
            s.check(screen.rows[r][c + len(status_marker):].strip() not in ("", "0"),
                    "%s: exit status 0" % status_marker, screen)
        with open(os.path.join(s.home, "out"), "rb") as f:
            s.check(f.read() == b"", "something was written to stdout", screen)
        s.check(screen.rows[0].startswith("STDOUT-FILE"), "output on the terminal", screen)
        s.expect_shell_modes()

if __name__ == "__main__":
    h.main()
