"""The commands given as a first word, through the real binary and without a
terminal: a saved loan data file in, CSV out and read back with the csv
module; the report as text; a loan of options on a faked day; refusals and
their exit statuses."""

import argparse
import csv
import io
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no caches beside the sources
import fake_clock  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
# A loan data file as the program saves it: semi-monthly on the 15th and
# 30th, exact days, the payment left at 0, a name with a PC character.
SAVED_LOAN = os.path.join(HERE, "..", "files", "golden", "loan.qrl")
TODAY = "1996-02-06 10:00:00"  # a Tuesday


class Commands(unittest.TestCase):
    binary = None

    def setUp(self):
        self.cwd = tempfile.mkdtemp(prefix="qe2e-commands-")
        self.addCleanup(shutil.rmtree, self.cwd, True)

    def run_quarlo(self, *args, faketime=True, cwd=None):
        """The program with no terminal at all: no TERM, stdin empty,
        stdout and stderr pipes; in the test's folder (or `cwd` inside it)."""
        argv = [self.binary] + list(args)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.cwd, "LC_ALL": "C.UTF-8"}
        if faketime:
            clock = fake_clock.clock_env(TODAY)
            if clock is None:
                self.skipTest("faketime is needed (scripts/deps.sh installs it)")
            env.update(clock)
        return subprocess.run(argv, cwd=os.path.join(self.cwd, cwd or ""), env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=60)

    def test_the_users_own_preferences_count_from_any_folder_unless_left_out(self):
        # The user's own file (HOME is the test's folder), and a folder without one.
        own = os.path.join(self.cwd, ".config", "quarlo")
        os.makedirs(own)
        with open(os.path.join(own, "QRLPREFS.INI"), "wb") as f:
            f.write(b"OWN LENDING\r\n12.00\r\n 1 \r\n 0 \r\n 1 \r\n 0 \r\n")
        os.mkdir(os.path.join(self.cwd, "elsewhere"))
        loan = ["schedule", "--amount", "10000", "--term", "12", "--first-due", "1996-03-06", "--format", "csv"]
        done = self.run_quarlo(*loan, cwd="elsewhere")
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        self.assertEqual(done.stdout.splitlines()[1], b"1,1996-03-06,888.49,100.00,788.49,9211.51")
        left_out = self.run_quarlo(*loan, "--no-preferences", cwd="elsewhere")
        self.assertEqual(left_out.returncode, 1)
        self.assertIn(b"Interest Rate MUST contain a value!", left_out.stderr)
        solved = self.run_quarlo("solve", "--amount", "10000", "--term", "12", cwd="elsewhere")
        self.assertEqual((solved.returncode, solved.stdout), (0, b"amount: 10000.00\nrate: 12.00\nterm: 12\n"
                                                                 b"payment: 888.49\n"))

    def test_a_saved_loan_file_as_csv_read_back(self):
        shutil.copy(SAVED_LOAN, os.path.join(self.cwd, "LOAN.qrl"))
        done = self.run_quarlo("schedule", "LOAN.qrl", "--format", "csv", "-o", "schedule.csv")
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, b"", b""))
        with open(os.path.join(self.cwd, "schedule.csv"), newline="") as f:
            raw = f.read()
        rows = list(csv.reader(io.StringIO(raw)))
        self.assertTrue(raw.endswith("\r\n") and "\n" not in raw.replace("\r\n", ""), "RFC 4180 line ends")
        self.assertEqual(rows[0], ["Number", "Due Date", "Payment", "Interest", "Principal", "Balance"])
        records = rows[1:]
        self.assertEqual(len(records), 120, "60 months of semi-monthly payments")
        self.assertEqual([r[0] for r in records], [str(n) for n in range(1, 121)])
        # The 15th and the 30th (February's last day), from 02/15/2027.
        self.assertEqual([r[1] for r in records[:4]], ["2027-02-15", "2027-02-28", "2027-03-15", "2027-03-30"])
        cents = [[round(float(v) * 100) for v in r[2:]] for r in records]
        for payment, interest, principal, _ in cents:
            self.assertEqual(payment, interest + principal)
        balance = 2500000
        for _, _, principal, after in cents:
            balance -= principal
            self.assertEqual(after, balance)
        self.assertEqual(balance, 0, "paid out in full")

        # The same figures as the report's rows, on standard output.
        text = self.run_quarlo("schedule", "LOAN.qrl")
        self.assertEqual((text.returncode, text.stderr), (0, b""))
        report = text.stdout.decode("utf-8")
        self.assertIn("Caf\u00e9 Dupont", report, "the PC character shown in UTF-8")
        self.assertNotIn("\r", report)
        self.assertNotIn("\f", report)
        report_rows = [line.split() for line in report.splitlines()
                       if len(line) > 8 and line[2] == "/" and line[5] == "/"]
        self.assertEqual([r[1:] for r in report_rows], [r[2:] for r in records])

        # For the printer: CR LF, PC characters, a form feed after each page.
        printer = self.run_quarlo("schedule", "LOAN.qrl", "--crlf").stdout
        self.assertEqual(printer.count(b"\f\r\n"), 3)
        self.assertIn(b"Caf\x82 Dupont", printer)
        self.assertEqual(printer.replace(b"\f\r\n", b"").replace(b"\r\n", b"\n").replace(b"\x82", "\u00e9".encode()),
                         text.stdout)

    def test_a_loan_of_options_on_a_faked_day(self):
        done = self.run_quarlo("schedule", "--amount", "10000", "--rate", "12", "--term", "12", "--format", "csv")
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        rows = list(csv.reader(io.StringIO(done.stdout.decode())))
        # The first due date one month after the faked today; the payment derived.
        self.assertEqual(rows[1], ["1", "1996-03-06", "888.49", "100.00", "788.49", "9211.51"])
        self.assertEqual(rows[-1][-1], "0.00")
        solved = self.run_quarlo("solve", "--amount", "10000", "--rate", "12", "--term", "0", "--payment", "888.49")
        self.assertEqual((solved.returncode, solved.stderr), (0, b""))
        self.assertEqual(solved.stdout, b"amount: 10000.00\nrate: 12.00\nterm: 12\npayment: 888.49\n")

    def test_refusals_and_their_exit_statuses(self):
        cases = [
            ("a term over 360", ["schedule", "--amount", "1", "--rate", "1", "--term", "400"], 1,
             b"quarlo: Maximum term is 360 months!\n"),
            ("a question answered No", ["schedule", "--amount", "10000", "--rate", "12", "--term", "12",
                                        "--first-due", "03/09/1996", "--odd-days", "1"], 1,
             b"quarlo: The date of the 1st payment is not a weekday.\nIs this okay?\n"
             b"quarlo: answered No (--yes answers Yes)\n"),
            ("a missing file", ["schedule", "NONE.qrl"], 1,
             b"quarlo: Unable to open file NONE.qrl (No such file or directory)\n"),
            ("the solver's failure", ["solve", "--amount", "10000", "--rate", "12", "--payment", "50"], 1,
             b"quarlo: Interest due EXCEEDS monthly payment!\n"),
            ("two figures left out", ["solve", "--amount", "10000", "--rate", "12"], 1,
             b"quarlo: You MUST enter values before calculating!\n"),
            ("a bad option", ["schedule", "--bogus"], 2, None),
        ]
        for what, args, status, err in cases:
            with self.subTest(what):
                done = self.run_quarlo(*args)
                self.assertEqual(done.returncode, status)
                self.assertEqual(done.stdout, b"")
                if err is not None:
                    self.assertEqual(done.stderr, err)
                else:
                    self.assertTrue(done.stderr.startswith(b"quarlo schedule: unrecognized option '--bogus'\n"
                                                           b"Usage: quarlo schedule "), done.stderr)

    def test_a_loan_due_before_1980_keeps_its_years(self):
        done = self.run_quarlo("schedule", "--amount", "1000", "--rate", "12", "--term", "3",
                               "--first-due", "12/01/1975", "--funded", "11/01/1975", "--yes")
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        years = [l.split()[3] for l in done.stdout.decode().splitlines() if l.startswith("Interest for year")]
        self.assertEqual(years, ["1975", "1976"])

    def test_output_that_cannot_be_written_is_not_done(self):
        if not os.path.exists("/dev/full"):
            self.skipTest("no /dev/full")
        with open("/dev/full", "wb") as full:
            done = subprocess.run([self.binary, "schedule", "--amount", "10000", "--rate", "12", "--term", "12",
                                   "--first-due", "03/06/1996", "--odd-days", "1"],
                                  cwd=self.cwd, stdout=full, stderr=subprocess.PIPE, timeout=60)
        self.assertEqual(done.returncode, 1)
        self.assertIn(b"No space left on device", done.stderr)

    # What a Linux user expects of any program.
    def test_help_and_version_that_cannot_be_written_are_no_success(self):
        if not os.path.exists("/dev/full"):
            self.skipTest("no /dev/full")
        for args in (["--help"], ["-h"], ["--version"], ["schedule", "--help"]):
            with self.subTest(args=args), open("/dev/full", "wb") as full:
                done = subprocess.run([self.binary] + args, cwd=self.cwd, stdout=full, stderr=subprocess.PIPE,
                                      timeout=60)
                self.assertEqual((done.returncode, done.stderr),
                                 (1, b"quarlo: the output could not be written (No space left on device)\n"))

    def test_a_bare_schedule_says_how_it_is_used(self):
        done = self.run_quarlo("schedule")
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stdout, b"")
        lines = done.stderr.decode().splitlines()
        self.assertEqual(lines[0], "quarlo: Loan Amount MUST contain a value!")
        self.assertTrue(lines[1].startswith("Usage: quarlo schedule "), lines)
        self.assertEqual(lines[2], "Try 'quarlo schedule --help' for more information.")

    def test_two_loan_files_for_the_screen_are_refused_before_it_starts(self):
        done = self.run_quarlo("A.qrl", "lcd", "B.qrl")
        self.assertEqual((done.returncode, done.stdout), (2, b""))
        self.assertEqual(done.stderr, b"quarlo: one loan data file at a time: 'A.qrl' and 'B.qrl'\n"
                                      b"Try 'quarlo --help' for more information.\n")


def main():
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--binary", required=True)
    args, rest = parser.parse_known_args()
    if not os.access(args.binary, os.X_OK):
        sys.exit("not an executable program: %s" % args.binary)
    Commands.binary = os.path.abspath(args.binary)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
