"""Printing from the real program: a schedule and a help topic through a CUPS
scheduler of the test's own to a PDF printer, from the windows and from
quarlo schedule --print, each job under its title; a queue that does not
exist, a print file that is a pipe no program reads, and Replace on a full
disk.

The scheduler is private (private_cups.py): its own configuration, spool
and socket in a temporary folder, reached through CUPS_SERVER; the program
finds the spooler's client `lp` on its PATH. The program runs on
6 February 1996 (faketime), so the entry window proposes 03/06/1996."""

import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True  # no caches beside the sources
import fake_clock  # noqa: E402
import private_cups  # noqa: E402
import tmux_harness as h  # noqa: E402

TODAY = "1996-02-06"
# The loan data files the file tests keep, as the program saves them.
SAVED_LOAN_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "files", "golden")
NAME = "Caf\u00e9 Dupont"
LOAN = ("100000", "8.5", "360")


def entry_window_open(screen):
    return screen.contains("Amortization Schedule") and screen.contains("Clear Values")


def help_caption(screen):
    line = screen.rows[4]
    start = line.find(" Help")
    return line[start + 1:line.find(" \u2550", start + 1)] if start >= 0 else None


def spooled(pc_bytes):
    """A printout in the PC character set as the spooler should be given it:
    UTF-8, LF line ends, the closing form feed and line ends gone."""
    text = pc_bytes.decode("cp437").replace("\r\n", "\n")
    return text.rstrip("\n\f") + "\n"


def open_entry_window(s, **env):
    s.start_program_on(TODAY, **env)
    s.dismiss_welcome()
    s.send_keys("M-z")
    s.wait_until(entry_window_open, "the entry window")
    return s


def type_loan(s, name=NAME):
    """The loan typed into the entry window, then Okay."""
    s.send_text(name)
    s.send_keys("Enter")
    for text in ("",) + LOAN + ("", ""):  # method, amount, rate, term, first due, frequency
        if text:
            s.send_text(text)
        s.send_keys("Enter")
    s.send_text("0")  # the payment: the program computes it
    s.send_keys("M-o")
    s.wait_for_text("Print to:")


