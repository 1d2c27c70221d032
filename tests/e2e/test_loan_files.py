"""Loan data files in a real terminal: a loan typed, saved with Save As,
the window closed, the file opened again from the list; and the exit
offering to save what is not saved yet."""

import fcntl
import os
import select
import shutil
import sys
import threading
import time

sys.dont_write_bytecode = True  # no caches beside the sources
import tmux_harness as h  # noqa: E402

TODAY = "1996-02-06"
# A loan data file as the program saves it, with a PC character in its name.
SAVED_LOAN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "files", "golden", "loan.qrl")
F_SETPIPE_SZ = 1031  # fcntl: the size of a pipe's buffer (Linux)


def entry_window_open(screen):
    return screen.contains("Amortization Schedule") and screen.contains("Clear Values")


def answer_the_welcome(s):
    """OK to the welcome, where what comes next stands over the logo."""
    s.wait_for_text("WELCOME TO THE VORLAMI", "[ OK ]")
    s.send_keys("Enter")
    s.wait_gone("WELCOME TO THE VORLAMI")


def file_menu_item(s, key):
    s.send_keys("M-f")
    s.wait_until(h.file_menu_open, "the File menu")
    s.send_keys(key)


class LoanFiles(h.E2ETestCase):
    def test_a_loan_file_named_on_the_command_line_opens_on_the_entry_window(self):
        # With the LCD word as well, in either order; a file that is not
        # there gives File, Open's own box and the program goes on.
        for args in (["lcd", "Dupont.qrl"], ["Dupont.qrl", "LCD"]):
            with self.subTest(args=args):
                s = self.session()
                shutil.copy(SAVED_LOAN, os.path.join(s.cwd, "Dupont.qrl"))
                s.start_program_on(TODAY, *args)
                answer_the_welcome(s)
                screen = s.wait_until(lambda sc: entry_window_open(sc) and sc.contains("25000.00"),
                                      "the entry window with the file's loan")
                for text in ('Caf\u00e9 Dupont, "Main St"', "25000.00", "8.50", "1st Pymt due:02/15/2027"):
                    s.check(screen.contains(text), "the opened loan should show %r" % text, screen)
                s.check(screen.cell(24, 1).bg == h.ansi_colour(h.PC.DARK_GREY) or
                        screen.cell(23, 1).bg == h.ansi_colour(h.PC.DARK_GREY),
                        "the LCD colours are not in force", screen)
                s.close()
        s = self.session().start_program_on(TODAY, "NOSUCH.qrl")
        answer_the_welcome(s)
        screen = s.wait_for_text("File not found")
        s.check(screen.contains("Unable to open file " + os.path.join(s.cwd, "NOSUCH.qrl")),
                "the box names the file", screen)
        s.send_keys("Enter")
        screen = s.wait_gone("File not found")
        s.check(not entry_window_open(screen) and screen.contains("Version 2.0"), "the program goes on", screen)

    def test_save_as_close_and_open_again(self):
        s = self.session().start_program_on(TODAY)
        s.dismiss_welcome()
        s.send_keys("M-z")
        s.wait_until(entry_window_open, "the entry window")
        s.send_text("Jones, \"Pat\"")
        s.send_keys("Enter", "Enter")
        for text in ("7500", "9.25", "48"):
            s.send_text(text)
            s.send_keys("Enter")
        file_menu_item(s, "a")  # Save As...
        screen = s.wait_for_text("File Name:")
        s.check(screen.contains("Save As"), "the save dialog's caption", screen)
        s.send_text("LOAN1")
        s.send_keys("Enter")
        s.wait_gone("File Name:")
        path = os.path.join(s.cwd, "LOAN1.qrl")
        s.wait_until(lambda sc: os.path.exists(path), "the file to be written")
        with open(path, "rb") as f:
            lines = f.read().split(b"\r\n")
        s.check(lines[:4] == [b'Jones, "Pat"', b"7500.00", b"9.25", b"48"] and len(lines) == 14,
                "the file's lines: %r" % lines)
        # Quit asks nothing: the input is saved.
        s.send_keys("M-q")
        screen = s.wait_until(lambda sc: not entry_window_open(sc), "the entry window to close")
        s.check(not screen.contains("CAUTION"), "Quit asked although the input was saved", screen)
        file_menu_item(s, "o")  # Open...
        screen = s.wait_for_text("LOAN1.qrl")
        s.check(screen.contains("Open File"), "the open dialog's caption", screen)
        s.send_keys("Tab", "Down", "Enter")  # the file list, its first name
        screen = s.wait_until(lambda sc: entry_window_open(sc) and not sc.contains("Open File") and
                              sc.contains("7500.00"), "the entry window with the file's loan")
        for text in ('Jones, "Pat"', "7500.00", "9.25", "48"):
            s.check(screen.contains(text), "the opened loan should show %r" % text, screen)

        # A change not saved: the exit offers to save it, and Yes opens the save dialog.
        s.send_keys("Tab", "Tab")
        s.send_text("8000")
        s.send_keys("Tab")
        file_menu_item(s, "x")
        s.wait_for_text("Yes")
        s.send_keys("y")
        screen = s.wait_for_text("CAUTION")
        s.check(screen.contains("You have not saved your current input."), "the exit's question", screen)
        s.send_keys("y")
        screen = s.wait_for_text("File Name:")
        s.check(screen.contains("Save As"), "Yes should open the save dialog", screen)
        s.send_keys("Escape")
        # The entry window shows behind the dialog too: wait for the dialog to go.
        screen = s.wait_gone("File Name:")
        s.check(entry_window_open(screen), "the program still running after the dialog", screen)
        s.check(screen.contains("8000.00"), "the unsaved change is still there", screen)

    def test_long_names_are_cut_so_they_differ_and_open_whole(self):
        s = self.session()
        golden = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "files", "golden", "loan.qrl")
        for name in ("recovered-20261221-061530.qrl", "recovered-20261222-061530.qrl"):
            with open(golden, "rb") as src, open(os.path.join(s.cwd, name), "wb") as dst:
                dst.write(src.read())
        s.start_program_on(TODAY)
        s.dismiss_welcome()
        file_menu_item(s, "o")
        screen = s.wait_for_text("rec~1221-06~.qrl", "rec~1222-06~.qrl")
        s.send_keys("Tab", "Down", "Down")  # the second name, highlighted: whole in the name box
        s.wait_for_text("recovered-20261222-0")
        s.send_keys("Enter")
        s.wait_until(lambda sc: entry_window_open(sc) and not sc.contains("Open File"), "the file opened")

    def test_values_after_the_thirteen_lines_are_kept_on_save(self):
        # A loan saved by a later program, with values this one does not know.
        s = self.session()
        golden = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "files", "golden",
                              "loan-values.qrl")
        with open(golden, "rb") as f:
            held = f.read()
        path = os.path.join(s.cwd, "LOAN1.qrl")
        with open(path, "wb") as f:
            f.write(held)
        s.start_program_on(TODAY)
        s.dismiss_welcome()
        file_menu_item(s, "o")
        s.wait_for_text("LOAN1.qrl")
        s.send_keys("Tab", "Down", "Enter")
        s.wait_until(lambda sc: entry_window_open(sc) and sc.contains("25000.00"), "the file's loan")
        s.send_keys("M-a")  # Loan Amount
        s.send_text("30000")
        s.send_keys("Tab")
        s.wait_for_text("30000.00")
        file_menu_item(s, "s")  # Save: over the file, asked first
        s.wait_for_text("already exists.")
        s.send_keys("y")
        expected = held.replace(b"25000.00", b"30000.00")

        def saved(screen):
            with open(path, "rb") as f:
                saved.bytes = f.read()
            return saved.bytes == expected
        s.wait_until(saved, lambda sc: "the file saved with its values after the thirteen lines: %r" % saved.bytes)

    def test_a_cancelled_open_keeps_the_input_unsaved(self):
        s = self.session().start_program_on(TODAY)
        s.dismiss_welcome()
        s.send_keys("M-z")
        s.wait_until(entry_window_open, "the entry window")
        s.send_keys("Enter", "Enter")
        s.send_text("4242")
        s.send_keys("Tab")
        s.wait_for_text("4242.00")
        file_menu_item(s, "o")  # Open...: No gives the input up for the file
        s.wait_for_text("CAUTION")
        s.send_keys("n")
        s.wait_for_text("Open File")
        s.send_keys("Escape")  # ... but no file is read
        s.wait_gone("Open File")
        s.send_keys("M-q")  # so Quit still asks about the input
        screen = s.wait_for_text("CAUTION")
        s.check(screen.contains("4242.00"), "the input is still in the window", screen)


