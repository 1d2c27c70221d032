"""A printer that stops taking data, seen from the real program in tmux: a
port pointed at a pipe whose reader stops reading, and a spooler client
`lp` that never ends. The screen stays live while the print waits: Esc gives
it up and says so, a printer that takes nothing for the print time-out
(QUARLO_PRINT_TIMEOUT) is "The Printer is not ready!" with how far it came
(Retry goes on, and the printout arrives whole), and an ending signal or a
closed terminal during the print still keeps the input and ends the
program, the stuck spooler stopped. The program runs on 6 February 1996
(faketime)."""

import fcntl
import os
import re
import signal
import subprocess
import sys
import threading
import time

sys.dont_write_bytecode = True  # no caches beside the sources
import fake_clock  # noqa: E402
import tmux_harness as h  # noqa: E402
from test_printing import LOAN, NAME, TODAY, entry_window_open, open_entry_window, type_loan  # noqa: E402

F_SETPIPE_SZ = getattr(fcntl, "F_SETPIPE_SZ", 1031)

# The runner keeps the program's standard error and exit status.
RUNNER = r'''
ulimit -c 0
"$Q" 2> "$HOME/err"
echo "QUARLO-EXIT $?"
exec sleep 3600
'''

# A spooler client that takes the job and then never ends (one waiting on
# a print server that does not answer), saying who it is.
STUCK_LP = r'''#!/bin/sh
echo $$ > "$HOME/lp.pid"
cat > "$HOME/lp.job"
exec sleep 3600
'''


class StoppedReader:
    """A program that opens the pipe, makes it hold one page, and reads
    nothing until told to read it all."""

    def __init__(self, path):
        os.mkfifo(path)
        self.fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
        fcntl.fcntl(self.fd, F_SETPIPE_SZ, 4096)
        self.got = bytearray()
        self.thread = None

    def read_all(self):
        """Reads on from now until the writer closes the pipe."""
        def run():
            os.set_blocking(self.fd, True)
            while True:
                chunk = os.read(self.fd, 65536)
                if not chunk:
                    return
                self.got += chunk
        self.thread = threading.Thread(target=run, daemon=True)
        self.thread.start()

    def close(self):
        os.close(self.fd)


def shows(screen, pattern):
    """The pattern on a row, or across the rows of a message box: the box
    breaks a line longer than it is wide (a long path) where it must."""
    if any(re.search(pattern, row) for row in screen.rows):
        return True
    inside = [row.strip().strip("\u2551").strip() for row in screen.rows]
    return re.search(pattern, "".join(inside)) is not None


