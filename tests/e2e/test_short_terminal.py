"""The program on a terminal of 80 x 24, the size most terminals open at:
the whole screen but its last row, the main window's frame closed one row
higher, and resizing between 24 and 25 rows while it runs."""

import sys

sys.dont_write_bytecode = True  # no caches beside the sources
import tmux_harness as h  # noqa: E402

TITLE = "WELCOME TO THE VORLAMI"
BOTTOM_BORDER = "\u255a" + "\u2550" * 78 + "\u255d"


def rows_differ(a, b, rows):
    """Where the first rows of two screens differ in what can be seen, or
    None."""
    for r in range(rows):
        for c in range(80):
            x, y = a.cell(r, c), b.cell(r, c)
            if x.ch != y.ch or x.bg != y.bg or h._seen(x) != h._seen(y):
                return "row %d, column %d: %r against %r" % (r, c, x, y)
    return None


def short_form_of(tall):
    """A check that a 24-row screen is the 25-row one without its last row:
    rows 0 to 22 alike, the main window's bottom border on row 23."""
    def check(screen):
        return rows_differ(tall, screen, 23) is None and screen.rows[23] == BOTTOM_BORDER
    return check


def why_not_short_form(tall):
    def why(screen):
        if screen.rows[23] != BOTTOM_BORDER:
            return "the main window's frame to close on row 23 (it reads %r)" % screen.rows[23]
        return "rows 0 to 22 as at 25 rows (%s)" % rows_differ(tall, screen, 23)
    return why


def notice_for(cols, rows):
    return "Please make the terminal at least 80 x 24 characters. It is now %d x %d." % (cols, rows)


class TwentyFourRows(h.E2ETestCase):
    def test_welcome_box_and_menus_as_at_25_rows(self):
        tall = self.session(80, 25).start_program()
        short = self.session(80, 24).start_program()
        # The same moments on both: the welcome box, the logo, the File menu,
        # its Exit sub-menu, the Help menu.
        steps = [
            ("the welcome box", None, lambda sc: sc.contains(TITLE) and sc.contains("[ OK ]")),
            ("the logo", ["Enter"], lambda sc: not sc.contains(TITLE) and sc.contains("Version 2.0")),
            ("the File menu", ["M-f"], h.file_menu_open),
            ("the Exit sub-menu", ["x"], lambda sc: sc.contains("Yes") and sc.contains("No ")),
            ("the Help menu", ["Escape", "Escape", "M-h"], lambda sc: sc.contains("Program Overview")),
        ]
        for what, keys, ready in steps:
            with self.subTest(step=what):
                if keys:
                    tall.send_keys(*keys)
                    short.send_keys(*keys)
                at25 = tall.wait_until(ready, what + " at 25 rows")
                s = short
                s.check(at25.rows[24] == BOTTOM_BORDER, "row 24 at 25 rows is not the bottom border", at25)
                s.wait_until(lambda sc: ready(sc) and short_form_of(at25)(sc),
                             lambda sc: "%s at 24 rows: %s" % (what, why_not_short_form(at25)(sc)))
        # The menu bar answers the mouse at 24 rows too: a click on the open
        # Help title closes its menu.
        short.click_text("Help", row=0)
        short.wait_until(lambda sc: not sc.contains("Program Overview"), "a click on Help to close its menu")

    def test_resize_between_25_and_24_rows_keeps_the_screen_whole(self):
        s = self.session(80, 25).start_program()
        # With the welcome box up, and again with the File menu open.
        welcome = s.wait_for_text(TITLE, "[ OK ]")
        moments = [("the welcome box", welcome)]
        for what, before in moments:
            with self.subTest(moment=what):
                for _ in range(2):
                    s.resize(80, 24)
                    s.wait_until(short_form_of(before),
                                 lambda sc: "%s at 24 rows: %s" % (what, why_not_short_form(before)(sc)))
                    s.resize(80, 25)
                    s.wait_until(lambda sc: before.difference(sc) is None,
                                 lambda sc: "%s back at 25 rows as it was (%s)" % (what, before.difference(sc)))
        # The box is still the live one.
        s.resize(80, 24)
        s.wait_until(short_form_of(welcome), "the welcome box at 24 rows")
        s.send_keys("Enter")
        s.wait_until(lambda sc: not sc.contains(TITLE) and sc.contains("Version 2.0") and
                     sc.rows[23] == BOTTOM_BORDER, "Enter to close the welcome box at 24 rows")
        s.send_keys("M-f")
        menu24 = s.wait_until(h.file_menu_open, "the File menu at 24 rows")
        s.resize(80, 25)
        menu25 = s.wait_until(lambda sc: h.file_menu_open(sc) and sc.rows[24] == BOTTOM_BORDER,
                              "the File menu at 25 rows")
        s.check(rows_differ(menu24, menu25, 23) is None,
                "the File menu moved between 24 and 25 rows: %s" % rows_differ(menu24, menu25, 23), menu25)
        s.resize(80, 24)
        s.wait_until(short_form_of(menu25), why_not_short_form(menu25))
        # And the menu still answers: Down moves its highlight.
        s.send_keys("Down")
        s.wait_until(lambda sc: sc.cell(*sc.find("Open...")).bg != menu25.cell(*menu25.find("Open...")).bg,
                     "Down to move the highlight off Open at 24 rows")

    def test_below_80_x_24_the_notice_names_80_x_24(self):
        s = self.session(80, 24).start_program()
        before = s.wait_for_text(TITLE, "[ OK ]")
        for cols, rows in ((80, 23), (79, 24)):
            with self.subTest(size="%dx%d" % (cols, rows)):
                s.resize(cols, rows)
                s.wait_until(lambda sc: " ".join(sc.words()) == notice_for(cols, rows),
                             "the notice at %d x %d" % (cols, rows))
                s.resize(80, 24)
                s.wait_until(lambda sc: before.difference(sc) is None,
                             lambda sc: "the screen back at 80 x 24 (%s)" % before.difference(sc))


