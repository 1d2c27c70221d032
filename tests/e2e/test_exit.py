"""Ending the program: File, Exit, Yes from a shell, Ctrl+C (which asks to
leave as File, Exit, Yes does), and the signals that end it (kill). Each must
leave the terminal as the shell had it."""

import os
import signal
import sys

sys.dont_write_bytecode = True  # no caches beside the sources
import tmux_harness as h  # noqa: E402

# The runner notes the tty settings before and after the program, so that
# the test compares them exactly, then shows them for the eye.
RUNNER = r'''
trap : INT
ulimit -c 0
stty -g > "$HOME/tty-before"
echo BEFORE-QUARLO
"$Q"
echo "QUARLO-EXIT $?"
stty -g > "$HOME/tty-after"
stty -a
echo STTY-DONE
exec sleep 3600
'''


def stty_flags(screen, start_marker, end_marker):
    """The words of the `stty -a` output between two marker lines."""
    words = screen.words()
    first = max(i for i, w in enumerate(words) if w.startswith(start_marker))
    last = words.index(end_marker, first)
    return [w.rstrip(";") for w in words[first + 1:last]]


class Ending(h.E2ETestCase):
    def expect_sane_tty(self, s, screen, flags):
        for flag in ("echo", "icanon", "isig", "icrnl", "ixon", "iexten"):
            s.check(flag in flags and "-" + flag not in flags,
                    "stty -a after the program should show %s: %s" % (flag, " ".join(flags)), screen)

    def expect_same_tty(self, s):
        with open(os.path.join(s.home, "tty-before")) as f:
            before = f.read().strip()
        with open(os.path.join(s.home, "tty-after")) as f:
            after = f.read().strip()
        s.check(before == after, "the tty settings changed:\n before %s\n after  %s" % (before, after))

    def test_file_exit_yes_returns_to_the_shell(self):
        s = self.session().start_shell()
        s.type_line('stty -g > "$HOME/tty-before"; echo BEFORE-QUARLO')
        s.wait_for_text("BEFORE-QUARLO")
        s.type_line('"$Q"; echo "QUARLO-EXIT $?"')
        s.dismiss_welcome()
        modes = s.terminal_modes()
        s.check(modes["alternate_on"] == "1" and modes["mouse_sgr_flag"] == "1",
                "the program should run on the alternate screen with mouse reports: %r" % modes)
        s.send_keys("M-f")
        s.wait_until(h.file_menu_open, "the File menu")
        s.send_keys("x")
        s.wait_for_text("Yes")
        s.send_keys("y")
        screen = s.wait_until(lambda sc: sc.contains("QUARLO-EXIT 0") and sc.rows[sc.find("QUARLO-EXIT 0")[0] + 1]
                              .startswith(h.PROMPT), "the shell's prompt after File, Exit, Yes")
        # The shell's own screen, as it was before the program started.
        s.check(screen.rows[0].startswith(h.PROMPT + "stty -g") and screen.rows[1].strip() == "BEFORE-QUARLO",
                "the shell's earlier lines are not back", screen)
        s.check(not screen.contains("VORLAMI") and not screen.contains("File  Amortization"),
                "the program's screen is left behind", screen)
        s.expect_shell_modes()
        s.type_line('stty -g > "$HOME/tty-after"; echo STTY-START; stty -a; echo STTY-END')
        screen = s.wait_until(lambda sc: any(r.strip() == "STTY-END" for r in sc.rows), "stty -a", join=True)
        self.expect_sane_tty(s, screen, stty_flags(screen, "STTY-START", "STTY-END"))
        self.expect_same_tty(s)

    def test_signals_restore_the_terminal(self):
        # Ctrl+C typed at the keyboard (nothing unsaved: the exit ends the
        # program normally), and signals sent with kill.
        cases = [("Ctrl+C", None, 0), ("SIGTERM", signal.SIGTERM, 143),
                 ("SIGHUP", signal.SIGHUP, 129), ("SIGQUIT", signal.SIGQUIT, 131)]
        for name, sig, status in cases:
            with self.subTest(signal=name):
                s = self.session().start_runner(RUNNER)
                s.dismiss_welcome()
                s.send_keys("M-f")
                s.wait_until(h.file_menu_open, "the File menu")
                if sig is None:
                    s.send_keys("C-c")
                else:
                    os.kill(s.program_pid(), sig)
                screen = s.wait_for_text("STTY-DONE")
                s.check(screen.rows[0].strip() == "BEFORE-QUARLO" and screen.contains("QUARLO-EXIT %d" % status),
                        "%s: expected the runner's lines and exit status %d" % (name, status), screen)
                s.check(not screen.contains("VORLAMI"), "%s: the program's screen is left behind" % name, screen)
                flags = stty_flags(s.capture(join=True), "QUARLO-EXIT", "STTY-DONE")
                self.expect_sane_tty(s, screen, flags)
                self.expect_same_tty(s)
                s.expect_shell_modes()
                s.close()


# The program with its standard error kept, started twice in one folder.
RECOVERY_RUNNER = r'''
ulimit -c 0
"$Q" 2> "$HOME/err"
echo "$?" > "$HOME/status"
exec "$Q"
'''


class EndedFromOutside(h.E2ETestCase):
    def test_unsaved_input_is_kept_and_opens_again(self):
        for name, sig, status in (("SIGTERM", signal.SIGTERM, 143), ("SIGHUP", signal.SIGHUP, 129)):
            with self.subTest(signal=name):
                s = self.session().start_runner(RECOVERY_RUNNER)
                s.dismiss_welcome()
                s.send_keys("M-z")
                s.wait_for_text("Clear Values")
                s.send_keys("Enter", "Enter")
                s.send_text("4242")
                s.send_keys("Tab")
                s.wait_for_text("4242.00")
                os.kill(s.program_pid(), sig)
                screen = s.wait_for_text("WELCOME TO THE VORLAMI")
                with open(os.path.join(s.home, "err")) as f:
                    err = f.read()
                kept = [n for n in os.listdir(s.cwd) if n.startswith("recovered-") and n.endswith(".qrl")]
                s.check(len(kept) == 1, "%s: one recovery file, found %r" % (name, kept), screen)
                # (The shell may add its own word on the signal after it.)
                s.check(err.startswith("quarlo: the input not yet saved is kept in %s\n" % kept[0]),
                        "%s: stderr %r" % (name, err), screen)
                with open(os.path.join(s.home, "status")) as f:
                    got = f.read().strip()
                s.check(got == str(status), "%s: exit status %s, expected %d" % (name, got, status), screen)
                # The second start opens it with File, Open.
                s.send_keys("Enter")
                s.wait_for_text("Version 2.0")
                s.send_keys("M-f")
                s.wait_until(h.file_menu_open, "the File menu")
                s.send_keys("o")
                s.wait_for_text("recover~")  # the list shows the name cut in the middle
                s.send_keys("Tab", "Down", "Enter")
                screen = s.wait_for_text("Clear Values")
                s.check(screen.contains("4242.00"), "%s: the kept loan opens again" % name, screen)
                s.close()


if __name__ == "__main__":
    h.main()