class Printing(h.E2ETestCase):
    def start_cups(self):
        cups = private_cups.PrivateCups()
        self.addCleanup(cups.stop)
        return cups.start()

    def program_env(self, cups, **env):
        env["CUPS_SERVER"] = cups.socket
        # A machine with a parallel port prints there by default; the
        # spooler is then named.
        if os.path.exists("/dev/lp0"):
            env.setdefault("QUARLO_LPT1", "lp:")
        return env

    def printout_of_the_command(self, s):
        """The same loan through `quarlo schedule`: the window's printout,
        byte for byte, as the command's own tests hold."""
        env = dict(os.environ)
        env.update(fake_clock.clock_env("%s 00:00:00" % TODAY) or {})
        done = subprocess.run([self.binary, "schedule", "--name", NAME, "--amount", LOAN[0], "--rate", LOAN[1],
                               "--term", LOAN[2], "--first-due", "03/06/1996", "--crlf"],
                              cwd=s.cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True)
        return done.stdout

    def test_a_schedule_prints_through_the_spooler_as_text_it_reads(self):
        cups = self.start_cups()
        s = open_entry_window(self.session(), **self.program_env(cups))
        type_loan(s)
        s.send_keys("Enter")  # Printer
        s.wait_for_text("Print Target")
        s.send_keys("Enter")  # LPT1, as it stands: nothing set, no device
        s.wait_until(lambda sc: entry_window_open(sc) and not sc.contains("Print Target") and
                     not sc.contains("P R I N T I N G"), "the entry window after printing")
        s.check(not s.capture().contains("ERROR"), "a message after printing", s.capture())
        cups.wait_for_completed_jobs(1)

        # What the spooler was given: the report itself, as UTF-8 text.
        documents = cups.documents()
        s.check(len(documents) == 1, "the spooler was given %d documents" % len(documents))
        s.check(cups.job_titles() == ["quarlo: " + NAME], "the job's title: %r" % cups.job_titles())
        text = documents[0].decode("utf-8")
        printout = self.printout_of_the_command(s)
        s.check(text == spooled(printout), "the spooler's document is not the report: %r" % text[:600])
        lines = text.split("\n")
        s.check(any(line.strip() == NAME and line.startswith(" " * 34) for line in lines),
                "no centred %r line in %r" % (NAME, lines[:8]))
        rows = [line for line in lines if re.match(r"\d\d/\d\d/\d\d ", line)]
        s.check(len(rows) == 360, "%d payment rows" % len(rows))
        s.check(rows[0] == "03/06/96         768.91           708.33             60.58            99939.42",
                "the first payment row: %r" % rows[0])
        s.check(rows[-1].startswith("02/06/26") and rows[-1].endswith(" 0.00"), "the last payment row: %r" % rows[-1])
        s.check("\r" not in text and "\x10" not in text and not text.endswith("\f\n"),
                "control codes or a closing form feed reached the spooler: %r" % text[-80:])

        # What it printed: a page for each form feed and one more, none blank.
        feeds = text.count("\f")
        s.check(feeds == 8, "%d page breaks in the document" % feeds)
        pages = cups.pdf_pages()
        s.check(pages == feeds + 1, "%d pages printed for %d form feeds" % (pages, feeds))
        s.check(cups.pdf_fonts(), "the printout uses no font")
        for page in range(1, pages + 1):
            s.check(cups.marks_on_page(page) > 100, "page %d of %d is blank" % (page, pages))

    def test_a_help_topic_prints_through_the_spooler_without_its_link_marks(self):
        cups = self.start_cups()
        s = self.session().start_program(**self.program_env(cups))
        s.dismiss_welcome()
        s.send_keys("M-h")
        s.wait_for_text("Contents", "Program Overview")
        s.send_keys("c")
        s.wait_until(lambda sc: help_caption(sc) == "Help: Contents", "the viewer at Contents")
        s.send_keys("p")
        cups.wait_for_completed_jobs(1)
        screen = s.capture()
        s.check(not screen.contains("PRINTER ERROR"), "the print failed", screen)
        s.check(cups.job_titles() == ["quarlo: Contents"], "the job's title: %r" % cups.job_titles())
        text = cups.documents()[0].decode("utf-8")
        for words in ("Contents\n\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500\n",
                      "  General Information     what the program does\n",
                      "  Keys and the Mouse\n"):
            s.check(words in text, "the topic's %r is not in what the spooler was given: %r" % (words, text[:400]))
        s.check(not re.search("[\x00-\x09\x0b-\x1f\u25ba\u25c4]", text), "link marks reached the spooler: %r" % text)
        s.check(cups.pdf_pages() == 1, "the topic printed on %d pages" % cups.pdf_pages())
        s.check(cups.pdf_fonts(), "the printout uses no font")
        s.check(cups.marks_on_page(1) > 200, "the help page is (nearly) blank: %d marks" % cups.marks_on_page(1))

    def test_a_queue_that_does_not_exist_is_a_printer_not_ready(self):
        cups = self.start_cups()
        s = open_entry_window(self.session(), **self.program_env(cups, QUARLO_LPT2="lp:Nowhere"))
        type_loan(s)
        s.send_keys("Enter")
        s.wait_for_text("Print Target")
        s.send_keys("Down", "Enter")  # LPT2
        screen = s.wait_for_text("The Printer is not ready!")
        s.check(screen.contains("lp: Error - The printer or class does not exist."),
                "the spooler's own words are not shown", screen)
        s.check(screen.contains("Retry") and screen.contains("Cancel"), "no Retry and Cancel", screen)
        s.send_keys("Escape")  # Cancel
        s.wait_until(lambda sc: entry_window_open(sc) and not sc.contains("not ready"), "the entry window back")
        s.check(cups.documents() == [], "a refused job reached the spooler")


