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

# The window stands at row 0, column 3 below the menu bar: its inside
# starts at screen row 2, column 4.
INSIDE_ROW, INSIDE_COL = 2, 4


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
        # The mouse: Monthly (frame at 8, 2; the option at 0, 4 inside it), then Okay.
        s.click(INSIDE_ROW + 8 + 1, INSIDE_COL + 2 + 1 + 4 + 1)
        s.click(INSIDE_ROW + 18 + 1, INSIDE_COL + 2 + 8)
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
        screen = s.wait_until(lambda sc: sc.rows[INSIDE_ROW][INSIDE_COL + 9:INSIDE_COL + 19] == "Lukasz 's ",
                              "the name field to read \"Lukasz 's\"")
        s.check("?" not in screen.rows[INSIDE_ROW], "a question mark in the name field", screen)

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
        frame = screen.find("\u25cb Semi-Monthly:") or screen.find("( ) Semi-Monthly:")
        s.check(frame is not None, "no Semi-Monthly option on the screen", screen)
        s.click(frame[0], frame[1] + 1)
        s.send_keys("Tab")
        screen = s.wait_for_text("PAYMENT DUE DATES")
        s.check(screen.contains("3.  10th && 25th"), "the due-days box lists the pairs", screen)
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


if __name__ == "__main__":
    h.main()
