"""Ending the program: File, Exit, Yes from a shell, Ctrl+C (which asks to
leave as File, Exit, Yes does), and the signals that end it (kill). Each must
leave the terminal as the shell had it."""

import os
import shutil
import signal
import sys
import tempfile
import time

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
                s.check(err.startswith("quarlo: the input not yet saved is kept in %s\n" %
                                       os.path.join(os.path.realpath(s.cwd), kept[0])),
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


def type_an_entry(s):
    """The entry window opened and an amount typed: input not yet saved."""
    s.send_keys("M-z")
    s.wait_for_text("Clear Values")
    s.send_keys("Enter", "Enter")
    s.send_text("4242")
    s.send_keys("Tab")
    s.wait_for_text("4242.00")


def wait_ended(s, pid):
    """Until the process is gone (or a zombie nobody has reaped yet)."""
    deadline = time.monotonic() + h.DEFAULT_TIMEOUT * h.TIMEOUT_SCALE
    while time.monotonic() < deadline:
        try:
            with open("/proc/%d/stat" % pid) as f:
                if f.read().rsplit(")", 1)[1].split()[0] == "Z":
                    return
        except OSError:
            return
        time.sleep(h.POLL_INTERVAL)
    s.fail("the program (pid %d) did not end" % pid)


def recovered(folder):
    """The recovery files in a folder, each with whether it holds the entry."""
    found = {}
    for name in os.listdir(folder):
        if name.startswith("recovered-") and name.endswith(".qrl"):
            with open(os.path.join(folder, name), "rb") as f:
                found[name] = f.read().split(b"\r\n")[1] == b"4242.00"
    return found


def passable_by_all(folder):
    """Whether every folder from the root down to this one lets any user pass."""
    folder = os.path.realpath(folder)
    while True:
        if not os.stat(folder).st_mode & 0o001:
            return False
        if folder == "/":
            return True
        folder = os.path.dirname(folder)


def read(path):
    try:
        with open(path) as f:
            return f.read()
    except OSError:
        return ""


class NothingTypedIsLost(h.E2ETestCase):
    def test_closing_the_terminal_keeps_the_entry_every_time(self):
        # The program in an interactive shell, the pane killed under it: the
        # kernel and the shell each send SIGHUP, and neither may cut the save.
        for attempt in range(4):
            with self.subTest(attempt=attempt):
                s = self.session().start_shell()
                s.type_line('"$Q" 2>>"$HOME/err"')
                s.dismiss_welcome()
                type_an_entry(s)
                pid = s.program_pid()
                s.tmux("kill-pane", "-t", s.target)
                wait_ended(s, pid)
                kept = recovered(s.cwd)
                s.check(list(kept.values()) == [True], "attempt %d: one recovery file with the entry, found %r" %
                        (attempt, kept))
                s.check(os.listdir(s.cwd) == list(kept), "a stray file: %r" % os.listdir(s.cwd))
                err = read(os.path.join(s.home, "err"))
                s.check(err == "quarlo: the input not yet saved is kept in %s\n" %
                        os.path.join(os.path.realpath(s.cwd), list(kept)[0]), "standard error: %r" % err)
                s.close()

    def test_sigterm_then_sighup_at_once_keeps_the_entry_and_the_notice_stands_whole(self):
        for attempt in range(3):
            with self.subTest(attempt=attempt):
                s = self.session().start_shell()
                s.type_line('"$Q"; echo "QUARLO-EXIT $?"')
                s.dismiss_welcome()
                type_an_entry(s)
                pid = s.program_pid()
                os.kill(pid, signal.SIGTERM)
                os.kill(pid, signal.SIGHUP)  # as a session manager sends them
                # Both pending at once, the lower number may come first.
                screen = s.wait_until(lambda sc: sc.contains("QUARLO-EXIT 143") or sc.contains("QUARLO-EXIT 129"),
                                      "the program to end by SIGTERM or SIGHUP")
                word, status = ("Terminated", 143) if screen.contains("QUARLO-EXIT 143") else ("Hangup", 129)
                kept = recovered(s.cwd)
                s.check(list(kept.values()) == [True], "one recovery file with the entry, found %r" % kept, screen)
                # On the shell's screen, after the program's: the notice whole
                # on a line of its own, then the shell's word on the signal.
                rows = [r.rstrip() for r in s.capture(join=True).rows]
                notice = "quarlo: the input not yet saved is kept in %s" % os.path.join(
                    os.path.realpath(s.cwd), list(kept)[0])
                s.check(notice in rows, "the notice should stand whole on its own line: %r" % rows, screen)
                at = rows.index(notice)
                s.check(rows[at + 1] == word and rows[at + 2] == "QUARLO-EXIT %d" % status,
                        "the lines after the notice: %r" % rows[at:at + 3], screen)
                s.close()

    def test_every_ending_signal_keeps_the_entry_and_restores_the_terminal(self):
        # SIGPIPE and SIGXFSZ sent by another process end the program too; the
        # program's own write raising them is the write's error (below).
        names = ("SIGUSR1", "SIGUSR2", "SIGALRM", "SIGXCPU", "SIGSYS", "SIGTRAP", "SIGQUIT", "SIGPIPE",
                 "SIGXFSZ", "SIGINT", "SIGPWR")
        for name in names:
            sig = getattr(signal, name)
            with self.subTest(signal=name):
                s = self.session().start_runner(ENDING_RUNNER)
                s.dismiss_welcome()
                type_an_entry(s)
                os.kill(s.program_pid(), sig)
                screen = s.wait_for_text("STTY-DONE")
                s.check(screen.contains("QUARLO-EXIT %d" % (128 + sig)),
                        "%s: the exit status %d" % (name, 128 + sig), screen)
                s.check(not screen.contains("Amortization"), "%s: the program's screen is left behind" % name,
                        screen)
                self.expect_same_tty(s)
                s.expect_shell_modes()
                kept = recovered(s.cwd)
                s.check(list(kept.values()) == [True], "%s: one recovery file with the entry, found %r" %
                        (name, kept), screen)
                err = read(os.path.join(s.home, "err"))
                s.check(err.startswith("quarlo: the input not yet saved is kept in "), "%s: %r" % (name, err))
                s.close()

    def expect_same_tty(self, s):
        before, after = read(os.path.join(s.home, "tty-before")), read(os.path.join(s.home, "tty-after"))
        s.check(before and before == after, "the tty settings changed:\n before %s\n after  %s" % (before, after))

    def test_a_current_directory_that_takes_no_file_keeps_the_entry_in_the_state_folder(self):
        as_nobody = os.geteuid() == 0
        # Root writes anywhere: the program runs as nobody, who may not.
        # Nobody may not reach the build either (a checkout under /root or
        # in a folder of mode 0700), nor perhaps the temporary folder: the
        # test's folders are made where nobody can pass, and the program is
        # run from a copy in them.
        parent = None
        if as_nobody and not passable_by_all(tempfile.gettempdir()):
            parent = "/tmp"
        s = self.session(parent=parent)
        os.chmod(s.cwd, 0o555)
        env = s.program_env()
        env["Q"] = s.binary
        argv = ["/bin/sh", "-c", '"$Q" 2>"$HOME/err"; echo "QUARLO-EXIT $?"; exec sleep 3600']
        if as_nobody:
            os.chmod(s.base, 0o755)
            os.chown(s.home, 65534, 65534)
            s.binary = os.path.join(s.base, "quarlo")
            shutil.copyfile(env["Q"], s.binary)
            os.chmod(s.binary, 0o755)
            env["Q"] = s.binary
            argv = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] + argv
        s._start(argv, env)
        s.dismiss_welcome()
        type_an_entry(s)
        os.kill(s.program_pid(), signal.SIGTERM)
        screen = s.wait_for_text("QUARLO-EXIT 143")
        state = os.path.join(s.home, ".local", "state", "quarlo")
        kept = recovered(state) if os.path.isdir(state) else {}
        s.check(list(kept.values()) == [True], "one recovery file with the entry in %s, found %r" % (state, kept),
                screen)
        s.check(oct(os.stat(state).st_mode & 0o777) == "0o700", "the state folder should be the user's alone")
        err = read(os.path.join(s.home, "err"))  # (the shell adds its word on the signal)
        s.check(err.startswith("quarlo: the input not yet saved is kept in %s\n" % os.path.join(
            os.path.realpath(state), list(kept)[0])), "standard error: %r" % err, screen)
        s.check(os.listdir(s.cwd) == [], "nothing in the current directory: %r" % os.listdir(s.cwd))

    def test_a_state_folder_another_user_may_write_to_is_passed_over_for_the_homes(self):
        # XDG_STATE_HOME names a folder all may write to, where "quarlo" is
        # another user's (as root: root's, the program running as nobody;
        # else one of our own that anyone may write to).
        s = self.session()
        os.chmod(s.cwd, 0o555)
        shared = os.path.join(s.base, "shared")
        os.mkdir(shared)
        os.chmod(shared, 0o1777)
        planted = os.path.join(shared, "quarlo")
        os.mkdir(planted)
        os.chmod(planted, 0o777)
        env = s.program_env(XDG_STATE_HOME=shared)
        env["Q"] = s.binary
        argv = ["/bin/sh", "-c", '"$Q" 2>"$HOME/err"; echo "QUARLO-EXIT $?"; exec sleep 3600']
        why = "others may write to it"
        if os.geteuid() == 0:
            os.chmod(s.base, 0o755)
            os.chown(s.home, 65534, 65534)
            argv = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"] + argv
            why = "another user's folder"
        s._start(argv, env)
        s.dismiss_welcome()
        type_an_entry(s)
        os.kill(s.program_pid(), signal.SIGTERM)
        screen = s.wait_for_text("QUARLO-EXIT 143")
        s.check(os.listdir(planted) == [], "nothing in the other user's folder: %r" % os.listdir(planted), screen)
        state = os.path.join(s.home, ".local", "state", "quarlo")
        kept = recovered(state) if os.path.isdir(state) else {}
        s.check(list(kept.values()) == [True], "one recovery file with the entry in %s, found %r" % (state, kept),
                screen)
        err = read(os.path.join(s.home, "err"))
        s.check(err.startswith("quarlo: the input not yet saved is kept in %s (not in %s: %s)\n" % (
            os.path.join(os.path.realpath(state), list(kept)[0]), planted, why)), "standard error: %r" % err, screen)


