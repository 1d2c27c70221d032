"""Many loans in one "quarlo schedule" through the real binary: a table of
loans in CSV and loan data files in, one CSV out and read back with the csv
module, loan by loan as each loan alone gives it; the summary; a file a loan
in a directory; a table on standard input; refusals with status 3; and on a
terminal the progress line of a long run, erased at its end and never in a
file; and the memory of a long run, which stays that of the loans in hand."""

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
import tmux_harness as h  # noqa: E402

TODAY = "1996-02-06 10:00:00"  # a Tuesday
HERE = os.path.dirname(os.path.abspath(__file__))
SAVED_LOAN = os.path.join(HERE, "..", "files", "golden", "loan.qrl")

COLUMNS = ["name", "amount", "rate", "term", "frequency", "pair", "first-due", "payment", "odd-days", "funded",
           "exact-days", "fixed-principal", "full-payout"]
LOANS = [
    ["First Avenue, Unit 4", "10000", "12", "12", "monthly", "", "03/06/1996", "0", "", "02/06/1996", "no", "no", ""],
    ["Quarterly \"Q\" Ltd", "1200", "10", "12", "quarterly", "", "05/06/1996", "0", "", "02/06/1996", "no", "yes",
     ""],
    ["Bi-weekly", "10000", "9", "60", "bi-weekly", "", "02/20/1996", "0", "", "02/06/1996", "yes", "no", ""],
    ["Semi-monthly", "8000", "11", "24", "semi-monthly", "2", "03/05/1996", "0", "", "02/06/1996", "yes", "no", ""],
    ["Odd days", "1000", "12", "3", "monthly", "", "03/21/1996", "340.02", "15", "", "no", "no", ""],
    ["Remainder", "1000", "12", "3", "monthly", "", "03/06/1996", "300", "", "", "no", "no", "no"],
    ["Too long", "10000", "12", "400", "monthly", "", "03/06/1996", "0", "", "", "no", "no", ""],
    ["Thirty years", "100000", "8.5", "360", "monthly", "", "03/06/1996", "0", "", "", "no", "no", ""],
]
REFUSED_ROW = 8  # "Too long": the header is line 1


def table_text(rows):
    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\r\n")
    writer.writerow(COLUMNS)
    writer.writerows(rows)
    return out.getvalue()


def options_of(row):
    """The loan of a row as the single loan's options."""
    args = []
    for column, cell in zip(COLUMNS, row):
        if cell == "":
            continue
        if column == "exact-days":
            args.append("--exact-days" if cell == "yes" else "--thirty-day-months")
        elif column in ("fixed-principal", "full-payout"):
            args.append(("--" if cell == "yes" else "--no-") + column)
        else:
            args += ["--" + column, cell]
    return args


