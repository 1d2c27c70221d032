"""Truth in Lending through the real binary: the window of the loan on the
entry window from the menu bar (Alt+G) and with F7, its figures for
Appendix J's second example, a disclosed APR in and out of the tolerance,
its help topic; its print through a CUPS scheduler of the test's own under
the loan's name, as quarlo schedule --format disclosure writes it; and the
preference that puts the disclosure at the head of the schedule report, on
and off, in the window and from the command line. The program runs on
6 February 1996 (faketime)."""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # no caches beside the sources
import fake_clock  # noqa: E402
import private_cups  # noqa: E402
import tmux_harness as h  # noqa: E402

TODAY = "1996-02-06"
NAME = "APPENDIX J"
# Appendix J (c)(1)(ii): 6,000.00 funded 02/10/1978, 36 monthly payments of
# 200.00 from 04/01/1978. The entry charges interest from the funding: a
# loan of exact days at the note rate that makes the payments 200.00.
LOAN = ["--name", NAME, "--amount", "6000", "--rate", "11.80", "--term", "36", "--first-due", "04/01/1978",
        "--funded", "02/10/1978", "--exact-days", "--payment", "200", "--yes"]


def entry_window_open(screen):
    return screen.contains("Amortization Schedule") and screen.contains("Clear Values")


def til_window_open(screen):
    return screen.contains(" Truth in Lending ") and screen.contains("Prepaid finance charge:")


def spooled(pc_bytes):
    """A printout in the PC character set as the spooler is given it."""
    return pc_bytes.decode("cp437").replace("\r\n", "\n").rstrip("\n\f") + "\n"