# The tty settings before and after, standard error kept.
ENDING_RUNNER = r"""
ulimit -c 0
stty -g > "$HOME/tty-before"
"$Q" 2> "$HOME/err"
echo "QUARLO-EXIT $?"
stty -g > "$HOME/tty-after"
echo STTY-DONE
exec sleep 3600
"""


# The program started with SIGINT ignored, as in the background of a script
# or under nohup; the tty settings before and after.
INTERRUPT_IGNORED_RUNNER = r'''
trap '' INT
ulimit -c 0
eval "$SETUP"
stty -g > "$HOME/tty-before"
"$Q"
echo "QUARLO-EXIT $?"
stty -g > "$HOME/tty-after"
echo STTY-DONE
exec sleep 3600
'''


class InterruptIgnored(h.E2ETestCase):
    def test_ctrl_c_still_asks_to_leave_and_a_sigint_from_outside_stays_ignored(self):
        # The terminal's interrupt character is the key, whichever it is.
        cases = [("Ctrl+C", "", "C-c"), ("stty intr ^X", "stty intr ^X", "C-x")]
        for name, setup, key in cases:
            with self.subTest(interrupt=name):
                s = self.session().start_runner(INTERRUPT_IGNORED_RUNNER, SETUP=setup)
                s.dismiss_welcome()
                type_an_entry(s)
                os.kill(s.program_pid(), signal.SIGINT)
                # Still there, and still answering keys.
                s.send_keys("M-f")
                s.wait_until(h.file_menu_open, "the File menu after kill -INT")
                s.send_keys("Escape")
                s.wait_until(lambda sc: not h.file_menu_open(sc), "the File menu to close")
                s.send_keys(key)
                screen = s.wait_for_text("Do you want to do so now?")
                s.check(screen.contains("CAUTION"), "%s: the exit's save prompt" % name, screen)
                s.send_keys("n")
                screen = s.wait_for_text("STTY-DONE")
                s.check(screen.contains("QUARLO-EXIT 0"), "%s: expected exit status 0" % name, screen)
                s.check(not screen.contains("Amortization"), "%s: the program's screen is left behind" % name,
                        screen)
                with open(os.path.join(s.home, "tty-before")) as f:
                    before = f.read().strip()
                with open(os.path.join(s.home, "tty-after")) as f:
                    after = f.read().strip()
                s.check(before == after, "%s: the tty settings changed:\n before %s\n after  %s" %
                        (name, before, after))
                s.expect_shell_modes()
                s.close()



if __name__ == "__main__":
    h.main()