def alive(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def recovered_amounts(folder):
    amounts = []
    for name in os.listdir(folder):
        if name.startswith("recovered-") and name.endswith(".qrl"):
            with open(os.path.join(folder, name), "rb") as f:
                amounts.append(f.read().split(b"\r\n")[1])
    return amounts


class StalledPrinter(h.E2ETestCase):
    def printout_of_the_command(self, cwd):
        """The loan's printout as `quarlo schedule --crlf` writes it: what a
        port is given, byte for byte."""
        env = dict(os.environ)
        env.update(fake_clock.clock_env("%s 00:00:00" % TODAY) or {})
        done = subprocess.run([self.binary, "schedule", "--name", NAME, "--amount", LOAN[0], "--rate", LOAN[1],
                               "--term", LOAN[2], "--first-due", "03/06/1996", "--crlf"],
                              cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True)
        return done.stdout

    def stopped_port(self, s):
        reader = StoppedReader(os.path.join(s.cwd, "PRINTER.FIFO"))
        self.addCleanup(reader.close)
        return reader

    def stuck_spooler(self, s):
        bin_dir = os.path.join(s.base, "bin")
        os.mkdir(bin_dir)
        with open(os.path.join(bin_dir, "lp"), "w") as f:
            f.write(STUCK_LP)
        os.chmod(os.path.join(bin_dir, "lp"), 0o755)
        return {"QUARLO_LPT1": "lp:", "PATH": bin_dir + ":/usr/local/bin:/usr/bin:/bin"}

    def lp_pid(self, s):
        path = os.path.join(s.home, "lp.pid")
        deadline = time.monotonic() + h.DEFAULT_TIMEOUT * h.TIMEOUT_SCALE
        while time.monotonic() < deadline:
            try:
                with open(path) as f:
                    return int(f.read())
            except (OSError, ValueError):
                time.sleep(h.POLL_INTERVAL)
        s.fail("the spooler client never started")

    def wait_gone(self, s, pid, what):
        deadline = time.monotonic() + h.DEFAULT_TIMEOUT * h.TIMEOUT_SCALE
        while alive(pid) and time.monotonic() < deadline:
            time.sleep(h.POLL_INTERVAL)
        s.check(not alive(pid), "%s (pid %d) still runs" % (what, pid))

    def print_on_lpt1(self, s):
        type_loan(s)
        s.send_keys("Enter")  # Printer
        s.wait_for_text("Print Target")
        s.send_keys("Enter")  # LPT1

    def start_with_runner(self, s, **env):
        clock = fake_clock.clock_env("%s 00:00:00" % TODAY)
        if clock is None:
            self.skipTest("faketime is needed (scripts/deps.sh installs it)")
        env.update(clock)
        s.start_runner(RUNNER, **env)
        s.dismiss_welcome()
        s.send_keys("M-z")
        s.wait_until(entry_window_open, "the entry window")

    def test_a_print_that_waits_leaves_the_keyboard_live_and_esc_gives_it_up(self):
        s = self.session()
        reader = self.stopped_port(s)
        open_entry_window(s, QUARLO_LPT1=os.path.join(s.cwd, "PRINTER.FIFO"), QUARLO_PRINT_TIMEOUT="60")
        self.print_on_lpt1(s)
        screen = s.wait_for_text("P R I N T I N G", "Press Esc to cancel")
        s.send_keys("Escape")
        screen = s.wait_for_text("The printout was cancelled.")
        total = format(len(self.printout_of_the_command(s.cwd)), ",")
        s.check(shows(screen, r"PRINTER\.FIFO: took [0-9,]+ of %s bytes" % total), "how far it came", screen)
        s.send_keys("Enter")
        s.wait_until(lambda sc: entry_window_open(sc) and not sc.contains("cancelled"), "the entry window back")
        # The program is the user's again: the menu opens.
        s.send_keys("M-f")
        s.wait_until(h.file_menu_open, "the File menu")
        s.check(len(reader.got) == 0, "the reader read")

    def test_a_printer_that_takes_nothing_for_the_time_out_is_not_ready_and_retry_prints_it_whole(self):
        s = self.session()
        reader = self.stopped_port(s)
        open_entry_window(s, QUARLO_LPT1=os.path.join(s.cwd, "PRINTER.FIFO"), QUARLO_PRINT_TIMEOUT="2")
        self.print_on_lpt1(s)
        printout = self.printout_of_the_command(s.cwd)
        screen = s.wait_for_text("The Printer is not ready!", "Retry", timeout=20)
        s.check(shows(screen, r"PRINTER\.FIFO: took [0-9,]+ of %s bytes," % format(len(printout), ",")) and
                screen.contains("then nothing for 2 seconds"), "how far it came", screen)
        reader.read_all()  # the printer is switched on
        s.send_keys("Enter")  # Retry
        s.wait_until(lambda sc: entry_window_open(sc) and not sc.contains("not ready"), "the entry window back")
        reader.thread.join(10)
        s.check(bytes(reader.got) == printout, "the printout is not whole: %d of %d bytes" %
                (len(reader.got), len(printout)))

    def test_a_spooler_that_never_ends_is_reported_and_stopped_on_cancel(self):
        s = self.session()
        open_entry_window(s, QUARLO_PRINT_TIMEOUT="2", **self.stuck_spooler(s))
        self.print_on_lpt1(s)
        lp = self.lp_pid(s)
        screen = s.wait_for_text("The Printer is not ready!", timeout=20)
        s.check(screen.contains("lp: took the whole job but has not ended in 2 seconds"), "the reason", screen)
        s.send_keys("Escape")  # Cancel
        s.wait_until(lambda sc: entry_window_open(sc) and not sc.contains("not ready"), "the entry window back")
        self.wait_gone(s, lp, "the stuck spooler client")

    def test_an_ending_signal_during_a_print_keeps_the_input_and_stops_the_spooler(self):
        s = self.session()
        self.start_with_runner(s, QUARLO_PRINT_TIMEOUT="60", **self.stuck_spooler(s))
        self.print_on_lpt1(s)
        lp = self.lp_pid(s)
        s.wait_for_text("P R I N T I N G", "Press Esc to cancel")
        os.kill(s.program_pid(), signal.SIGTERM)
        screen = s.wait_for_text("QUARLO-EXIT 143")
        s.check(recovered_amounts(s.cwd) == [b"100000.00"], "the input is not kept: %r" % os.listdir(s.cwd), screen)
        with open(os.path.join(s.home, "err")) as f:
            err = f.read()
        s.check(err.startswith("quarlo: the input not yet saved is kept in "), "standard error: %r" % err, screen)
        self.wait_gone(s, lp, "the spooler client handed half a job")

    def test_a_terminal_closed_during_a_print_keeps_the_input(self):
        s = self.session()
        self.stopped_port(s)
        self.start_with_runner(s, QUARLO_LPT1=os.path.join(s.cwd, "PRINTER.FIFO"), QUARLO_PRINT_TIMEOUT="60")
        self.print_on_lpt1(s)
        s.wait_for_text("P R I N T I N G", "Press Esc to cancel")
        pid = s.program_pid()
        s.tmux("kill-pane", "-t", s.target)
        deadline = time.monotonic() + h.DEFAULT_TIMEOUT * h.TIMEOUT_SCALE
        while alive(pid) and time.monotonic() < deadline:
            time.sleep(h.POLL_INTERVAL)
        s.check(not alive(pid), "the program runs on with its terminal gone")
        s.check(recovered_amounts(s.cwd) == [b"100000.00"], "the input is not kept: %r" % os.listdir(s.cwd))


if __name__ == "__main__":
    h.main()