class Batch(h.E2ETestCase):
    def setUp(self):
        self.cwd = tempfile.mkdtemp(prefix="qe2e-batch-")
        self.addCleanup(shutil.rmtree, self.cwd, True)
        with open(os.path.join(self.cwd, "loans.csv"), "w", newline="") as f:
            f.write(table_text(LOANS))

    def quarlo_env(self):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.cwd, "LC_ALL": "C.UTF-8"}
        clock = fake_clock.clock_env(TODAY)
        if clock is None:
            self.skipTest("faketime is needed (scripts/deps.sh installs it)")
        env.update(clock)
        return env

    def run_quarlo(self, *args, stdin=b""):
        """The program with no terminal: stdin given, stdout and stderr pipes."""
        return subprocess.run([self.binary] + list(args), cwd=self.cwd, env=self.quarlo_env(), input=stdin,
                              capture_output=True, timeout=120)

    def alone(self, row):
        done = self.run_quarlo("schedule", "--format", "csv", *options_of(row))
        self.assertEqual((done.returncode, done.stderr), (0, b""), row)
        records = list(csv.reader(io.StringIO(done.stdout.decode("utf-8"), newline="")))
        self.assertEqual(records[0], ["Number", "Due Date", "Payment", "Interest", "Principal", "Balance"])
        return records[1:]

    def test_a_table_and_a_file_as_one_csv_read_back(self):
        shutil.copy(SAVED_LOAN, os.path.join(self.cwd, "LOAN.qrl"))
        done = self.run_quarlo("schedule", "LOAN.qrl", "--loans", "loans.csv", "--format", "csv", "--jobs", "3")
        self.assertEqual(done.returncode, 3, "a loan refused, the others written")
        self.assertEqual(done.stderr, b"quarlo: loans.csv row %d: Maximum term is 360 months!\n" % REFUSED_ROW)
        raw = done.stdout.decode("utf-8")
        self.assertTrue(raw.endswith("\r\n") and "\n" not in raw.replace("\r\n", "").replace('"', ""),
                        "RFC 4180 line ends")
        records = list(csv.reader(io.StringIO(raw, newline="")))
        self.assertEqual(records[0], ["Source", "Name", "Number", "Due Date", "Payment", "Interest", "Principal",
                                      "Balance"])
        by_source = {}
        order = []
        for record in records[1:]:
            if record[0] not in by_source:
                order.append(record[0])
            by_source.setdefault(record[0], []).append(record)
        expected_sources = ["LOAN.qrl"] + ["loans.csv row %d" % (k + 2) for k in range(len(LOANS))
                                           if k + 2 != REFUSED_ROW]
        self.assertEqual(order, expected_sources, "files first, then the rows, in order")

        # The saved file's loan: 120 semi-monthly payments, its name in UTF-8.
        saved = by_source["LOAN.qrl"]
        self.assertEqual(len(saved), 120)
        self.assertEqual({r[1] for r in saved}, {"Caf\u00e9 Dupont, \"Main St\""})
        for k, row in enumerate(LOANS):
            if k + 2 == REFUSED_ROW:
                continue
            with self.subTest(row[0]):
                mine = by_source["loans.csv row %d" % (k + 2)]
                self.assertEqual({r[1] for r in mine}, {row[0]}, "the name, commas and quotes kept")
                self.assertEqual([r[2:] for r in mine], self.alone(row))
                # The figures add up: payment = interest + principal, the
                # balance falls by the principal.
                balance = round(float(row[1]) * 100)
                for r in mine:
                    payment, interest, principal, after = (round(float(v) * 100) for v in r[4:])
                    self.assertEqual(payment, interest + principal)
                    balance -= principal
                    self.assertEqual(after, balance)

    def test_the_summary_and_a_directory_of_files(self):
        done = self.run_quarlo("schedule", "--loans", "loans.csv", "--format", "summary")
        self.assertEqual(done.returncode, 3)
        summary = list(csv.DictReader(io.StringIO(done.stdout.decode("utf-8"), newline="")))
        self.assertEqual([s["Name"] for s in summary], [r[0] for r in LOANS if r[0] != "Too long"])
        first = summary[0]
        self.assertEqual((first["Amount"], first["Rate"], first["Frequency"], first["Payments"], first["Payment"],
                          first["Total Interest"], first["Total Paid"], first["Last Due Date"]),
                         ("10000.00", "12.00", "monthly", "12", "888.49", "661.86", "10661.86", "1997-02-06"))
        for s, row in zip(summary, [r for r in LOANS if r[0] != "Too long"]):
            with self.subTest(row[0]):
                rows = self.alone(row)
                self.assertEqual(int(s["Payments"]), len(rows))
                self.assertEqual(round(float(s["Total Interest"]) * 100), sum(round(float(r[3]) * 100) for r in rows))
                self.assertEqual(round(float(s["Total Paid"]) * 100), sum(round(float(r[2]) * 100) for r in rows))
                self.assertEqual(s["Last Due Date"], rows[-1][1])

        # One file a loan, each the single loan's own CSV.
        done = self.run_quarlo("schedule", "--loans", "loans.csv", "--format", "csv", "-o", "out/")
        self.assertEqual((done.returncode, done.stdout), (3, b""))
        names = sorted(os.listdir(os.path.join(self.cwd, "out")))
        self.assertEqual(names, sorted("loans-row-%d.csv" % (k + 2) for k in range(len(LOANS))
                                       if k + 2 != REFUSED_ROW))
        with open(os.path.join(self.cwd, "out", "loans-row-2.csv"), newline="") as f:
            self.assertEqual(list(csv.reader(f))[1:], self.alone(LOANS[0]))

    def test_a_link_planted_in_the_output_folder_is_replaced_never_written_through(self):
        # Another user's folder to aim at, and links planted where the run
        # will write: at a file, at a folder, at a device.
        out, elsewhere = os.path.join(self.cwd, "out"), os.path.join(self.cwd, "elsewhere")
        os.mkdir(out)
        os.mkdir(elsewhere)
        precious = os.path.join(elsewhere, "precious.csv")
        with open(precious, "w") as f:
            f.write("not the run's to replace\n")
        os.symlink(precious, os.path.join(out, "loans-row-2.csv"))
        os.symlink(elsewhere, os.path.join(out, "loans-row-3.csv"))
        os.symlink("/dev/null", os.path.join(out, "loans-row-4.csv"))
        done = self.run_quarlo("schedule", "--loans", "loans.csv", "--format", "csv", "-o", "out/")
        self.assertEqual(done.returncode, 3)
        self.assertEqual(done.stderr.decode().splitlines(), [
            "quarlo: loans.csv row 3: Unable to save file out/loans-row-3.csv (Is a directory)",
            "quarlo: loans.csv row 4: Unable to save file out/loans-row-4.csv (not a regular file)",
            "quarlo: loans.csv row %d: Maximum term is 360 months!" % REFUSED_ROW])
        with open(precious) as f:
            self.assertEqual(f.read(), "not the run's to replace\n", "the file the link named is untouched")
        self.assertEqual(os.listdir(elsewhere), ["precious.csv"])
        row2 = os.path.join(out, "loans-row-2.csv")
        self.assertFalse(os.path.islink(row2), "the link itself is replaced by the loan's file")
        with open(row2, newline="") as f:
            self.assertEqual(list(csv.reader(f))[1:], self.alone(LOANS[0]))
        self.assertEqual(os.readlink(os.path.join(out, "loans-row-3.csv")), elsewhere)
        self.assertEqual(os.readlink(os.path.join(out, "loans-row-4.csv")), "/dev/null")

    def test_two_runs_making_one_new_directory_both_write_into_it(self):
        # Started together, both find no directory and both make it: the
        # one that comes second uses the one the first made.
        env = self.quarlo_env()
        with open(os.path.join(self.cwd, "one.csv"), "w", newline="") as f:
            f.write(table_text([LOANS[0]]))
        for round in range(40):
            out = "out-%d/" % round
            runs = [subprocess.Popen([self.binary, "schedule", "--loans", "one.csv", "-o", out], cwd=self.cwd,
                                     env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE) for _ in range(2)]
            said = [run.communicate(timeout=60)[1] for run in runs]
            self.assertEqual([(run.returncode, err) for run, err in zip(runs, said)], [(0, b""), (0, b"")],
                             "round %d" % round)
            self.assertEqual(os.listdir(os.path.join(self.cwd, out)), ["one-row-2.txt"])

    def test_a_table_on_standard_input(self):
        table = table_text([LOANS[0]]).encode()
        done = self.run_quarlo("schedule", "--loans", "-", "--format", "csv", stdin=table)
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        records = list(csv.reader(io.StringIO(done.stdout.decode("utf-8"), newline="")))
        self.assertEqual({r[0] for r in records[1:]}, {"row 2"})
        self.assertEqual([r[2:] for r in records[1:]], self.alone(LOANS[0]))
        bad = self.run_quarlo("schedule", "--loans", "-", stdin=b"amount,colour\r\n1,2\r\n")
        self.assertEqual(bad.returncode, 3)
        self.assertTrue(bad.stderr.startswith(b"quarlo: standard input: the header row: no loan option is named "
                                              b"'colour'"), bad.stderr)


    def peak_memory_kib(self, loans):
        """The least of three runs' peak memory for a table of `loans` five-year
        loans, on four threads, their output thrown away: how far the threads
        get ahead of the writing varies a run's peak by a few megabytes."""
        row = ["", "5000", "8", "60", "monthly", "", "03/06/1996", "0", "", "02/06/1996", "no", "no", ""]
        path = os.path.join(self.cwd, "many-%d.csv" % loans)
        # Written a row at a time: the child's peak memory counts this
        # process's, which it starts as a copy of.
        with open(path, "w", newline="") as f:
            writer = csv.writer(f, lineterminator="\r\n")
            writer.writerow(COLUMNS)
            for _ in range(loans):
                writer.writerow(row)
        return min(self.one_peak_memory_kib(path) for _ in range(3))

    def one_peak_memory_kib(self, path):
        child = subprocess.Popen([self.binary, "schedule", "--loans", path, "--format", "csv", "--jobs", "4"],
                                 cwd=self.cwd, env=self.quarlo_env(), stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        with child.stderr:
            err = child.stderr.read()
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = 0  # reaped here
        self.assertEqual((os.waitstatus_to_exitcode(status), err), (0, b""))
        return usage.ru_maxrss

    @unittest.skipIf(os.environ.get("QUARLO_SANITIZED"), "the sanitizers hold freed memory back")
    def test_a_run_ten_times_as_long_takes_no_more_memory(self):
        # Every loan's buffers are given back: a few bytes kept a loan would
        # show as megabytes here. Both runs write far more than is ever in hand.
        short, long = self.peak_memory_kib(10000), self.peak_memory_kib(100000)
        self.assertLess(long, short + 4096, "peak memory %d KiB for 100,000 loans, %d KiB for 10,000" % (long, short))


# A run long enough for the progress line: on the terminal it shows, then
# the line is empty again; with standard error in a file nothing of it is
# written there.
PROGRESS_RUNNER = r'''
echo BEFORE
"$Q" schedule --loans "$HOME/big.csv" --format csv -o "$HOME/out.csv" --jobs 1 --yes
echo "EXIT $?"
"$Q" schedule --loans "$HOME/big.csv" --format csv -o "$HOME/out2.csv" --jobs 1 --yes 2> "$HOME/err"
echo "EXIT-FILE $?"
echo RUNNER-DONE
exec sleep 3600
'''


class Progress(h.E2ETestCase):
    def test_a_long_run_shows_its_progress_on_the_terminal_only(self):
        s = self.session()
        rows = [["", str(50000 + k), "8.5", "360", "monthly", "", "03/06/1996", "0", "", "02/06/1996", "no", "no",
                 ""] for k in range(40000)]
        with open(os.path.join(s.home, "big.csv"), "w", newline="") as f:
            f.write(table_text(rows))
        s.start_runner(PROGRESS_RUNNER)
        screen = s.wait_for_text("of 40,000 loans", timeout=60)
        r, c = screen.find("of 40,000 loans")
        line = screen.rows[r].strip()
        s.check(r == 1 and line.startswith("quarlo: ") and line.endswith(" s left"),
                "the progress line: %r" % line, screen)
        screen = s.wait_for_text("RUNNER-DONE", timeout=120)
        s.check([row.rstrip() for row in screen.rows[:4]] == ["BEFORE", "EXIT 0", "EXIT-FILE 0", "RUNNER-DONE"],
                "the progress line erased, nothing else on the terminal", screen)
        with open(os.path.join(s.home, "err"), "rb") as f:
            s.check(f.read() == b"", "progress written to a file", screen)
        with open(os.path.join(s.home, "out.csv"), "rb") as a, open(os.path.join(s.home, "out2.csv"), "rb") as b:
            s.check(a.read() == b.read(), "the two runs wrote different bytes", screen)


if __name__ == "__main__":
    h.main()