class TruthInLending(h.E2ETestCase):
    def open_entry_with_the_loan(self, **env):
        s = self.session().start_program_on(TODAY, **env)
        s.dismiss_welcome()
        s.send_keys("M-z")
        s.wait_until(entry_window_open, "the entry window")
        # Name, the method (Exact days), amount, rate, term, first due
        # date, frequency, payment, funded date.
        s.send_text(NAME)
        s.send_keys("Tab", "Right", "Tab")
        for text in ("6000", "11.80", "36", "04/01/1978", "", "200", "02/10/1978"):
            if text:
                s.send_text(text)
            s.send_keys("Enter")
        return s

    def open_window(self, s, key):
        # 04/01/1978 is a Saturday: Okay's checks ask, answered Yes.
        s.send_keys(key)
        s.wait_for_text("CONFIRM DATE")
        s.send_keys("y")
        return s.wait_until(til_window_open, "the Truth in Lending window")

    def run_quarlo(self, cwd, *args, home=None):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home or cwd, "LC_ALL": "C.UTF-8"}
        clock = fake_clock.clock_env(TODAY + " 10:00:00")
        if clock is None:
            self.skipTest("faketime is needed (scripts/deps.sh installs it)")
        env.update(clock)
        return subprocess.run([self.binary] + list(args), cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=60)

    def test_the_window_from_the_menu_and_f7_with_the_tolerance_in_words(self):
        s = self.open_entry_with_the_loan()
        screen = self.open_window(s, "M-g")
        for figure in ("11.82%", "$1,200.38", "$6,000.00", "$7,200.38", "Date: 02/10/1978",
                       "35                  $200.00      Monthly beginning 04/01/1978",
                       "1                  $200.38      03/01/1981",
                       "A regular transaction: a disclosed APR is"):
            s.check(screen.contains(figure), "the window shows no %r" % figure, screen)
        s.check(screen.rows[0].strip() == "File  Amortization  Loan Calculator  Help  Truth in Lending  Payment Plan",
                "the menu bar: %r" % screen.rows[0], screen)
        # A disclosed APR, typed: in words, within and outside.
        s.send_keys("M-d")
        s.send_text("11.9")
        s.send_keys("Enter")
        s.wait_for_text("Disclosed APR 11.90 is within the")
        s.send_keys("M-d")
        s.send_text("12")
        s.send_keys("Enter")
        screen = s.wait_for_text("Disclosed APR 12.00 is outside the")
        s.check(screen.contains("(APR 11.82)."), "the APR beside the words", screen)
        # Its help topic, and back.
        s.send_keys("F1")
        s.wait_for_text("Help: Truth in Lending")
        s.send_keys("Escape")
        s.wait_gone("Help: Truth in Lending")
        s.send_keys("M-c")
        s.wait_until(lambda sc: entry_window_open(sc) and not til_window_open(sc), "the entry window again")
        # F7 opens it again, the disclosed APR kept with the loan.
        screen = self.open_window(s, "F7")
        s.check(screen.contains("Disclosed APR 12.00 is outside the"), "the disclosed APR kept", screen)
        s.send_keys("M-c")
        s.wait_until(lambda sc: entry_window_open(sc) and not til_window_open(sc), "the entry window again")

    def test_its_print_goes_through_the_spooler_as_the_command_writes_it(self):
        cups = private_cups.PrivateCups()
        self.addCleanup(cups.stop)
        cups.start()
        env = {"CUPS_SERVER": cups.socket}
        if os.path.exists("/dev/lp0"):
            env["QUARLO_LPT1"] = "lp:"
        s = self.open_entry_with_the_loan(**env)
        self.open_window(s, "F7")
        s.send_keys("M-p")
        s.wait_for_text("Print to:")
        s.send_keys("Enter")  # Printer
        s.wait_for_text("Print Target")
        s.send_keys("Enter")  # LPT1: the spooler
        s.wait_until(lambda sc: til_window_open(sc) and not sc.contains("Print Target") and
                     not sc.contains("P R I N T I N G"), "the window after printing")
        cups.wait_for_completed_jobs(1)
        s.check(cups.job_titles() == ["quarlo: " + NAME], "the job's title: %r" % cups.job_titles())
        text = cups.documents()[0].decode("utf-8")
        printout = self.run_quarlo(s.cwd, "schedule", "--no-preferences", "--format", "disclosure", "--crlf",
                                   *LOAN).stdout
        s.check(text == spooled(printout), "the spooler's document is not the disclosure: %r" % text[:400])
        s.check("TRUTH IN LENDING DISCLOSURE\n" in text and "\u250c" in text, "the boxes in UTF-8: %r" % text[:400])
        s.check(cups.pdf_pages() == 1, "the disclosure printed on %d pages" % cups.pdf_pages())
        s.send_keys("M-c")

    def test_the_preference_puts_the_disclosure_at_the_head_of_the_report(self):
        s = self.open_entry_with_the_loan()
        self.open_window(s, "F7")
        s.send_keys("M-h")  # the check box
        s.wait_for_text("[X] Disclosure at the head of each schedule")
        s.send_keys("M-c")
        s.wait_until(lambda sc: entry_window_open(sc) and not til_window_open(sc), "the entry window again")
        prefs = os.path.join(s.home, ".config", "quarlo", "QRLPREFS.INI")
        with open(prefs, "rb") as f:
            saved = f.read()
        s.check(saved.endswith(b"\r\n[values 1]\r\ndisclosure-at-head=yes\r\n"), "the preference saved: %r" % saved)

        def first_screen_of_the_report():
            s.send_keys("M-o")
            s.wait_for_text("CONFIRM DATE")
            s.send_keys("y")
            s.wait_for_text("Print to:")
            s.send_keys("M-s", "Enter")  # Screen (the dialog keeps its last choice)
            return s.wait_for_text("Press ESC to abort")

        screen = first_screen_of_the_report()
        s.check(screen.contains("TRUTH IN LENDING DISCLOSURE") and screen.contains("11.82%"),
                "the disclosure first", screen)
        s.check(not screen.contains(">>> This schedule assumes"), "the schedule on the disclosure's screen", screen)
        s.send_keys("Space")
        screen = s.wait_for_text(">>> This schedule assumes")
        s.check(screen.contains("AMORTIZATION OF A $6000.00 LOAN AT 11.80% WITH 36 MONTHLY PAYMENTS"),
                "the schedule's heading next", screen)
        s.send_keys("Escape")
        s.wait_until(entry_window_open, "the entry window after the report")

        # Off again: the report is as it always was.
        self.open_window(s, "F7")
        s.send_keys("M-h")
        s.wait_for_text("[ ] Disclosure at the head of each schedule")
        s.send_keys("M-c")
        s.wait_until(lambda sc: entry_window_open(sc) and not til_window_open(sc), "the entry window again")
        screen = first_screen_of_the_report()
        s.check(screen.contains(">>> This schedule assumes") and not screen.contains("TRUTH IN LENDING"),
                "the schedule first", screen)
        s.send_keys("Escape")
        s.wait_until(entry_window_open, "the entry window after the report")

        # quarlo schedule takes the preference, and leaves it with --no-preferences.
        with open(os.path.join(s.cwd, "QRLPREFS.INI"), "wb") as f:
            f.write(b"\r\n0.00\r\n 1 \r\n 0 \r\n 1 \r\n 0 \r\n[values 1]\r\ndisclosure-at-head=yes\r\n")
        headed = self.run_quarlo(s.cwd, "schedule", *LOAN)
        plain = self.run_quarlo(s.cwd, "schedule", "--no-preferences", *LOAN)
        self.assertEqual((headed.returncode, plain.returncode), (0, 0), headed.stderr + plain.stderr)
        self.assertTrue(headed.stdout.startswith(b"\n" + NAME.encode()), headed.stdout[:200])
        self.assertIn(b"TRUTH IN LENDING DISCLOSURE\n", headed.stdout)
        self.assertTrue(plain.stdout.startswith(b"\n   >>> This schedule assumes"), plain.stdout[:200])


if __name__ == "__main__":
    h.main()