def entry_window_open(screen):
    return screen.contains("Amortization Schedule") and screen.contains("Clear Values")


class EntryWindowAt24Rows(h.E2ETestCase):
    """The entry window, the tallest window, and a schedule on the screen,
    whose prompts stand on the last row the terminal shows."""

    def open_entry_window(self, rows):
        s = self.session(80, rows).start_program_on("1996-02-06")
        s.dismiss_welcome()
        s.send_keys("M-z")
        return s, s.wait_until(entry_window_open, "the entry window")

    def test_the_entry_window_and_a_schedule_fit(self):
        tall, tall_screen = self.open_entry_window(25)
        s, screen = self.open_entry_window(24)
        s.check(rows_differ(tall_screen, screen, 23) is None,
                "the entry window at 24 rows differs from 25: %s" % rows_differ(tall_screen, screen, 23), screen)
        for text in ("Okay", "Clear Values", "Quit"):
            s.check(screen.contains(text), "the %s button is not on the screen" % text, screen)
        # Its bottom border on the last row, over the main window's.
        s.check(screen.rows[23][3] == "\u255a" and screen.rows[23][64] == "\u255d",
                "the entry window's bottom border should stand on the last row: %r" % screen.rows[23], screen)
        # A schedule: its prompts on the last row.
        s.send_keys("Enter", "Enter")
        for text in ("10000", "12", "24", "", ""):
            if text:
                s.send_text(text)
            s.send_keys("Enter")
        s.send_keys("M-o")
        s.wait_for_text("Print to:")
        s.send_keys("Down", "Enter")
        screen = s.wait_for_text("[MORE]")
        s.check(screen.rows[23].startswith("[MORE] .....  Press ESC to abort"),
                "[MORE] should stand on the last row: %r" % screen.rows[23], screen)
        # A resize during the pause keeps the page whole.
        s.resize(80, 25)
        s.resize(80, 24)
        screen = s.wait_until(lambda sc: sc.rows[23].startswith("[MORE]") and sc.contains("AMORTIZATION OF A"),
                              "the page whole after a resize")
        s.send_keys("Space", "Space")
        screen = s.wait_for_text("PRINTOUT COMPLETE")
        s.check(screen.rows[23].startswith("PRINTOUT COMPLETE"),
                "the final prompt should stand on the last row: %r" % screen.rows[23], screen)
        s.send_keys("Space")
        s.wait_until(entry_window_open, "the entry window after the schedule")
        # Resizing with the entry window open keeps it whole.
        s.resize(80, 25)
        screen = s.wait_until(lambda sc: sc.rows[24] == BOTTOM_BORDER and entry_window_open(sc),
                              "the entry window at 25 rows")
        s.resize(80, 24)
        s.wait_until(lambda sc: entry_window_open(sc) and sc.rows[23][3] == "\u255a",
                     "the entry window at 24 rows again")


if __name__ == "__main__":
    h.main()
