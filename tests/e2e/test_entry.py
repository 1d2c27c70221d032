"""The entry window in a real terminal: a loan typed, Okay, and its
schedule on the screen page by page and printed to a file. The program
runs on 6 February 1996 (faketime), so the dates it proposes are fixed."""

import os
import sys

sys.dont_write_bytecode = True  # no caches beside the sources
import tmux_harness as h  # noqa: E402

TODAY = "1996-02-06"
HERE = os.path.dirname(os.path.abspath(__file__))
GOLDEN_PRINTOUT = os.path.join(HERE, "..", "schedule", "golden", "printed_schedule.txt")


def entry_window_open(screen):
    return screen.contains("Amortization Schedule") and screen.contains("Clear Values")


class EntryWindow(h.E2ETestCase):
    def open_entry_window(self, s=None):
        s = (s or self.session()).start_program_on(TODAY)
        s.dismiss_welcome()
        s.send_keys("M-z")
        return s, s.wait_until(entry_window_open, "the entry window")

    def type_fields(self, s, *steps):
        """Each step is typed into the focused field, then Enter moves on."""
        for text in steps:
            if text:
                s.send_text(text)
            s.send_keys("Enter")

    def test_a_loan_on_the_screen_with_the_mouse(self):
        s, screen = self.open_entry_window()
        s.check(screen.contains("1st Pymt due:03/06/1996"), "the proposed first due date", screen)
        # Name, method, amount, rate, term, first due date, frequency, payment.
        s.send_keys("Enter")
        self.type_fields(s, "", "10000", "12", "12", "", "")
        s.send_text("0")
        # The mouse: the option Monthly, then Okay.
        s.click_text("Monthly")
        s.click_text("Okay")
        s.wait_for_text("Print to:")
        s.send_keys("Down", "Enter")  # Screen
        screen = s.wait_for_text("[MORE]")
        for text in (">>> This schedule assumes that all payments are made ON the due date <<<",
                     "AMORTIZATION OF A $10000.00 LOAN AT 12.00% WITH 12 MONTHLY PAYMENTS",
                     "03/06/96         888.49           100.00            788.49             9211.51"):
            s.check(screen.contains(text), "the first page should show %r" % text, screen)
        s.check(not screen.contains("VORLAMI"), "the desktop is not put aside", screen)
        s.send_keys("Space")
        screen = s.wait_for_text("PRINTOUT COMPLETE")
        s.check(screen.contains("TOTALS      10,661.86           661.86         10,000.00"), "the totals", screen)
        s.send_keys("Space")
        screen = s.wait_until(entry_window_open, "the entry window back after the schedule")
        s.check(screen.contains("888.49"), "the payment field after the schedule", screen)

    def test_letters_the_pc_set_lacks_are_typed_plain_and_the_euro_refused(self):
        s, screen = self.open_entry_window()
        s.send_text("\u0141ukasz \u20ac\u2019s")  # L with a stroke, the euro sign, a curly apostrophe
        # The name field: the window's inside starts on screen row 2, column 4.
        name_row, name_col = 2, 4 + 9
        screen = s.wait_until(lambda sc: sc.rows[name_row][name_col:name_col + 10] == "Lukasz 's ",
                              "the name field to read \"Lukasz 's\"")
        s.check("?" not in screen.rows[name_row], "a question mark in the name field", screen)

    def test_a_long_loan_pages_and_esc_brings_the_window_back(self):
        s, _ = self.open_entry_window()
        s.send_keys("Enter")
        self.type_fields(s, "", "100000", "8.5", "360", "", "")
        s.send_text("0")
        s.send_keys("M-o")
        s.wait_for_text("Print to:")
        s.send_keys("Down", "Enter")
        screen = s.wait_for_text("[MORE]")
        s.check(screen.contains("360 MONTHLY PAYMENTS"), "the heading", screen)
        s.send_keys("Space")
        screen = s.wait_until(lambda sc: sc.contains("[MORE]") and sc.contains("03/06/97"), "the second page")
        s.send_keys("Escape")
        screen = s.wait_until(entry_window_open, "the entry window after Esc")
        s.check(screen.contains("768.91"), "the derived payment stays in its field", screen)

    def test_printing_to_a_file_writes_the_reports_printout(self):
        s = self.session()
        path = os.path.join(s.cwd, "SCHED.TXT")
        with open(path, "wb") as f:
            f.write(b"EARLIER OUTPUT\r\n")
        s, _ = self.open_entry_window(s)
        s.send_text("QUARLO LENDING COMPANY")
        s.send_keys("Enter")
        self.type_fields(s, "", "25000", "9.75", "60", "03/15/1996", "", "528", "12", "")
        s.send_keys("Space", "Enter")  # full payout off, then to Okay
        s.send_keys("Enter")
        s.wait_for_text("Print to:")
        s.send_keys("Enter")  # Printer
        s.wait_for_text("Print Target")
        s.send_keys("Down", "Down", "Down", "Tab")
        s.send_text(path)
        s.send_keys("M-p", "Enter")  # Append
        s.wait_until(lambda sc: entry_window_open(sc) and not sc.contains("Print Target") and
                     not sc.contains("P R I N T I N G"), "the entry window after printing")
        with open(path, "rb") as f:
            printed = f.read()
        with open(GOLDEN_PRINTOUT, "rb") as f:
            golden = f.read()
        s.check(printed == golden, "the file differs from the report's printout:\n%r" % printed[:400])

    def test_semi_monthly_days_and_clear_with_unsaved_input(self):
        s, screen = self.open_entry_window()
        # Exact days, then Semi-Monthly: the due-days box, the answer 3.
        s.send_keys("Tab", "Right")
        s.wait_for_text("Loan funded:")
        s.click_text("Semi-Monthly:")
        s.send_keys("Tab")
        screen = s.wait_for_text("PAYMENT DUE DATES")
        s.check(screen.contains("3.  10th & 25th") and not screen.contains("&&"),
                "the due-days box lists the pairs, each with one ampersand", screen)
        s.send_keys("BSpace")
        s.send_text("3")
        s.send_keys("Enter")
        screen = s.wait_until(lambda sc: sc.contains("10th & 25th") and not sc.contains("PAYMENT DUE DATES"),
                              "the chosen pair under Semi-Monthly")
        # A change not saved: Clear asks first, and Cancel keeps the entry.
        s.send_keys("M-a")
        s.send_text("5000")
        s.send_keys("Tab", "M-v")
        screen = s.wait_for_text("CAUTION")
        s.check(screen.contains("You have not saved your current input."), "Clear's question", screen)
        s.send_keys("c")
        screen = s.wait_until(lambda sc: not sc.contains("CAUTION") and sc.contains("5000.00"),
                              "the entry kept after Cancel")

    def test_a_derived_term_shows_under_the_box_that_refuses_it(self):
        # A fixed principal of 2 on 1000 is 500 months, shown while the box
        # says the term is too long.
        s, _ = self.open_entry_window()
        s.send_keys("Enter")
        self.type_fields(s, "", "1000", "1", "0", "", "", "2", "")
        s.send_keys("Space")  # Fixed Principal Pymts
        s.click_text("Okay")
        screen = s.wait_for_text("Maximum term is 360 months!")
        s.check(screen.contains("Term in Months: 500 "), "the derived term under the box", screen)
        s.send_keys("Enter")
        screen = s.wait_gone("Maximum term is 360 months!")
        s.check(screen.contains("Term in Months: 500 "), "the derived term after the box", screen)

    def test_a_corrected_first_due_date_shows_under_the_next_box(self):
        # Semi-monthly on the 1st and 16th, funded on 2 March 2026 and first
        # due on the 10th: Yes corrects it to the 16th, which shows under
        # the box that comes next.
        s = self.session().start_program_on("2026-03-02")
        s.dismiss_welcome()
        s.send_keys("M-z")
        s.wait_until(entry_window_open, "the entry window")
        s.send_keys("Tab", "Right")  # Exact days
        s.wait_for_text("Loan funded:")
        s.click_text("Semi-Monthly:")
        s.send_keys("Tab")
        s.wait_for_text("PAYMENT DUE DATES")
        s.send_keys("BSpace")
        s.type_line("1")
        s.wait_until(lambda sc: sc.contains("1st & 16th") and not sc.contains("PAYMENT DUE DATES"), "the pair chosen")
        for key, text in (("M-a", "10000"), ("M-r", "9"), ("M-t", "0"), ("M-1", "03/10/2026")):
            s.send_keys(key)
            s.send_text(text)
        s.click_text("Fixed")
        s.click_text("Okay")
        screen = s.wait_for_text("PAYMENT DATE CONFLICT")
        s.check(screen.contains("(1st & 16th)") and not screen.contains("&&"), "the pair as the label names it", screen)
        s.send_keys("y")
        screen = s.wait_for_text("Either Term OR Periodic Payment")
        s.check(screen.contains("1st Pymt due:03/16/2026"), "the corrected date under the next box", screen)
        s.send_keys("Enter")
        screen = s.wait_gone("Either Term OR Periodic Payment")
        s.check(screen.contains("1st Pymt due:03/16/2026"), "the corrected date after the box", screen)

if __name__ == "__main__":
    h.main()