class CommandLinePrinting(h.E2ETestCase):
    """quarlo schedule --print: the windows' spooler route from a script."""

    def run_quarlo(self, cups, cwd, *args):
        env = cups.env()
        env.update(fake_clock.clock_env("%s 00:00:00" % TODAY) or {})
        return subprocess.run([self.binary, "schedule"] + list(args), cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)

    def test_each_loan_is_a_job_of_its_own_titled_with_its_name(self):
        cups = private_cups.PrivateCups()
        self.addCleanup(cups.stop)
        cups.start()
        cwd = cups.root
        loan = ["--name", NAME, "--amount", LOAN[0], "--rate", LOAN[1], "--term", LOAN[2], "--first-due", "03/06/1996"]
        printout = self.run_quarlo(cups, cwd, *loan, "--crlf").stdout
        done = self.run_quarlo(cups, cwd, *loan, "--print")
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, b"", b""))
        cups.wait_for_completed_jobs(1)
        self.assertEqual(cups.job_titles(), ["quarlo: " + NAME])
        text = cups.documents()[0].decode("utf-8")
        self.assertEqual(text, spooled(printout))
        # On A4 or Letter, a page for each page of the report, none blank and
        # no balance wrapped onto a line of its own.
        self.assertEqual(cups.pdf_pages(), text.count("\f") + 1)
        self.assertEqual(cups.pdf_pages(), 9)
        for page in range(1, 10):
            self.assertGreater(cups.marks_on_page(page), 100, "page %d is (nearly) blank" % page)

        # Two loan files: two jobs, in order, each under its loan's name.
        for name, words in (("A.qrl", "Second Loan"), ("B.qrl", "Third Loan")):
            with open(os.path.join(SAVED_LOAN_DIR, "loan.qrl"), "rb") as f:
                saved = f.read().split(b"\r\n")
            saved[0] = words.encode("cp437")
            with open(os.path.join(cwd, name), "wb") as f:
                f.write(b"\r\n".join(saved))
        done = self.run_quarlo(cups, cwd, "A.qrl", "B.qrl", "--print", "--yes")
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, b"", b""))
        cups.wait_for_completed_jobs(3)
        self.assertEqual(cups.job_titles(), ["quarlo: " + NAME, "quarlo: Second Loan", "quarlo: Third Loan"])
        documents = cups.documents()
        self.assertEqual(len(documents), 3)
        self.assertIn(b"Second Loan", documents[1])
        self.assertIn(b"Third Loan", documents[2])

    def test_a_queue_that_does_not_exist_is_refused_in_the_spoolers_words(self):
        cups = private_cups.PrivateCups()
        self.addCleanup(cups.stop)
        cups.start()
        done = self.run_quarlo(cups, cups.root, "--amount", "1000", "--rate", "12", "--term", "12",
                               "--first-due", "03/06/1996", "--print=Nowhere")
        self.assertEqual((done.returncode, done.stdout), (1, b""))
        self.assertEqual(done.stderr, b"quarlo: The Printer is not ready!\n"
                                      b"quarlo: lp: Error - The printer or class does not exist.\n")
        self.assertEqual(cups.documents(), [])


class PrintFiles(h.E2ETestCase):
    """Print-to-file targets that used to hang or lose the old printout."""

    def print_to_file(self, s, name, append=False):
        s.send_keys("Enter")  # Printer
        s.wait_for_text("Print Target")
        s.send_keys("Down", "Down", "Down", "Tab")
        s.send_text(name)
        if append:
            s.send_keys("M-p")
        s.send_keys("Enter")

    def test_a_pipe_that_no_program_reads_fails_at_once(self):
        s = self.session()
        os.mkfifo(os.path.join(s.cwd, "PIPE.TXT"))
        open_entry_window(s)
        type_loan(s, "Pipe Loan")
        self.print_to_file(s, "PIPE.TXT", append=True)
        screen = s.wait_for_text("The Printer is not ready!")
        s.check(screen.contains("PIPE.TXT: no program reads from this pipe"), "the reason is not shown", screen)
        s.send_keys("Escape")
        s.wait_until(lambda sc: entry_window_open(sc) and not sc.contains("not ready"), "the entry window back")

    def test_replace_on_a_full_disk_keeps_the_old_printout_whole(self):
        s = self.session()
        old = os.path.join(s.cwd, "SCHED.TXT")
        with open(old, "wb") as f:
            f.write(b"THE OLD PRINTOUT\r\n")
        # Files may not grow past 8 KiB (the limit binds root too) and the
        # program is not ended by the limit's signal: a write past it fails
        # as on a full disk. The new printout takes about 32 KiB.
        clock = fake_clock.clock_env("%s 00:00:00" % TODAY)
        s.start_runner("trap '' XFSZ; ulimit -f 16; exec \"$Q\"", **clock)
        s.dismiss_welcome()
        s.send_keys("M-z")
        s.wait_until(entry_window_open, "the entry window")
        type_loan(s, "Full Disk Loan")
        self.print_to_file(s, "SCHED.TXT")  # Replace, as the dialog starts
        screen = s.wait_for_text("Disk full", "Returning to program ...")
        s.send_keys("Enter")
        s.wait_until(lambda sc: entry_window_open(sc) and not sc.contains("Disk full"), "the entry window back")
        with open(old, "rb") as f:
            kept = f.read()
        s.check(kept == b"THE OLD PRINTOUT\r\n", "the old printout is not whole: %r" % kept[:200], screen)
        s.check(sorted(os.listdir(s.cwd)) == ["SCHED.TXT"], "left beside it: %r" % os.listdir(s.cwd))


if __name__ == "__main__":
    h.main()