class WritesThatFail(h.E2ETestCase):
    """A write the system refuses is the write's error, told in a box, and
    the program goes on: nothing ends it, nothing is left raw."""

    def test_a_save_over_the_file_size_limit_is_disk_full(self):
        s = self.session().start_runner('ulimit -f 0; exec "$Q"')
        s.dismiss_welcome()
        s.send_keys("M-z")
        s.wait_until(entry_window_open, "the entry window")
        s.send_keys("Enter", "Enter")
        s.send_text("4242")
        s.send_keys("Tab")
        file_menu_item(s, "a")  # Save As...
        s.wait_for_text("File Name:")
        s.send_text("BIG")
        s.send_keys("Enter")
        screen = s.wait_for_text("Disk full")
        s.check(screen.contains("Error trying to access file"), "the save's message", screen)
        s.send_keys("Enter")
        screen = s.wait_until(lambda sc: entry_window_open(sc) and not sc.contains("Disk full"),
                              "the entry window after the message")
        s.check(screen.contains("4242.00"), "the input is still there", screen)
        s.check(os.listdir(s.cwd) == [], "nothing written: %r" % os.listdir(s.cwd))

    def test_printing_into_a_fifo_whose_reader_goes_away(self):
        s = self.session()
        fifo = os.path.join(s.base, "lpt1")
        os.mkfifo(fifo)
        # The reader is there before the program opens the port, takes a
        # little of the schedule through a small pipe, and goes away.
        fd = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
        fcntl.fcntl(fd, F_SETPIPE_SZ, 4096)
        taken = []

        def reader():
            while not select.select([fd], [], [], 0.05)[0]:
                pass
            taken.append(os.read(fd, 100))
            time.sleep(0.3)
            os.close(fd)

        thread = threading.Thread(target=reader, daemon=True)
        s.start_program_on(TODAY, QUARLO_LPT1=fifo)
        s.dismiss_welcome()
        pid = s.program_pid()
        s.send_keys("M-z")
        s.wait_until(entry_window_open, "the entry window")
        s.send_keys("Enter", "Enter")
        for text in ("100000", "8.5", "360", "", ""):
            if text:
                s.send_text(text)
            s.send_keys("Enter")
        s.send_text("0")
        s.send_keys("M-o")
        s.wait_for_text("Print to:")
        s.send_keys("Enter")  # Printer
        s.wait_for_text("Print Target")
        thread.start()
        s.send_keys("Enter")  # LPT1
        screen = s.wait_for_text("The Printer is not ready!")
        thread.join(5)
        s.check(taken and taken[0].startswith(b"\r\n"), "the reader took the schedule's start: %r" % taken, screen)
        s.send_keys("Escape")  # Cancel
        screen = s.wait_until(lambda sc: entry_window_open(sc) and not sc.contains("P R I N T I N G"),
                              "the entry window after the message")
        s.check(screen.contains("768.91"), "the entry window as it was", screen)
        s.check(s.terminal_modes()["alternate_on"] == "1", "the program's screen should still be up")
        s.check(os.path.exists("/proc/%d" % pid), "the program should go on")


if __name__ == "__main__":
    h.main()
