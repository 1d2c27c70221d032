"""Payment plans and payoff quotes through the real binary: the seasonal
loan typed in the windows, its plan on the Payment Plan window (F8), its
schedule on the screen, its help topic and a quote; the same loan with
quarlo schedule --skip-months; quarlo payoff; and a loans table with plans
as CSV and as the summary. The program runs on 6 February 1996 (faketime)."""

import csv
import io
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # no caches beside the sources
import fake_clock  # noqa: E402
import tmux_harness as h  # noqa: E402

TODAY = "1996-02-06"
HERE = os.path.dirname(os.path.abspath(__file__))
# The seasonal loan as the windows save it, its plan after the thirteen lines.
GOLDEN_PLAN = os.path.join(HERE, "..", "files", "golden", "loan-plan.qrl")


def entry_window_open(screen):
    return screen.contains("Amortization Schedule") and screen.contains("Clear Values")


def plan_window_open(screen):
    return screen.contains("Payment Plan") and screen.contains("Clear Plan")


class PaymentPlan(h.E2ETestCase):
    def run_quarlo(self, cwd, *args):
        """The program with no terminal: stdin empty, both outputs piped."""
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": cwd, "LC_ALL": "C.UTF-8"}
        clock = fake_clock.clock_env(TODAY + " 10:00:00")
        if clock is None:
            self.skipTest("faketime is needed (scripts/deps.sh installs it)")
        env.update(clock)
        return subprocess.run([self.binary] + list(args), cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=60)

    def test_a_seasonal_loan_planned_on_its_window_saved_and_scheduled(self):
        s = self.session().start_program_on(TODAY)
        s.dismiss_welcome()
        s.send_keys("M-z")
        s.wait_until(entry_window_open, "the entry window")
        # Name, method, amount, rate, term, first due date, frequency, payment.
        s.send_text("SEASONAL FARM LOAN")
        s.send_keys("Enter", "Enter")
        for text in ("75000", "8.75", "48", "03/15/1996", "", "0"):
            if text:
                s.send_text(text)
            s.send_keys("Enter")
        s.send_keys("F8")
        screen = s.wait_until(plan_window_open, "the Payment Plan window")
        s.check(screen.contains("Months skipped every year:"), "the months", screen)
        # F1 over it: its own topic, Esc back to it.
        s.send_keys("F1")
        screen = s.wait_for_text("Help: Payment Plan")
        s.check(screen.contains("the plan of the loan on the"), "the topic's text", screen)
        s.send_keys("Escape")
        s.wait_gone("Help: Payment Plan")
        # The mouse ticks July and August; 100.00 extra from payment 30 on;
        # Alt+O takes the plan.
        s.click_text("Jul")
        s.click_text("Aug")
        s.wait_until(lambda sc: sc.contains("[X] Jul") and sc.contains("[X] Aug"), "July and August ticked")
        s.send_keys("M-f")
        s.send_text("30")
        s.send_keys("Enter")
        s.send_text("100")
        s.send_keys("Tab")
        s.wait_for_text("100.00")
        s.send_keys("M-o")
        s.wait_until(lambda sc: entry_window_open(sc) and not sc.contains("Clear Plan"), "the entry window again")

        # Saved, the file is the golden one: the thirteen lines, then the plan.
        s.send_keys("M-f")
        s.wait_until(h.file_menu_open, "the File menu")
        s.send_keys("a")
        s.wait_for_text("File Name:")
        s.send_text("SEASON")
        s.send_keys("Enter")
        s.wait_gone("File Name:")
        path = os.path.join(s.cwd, "SEASON.qrl")
        s.wait_until(lambda sc: os.path.exists(path), "the file to be written")
        with open(path, "rb") as f, open(GOLDEN_PLAN, "rb") as g:
            self.assertEqual(f.read(), g.read())

        # Okay: 03/15 is not the normal first due date (03/06): Yes.
        s.send_keys("M-o")
        s.wait_for_text("W A R N I N G")
        s.send_keys("y")
        s.wait_for_text("Print to:")
        s.send_keys("Down", "Enter")  # the screen
        screen = s.wait_for_text("[MORE]")
        for text in ("AMORTIZATION OF A $75000.00 LOAN AT 8.75% WITH 40 MONTHLY PAYMENTS",
                     "Payment plan: no payments in Jul, Aug;",
                     "extra principal 100.00 with every payment from 30 on",
                     "03/15/96        2232.10           546.88           1685.22            73314.78",
                     "07/15/96           0.00           497.18           -497.18            68682.20"):
            s.check(screen.contains(text), "the schedule should show %r" % text, screen)
        s.send_keys("Escape")
        screen = s.wait_until(entry_window_open, "the entry window after the schedule")
        s.check(screen.contains("2232.10"), "the payment worked out for the plan", screen)

        # The payoff quote of the same loan: 25 days after the payment of
        # 04/15/1996 (its balance 71,617.27), on a 360-day year: a day is
        # 71,617.27 x 0.0875 / 360 = 17.41, the 25 days 435.17. Quote checks
        # the loan as Okay does: the same question about the first due date.
        s.send_keys("F8")
        s.wait_until(plan_window_open, "the Payment Plan window again")
        s.send_keys("M-a")
        s.send_text("05/10/1996")
        s.click_text("360 days")
        s.send_keys("M-q")
        s.wait_for_text("W A R N I N G")
        s.send_keys("y")
        screen = s.wait_for_text("71,617.27")
        for text in ("Payoff:", "72,052.44", "Per diem:", "17.41", "Interest:", "435.17", "04/15/1996", "25"):
            s.check(screen.contains(text), "the quote should show %r" % text, screen)
        s.send_keys("M-c")
        s.wait_until(lambda sc: entry_window_open(sc) and not sc.contains("Clear Plan"), "the quote closed")

        # Closed (the derived payment not saved) and opened again: the plan
        # is the file's.
        s.send_keys("M-q")
        s.wait_for_text("CAUTION")
        s.send_keys("n")
        s.wait_until(lambda sc: not entry_window_open(sc), "the entry window to close")
        s.send_keys("M-f")
        s.wait_until(h.file_menu_open, "the File menu")
        s.send_keys("o")
        s.wait_for_text("SEASON.qrl")
        s.send_keys("Tab", "Down", "Enter")
        s.wait_until(lambda sc: entry_window_open(sc) and sc.contains("75000.00"), "the file's loan")
        s.send_keys("F8")
        screen = s.wait_until(plan_window_open, "the Payment Plan window of the file's loan")
        for text in ("[X] Jul", "[X] Aug", "[ ] Sep", "100.00"):
            s.check(screen.contains(text), "the plan should show %r" % text, screen)
        s.send_keys("Escape")

    def test_quarlo_schedule_skips_the_months_of_the_option(self):
        cwd = self.session().cwd
        loan = ["schedule", "--no-preferences", "--amount", "75000", "--rate", "8.75", "--term", "48",
                "--first-due", "03/15/1996", "--skip-months", "jul,aug", "--yes"]
        done = self.run_quarlo(cwd, *loan, "--format", "csv")
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        rows = list(csv.reader(io.StringIO(done.stdout.decode())))
        self.assertEqual(rows[0], ["Number", "Due Date", "Payment", "Interest", "Principal", "Balance"])
        paid = [r for r in rows[1:] if r[0]]
        skipped = [r for r in rows[1:] if not r[0]]
        self.assertEqual(len(paid), 40)
        self.assertEqual(len(skipped), 8)
        self.assertEqual({r[2] for r in paid[:-1]}, {"2232.10"})
        self.assertEqual({r[1][5:7] for r in skipped}, {"07", "08"})
        self.assertEqual(rows[-1][5], "0.00")
        # A plan the loan cannot meet is refused as the window refuses it.
        refused = self.run_quarlo(cwd, *loan, "--balloon-after", "41")
        self.assertEqual(refused.returncode, 1)
        self.assertIn(b"after the loan's last payment (payment 40)!", refused.stderr)

    def test_quarlo_payoff_quotes_the_payoff_and_its_per_diem(self):
        cwd = self.session().cwd
        # 15,000.00 at 8%, interest alone for six payments from 03/06:
        # 25 days after the payment of 03/06, a 360-day year.
        loan = ["payoff", "--no-preferences", "--amount", "15000", "--rate", "8", "--term", "12",
                "--first-due", "03/06/1996", "--interest-only", "6"]
        done = self.run_quarlo(cwd, *loan, "--as-of", "03/31/1996", "--basis", "360")
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        lines = done.stdout.decode().splitlines()
        self.assertEqual(lines[:2], ["payoff: 15083.33", "per diem: 3.33"])
        self.assertEqual(lines[2:], ["interest: 83.33", "days: 25", "balance: 15000.00", "last payment: 1996-03-06"])
        early = self.run_quarlo(cwd, *loan, "--as-of", "01/31/1996")
        self.assertEqual(early.returncode, 1)
        self.assertIn(b"is before the loan's interest starts on 02/06/1996!", early.stderr)
        bad = self.run_quarlo(cwd, *loan, "--as-of", "03/31/1996", "--basis", "366")
        self.assertEqual(bad.returncode, 2)
        self.assertIn(b"--basis wants 360 or 365", bad.stderr)

    def test_a_loans_table_with_plans_as_csv_and_as_the_summary(self):
        cwd = self.session().cwd
        with open(os.path.join(cwd, "plans.csv"), "w") as f:
            f.write("name,amount,rate,term,first-due,skip-months,extra,balloon-after\r\n"
                    "SEASONAL,75000,8.75,48,03/15/1996,\"jul,aug\",,\r\n"
                    "EXTRA,10000,12,24,03/06/1996,,6:1000,\r\n"
                    "BALLOON,50000,9,360,03/06/1996,,,60\r\n")
        args = ["schedule", "--no-preferences", "--yes", "--loans", "plans.csv"]
        rows = list(csv.reader(io.StringIO(self.run_quarlo(cwd, *args, "--format", "csv").stdout.decode())))
        seasonal = [r for r in rows[1:] if r[1] == "SEASONAL"]
        self.assertEqual(len(seasonal), 48)
        self.assertEqual(sum(1 for r in seasonal if r[2]), 40)
        summary = self.run_quarlo(cwd, *args, "--format", "summary")
        self.assertEqual((summary.returncode, summary.stderr), (0, b""))
        by_name = {r[1]: r for r in csv.reader(io.StringIO(summary.stdout.decode()))}
        self.assertEqual((by_name["SEASONAL"][5], by_name["SEASONAL"][6]), ("40", "2232.10"))
        self.assertEqual(by_name["BALLOON"][5], "60")
        self.assertLess(int(by_name["EXTRA"][5]), 24)


if __name__ == "__main__":
    h.main()
