"""The loan calculator: opened from the menu bar, a payment solved, the
figures copied into the entry window and its schedule shown on the screen
with that payment. Today is fixed at Tuesday 6 February 1996."""

import sys

sys.dont_write_bytecode = True  # no caches beside the sources
import tmux_harness as h  # noqa: E402

TODAY = "1996-02-06"

# The calculator stands at row 2, column 29, framed, below the menu bar:
# its fields start on screen column 30 + 27.
FIELD_COL = 57
AMOUNT_ROW, RATE_ROW, TERM_ROW, PAYMENT_ROW = 6, 8, 10, 12


class Calculator(h.E2ETestCase):
    def test_solve_copy_and_the_schedule_with_that_payment(self):
        s = self.session().start_program_on(TODAY)
        s.dismiss_welcome()
        s.send_keys("M-l")
        screen = s.wait_for_text("LOAN CALCULATOR", "Enter `0' for the Variable to Calculate")
        s.expect_at(screen, AMOUNT_ROW, FIELD_COL, "0.00")

        # The figures, Enter after each; Enter at the frequency goes to
        # Calc, and Enter there calculates.
        for text in ("10000", "12", "12", "0"):
            s.send_text(text)
            s.send_keys("Enter")
        s.send_keys("Enter", "Enter")
        screen = s.wait_until(lambda sc: sc.rows[PAYMENT_ROW][FIELD_COL:FIELD_COL + 6] == "888.49",
                              "the solved payment 888.49")
        for row, text in ((AMOUNT_ROW, "10000.00"), (RATE_ROW, "12.00"), (TERM_ROW, "12 ")):
            s.expect_at(screen, row, FIELD_COL, text)

        # Copy (Alt+O): the entry window comes up in front with the figures,
        # funded today and first due a month later.
        s.send_keys("M-o")
        screen = s.wait_for_text("Amortization Schedule", "888.49", "03/06/1996")
        s.check(screen.contains("Loan Amount: 10000.00"), "the amount was not copied", screen)
        s.check(screen.rows[0].find("Loan Calculator") >= 0, "the menu bar is gone", screen)

        # F6 goes over to the calculator, in front again, and back.
        s.send_keys("F6")
        s.wait_for_text("LOAN CALCULATOR")
        s.send_keys("F6")
        s.wait_gone("LOAN CALCULATOR")

        # Okay (Alt+O in the entry window), then Screen in the destination dialog.
        s.send_keys("M-o")
        s.wait_for_text("PRINT", "Screen")
        s.send_keys("Down", "Enter")
        screen = s.wait_for_text("AMORTIZATION OF A $10000.00 LOAN AT 12.00% WITH 12 MONTHLY PAYMENTS")
        first = next((r for r in screen.rows if r.startswith("03/06/96")), None)
        s.check(first is not None and first.split()[1] == "888.49",
                "the first payment line should be due 03/06/96 with 888.49: %r" % first, screen)

        # The year 1997 on the next page, ending with the twelfth payment; a
        # key at the end gives the windows back, the calculator too.
        s.send_keys("Space")
        screen = s.wait_for_text("PRINTOUT COMPLETE")
        s.check(any(r.startswith("02/06/97") for r in screen.rows), "the twelfth payment is not shown", screen)
        s.send_keys("Space")
        screen = s.wait_for_text("Amortization Schedule", "Clear Values")
        # The calculator's frame still stands to the right of the entry window.
        s.check(screen.rows[3][74] == "\u2557" and screen.rows[21][74] == "\u255d",
                "the calculator is not there behind the entry window", screen)

    def test_the_same_semi_monthly_copy_gives_one_first_due_date(self):
        # On 2 March 2026 a loan funded today with payments on the 1st and
        # 16th first falls due on 1 April, as the entry window proposes it;
        # Copy after Copy gives that date.
        s = self.session().start_program_on("2026-03-02")
        s.dismiss_welcome()
        s.send_keys("M-l")
        s.wait_for_text("LOAN CALCULATOR")
        for text in ("10000", "9", "60", "0"):
            s.send_text(text)
            s.send_keys("Enter")
        s.click_text("Semi-Monthly")
        s.send_keys("M-c")
        s.wait_until(lambda sc: sc.rows[PAYMENT_ROW][FIELD_COL:FIELD_COL + 6] == "103.64", "the solved payment")
        s.send_keys("M-o")
        screen = s.wait_for_text("Amortization Schedule", "1st & 16th")
        s.check(screen.contains("1st Pymt due:04/01/2026"), "the first Copy's first due date", screen)
        for _ in range(2):
            # The calculator again; the copied figures are not saved, so
            # Copy asks first, its buttons evenly in a centred row.
            s.send_keys("F6")
            s.wait_for_text("LOAN CALCULATOR")
            s.send_keys("M-o")
            screen = s.wait_for_text("CAUTION")
            # The box's own sides, nearest the buttons.
            row = next(r for r in screen.rows if "[ Yes ]" in r)
            yes = row.index("[ Yes ]")
            inside = row[row.rindex("\u2551", 0, yes) + 1:row.index("\u2551", yes)]
            buttons = inside.strip()
            s.check(buttons == "[ Yes ]   [ No ]   [ Cancel ]" and
                    abs(len(inside) - len(inside.lstrip()) - (len(inside) - len(inside.rstrip()))) <= 1,
                    "the question's buttons evenly in a centred row: %r" % inside, screen)
            s.send_keys("n")
            screen = s.wait_until(lambda sc: not sc.contains("CAUTION") and not sc.contains("LOAN CALCULATOR") and
                                  sc.contains("1st Pymt due:") and not sc.contains("1st Pymt due:       "),
                                  "the entry window in front again")
            s.check(screen.contains("1st Pymt due:04/01/2026"), "the same Copy's first due date again", screen)


if __name__ == "__main__":
    h.main()
