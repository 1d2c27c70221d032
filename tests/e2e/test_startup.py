"""Start-up as the user sees it: the welcome message, the logo, the LCD colours."""

import os
import sys

sys.dont_write_bytecode = True  # no caches beside the sources
import tmux_harness as h  # noqa: E402
from tmux_harness import PC

RULE = "\u2500" * 48
WELCOME_LINES = [
    "    Use a mouse to click on Menu choices, or",
    "  press the Alt key to access the Main menu bar",
    RULE,
    "For Help or information press ALT-H at Main Menu",
    RULE,
    "For `reversed' LCD screens restart program using",
    "`LCD' switch (ie: QUARLO LCD) to improve display",
    RULE,
]
TITLE = "WELCOME TO THE VORLAMI"

LOGO_TOP = "\u2554" + "\u2550" * 20 + "\u2557"
LOGO_RULE = "\u2551" + "\u2500" * 20 + "\u2551"
LOGO_VERSION = "\u2551    Version 2.0     \u2551"
LOGO_BOTTOM = "\u255a" + "\u2550" * 20 + "\u255d"
# The logo frame stands at row 4, column 28 of the main window's inside,
# which begins below the menu bar and the window's top border.
LOGO_ROW, LOGO_COL = 2 + 4, 1 + 28


class WelcomeAndLogo(h.E2ETestCase):
    def test_welcome_message_lines_exactly(self):
        s = self.session().start_program()
        screen = s.wait_for_text(TITLE, "[ OK ]")
        # The text block starts where the first rule does; every line of the
        # message stands at that column, one per row, in order, and nothing
        # else is on its row inside the box.
        rule_at = screen.find(RULE)
        s.check(rule_at is not None, "no rule of 48 lines in the welcome box", screen)
        rule_row, col = rule_at
        first = rule_row - 2
        title_row, title_col = screen.find(TITLE)
        left = screen.rows[title_row].rfind("\u2554", 0, title_col)
        right = screen.rows[title_row].find("\u2557", title_col)
        s.check(0 <= left < col and right > col + 48, "the welcome box's frame is not around its text", screen)
        for i, line in enumerate(WELCOME_LINES):
            row = screen.rows[first + i]
            s.expect_at(screen, first + i, col, line)
            s.check(row[left] == "\u2551" and row[right] == "\u2551",
                    "row %d is not inside the welcome box" % (first + i), screen)
            s.check(row[left + 1:col].strip() == "" and row[col + len(line):right].strip() == "",
                    "row %d holds more than the line %r" % (first + i, line), screen)
        # A rule is exactly 48 long: blank (not another line) on either side.
        for i in (2, 4, 7):
            s.check(screen.rows[first + i][col - 1] == " " and screen.rows[first + i][col + 48] == " ",
                    "rule on row %d is not 48 characters long" % (first + i), screen)
        # The grave accent and apostrophe quote LCD, not typographic quotes.
        s.check("`LCD'" in screen.rows[first + 6] and "`reversed'" in screen.rows[first + 5],
                "the LCD lines lost their ` and ' quotes", screen)
        ok_row = screen.find("[ OK ]")[0]
        bottom = next(r for r in range(ok_row, 25) if screen.rows[r][left] == "\u255a")
        s.check(first + len(WELCOME_LINES) <= ok_row < bottom, "OK button is not below the message", screen)
        # The menu bar and main window stand behind the message.
        s.check(screen.rows[0].strip() == "File  Amortization  Loan Calculator  Help  Truth in Lending  Payment Plan",
                "menu bar reads %r" % screen.rows[0], screen)
        s.check(" VORLAMI " in screen.rows[1], "main window caption missing", screen)

    def test_logo_frame_after_ok(self):
        s = self.session().start_program()
        screen = s.dismiss_welcome()
        s.expect_at(screen, LOGO_ROW, LOGO_COL, LOGO_TOP)
        for r in range(LOGO_ROW + 1, LOGO_ROW + 8):
            s.check(screen.rows[r][LOGO_COL] == "\u2551" and screen.rows[r][LOGO_COL + 21] == "\u2551",
                    "logo row %d is not framed" % r, screen)
            inner = set(screen.rows[r][LOGO_COL + 1:LOGO_COL + 21])
            s.check(inner <= {" ", "\u2588"}, "logo row %d holds other than blocks and blanks" % r, screen)
        s.expect_at(screen, LOGO_ROW + 8, LOGO_COL, LOGO_RULE)
        s.expect_at(screen, LOGO_ROW + 9, LOGO_COL, LOGO_VERSION)
        s.expect_at(screen, LOGO_ROW + 10, LOGO_COL, LOGO_RULE)
        s.expect_at(screen, LOGO_ROW + 11, LOGO_COL, LOGO_BOTTOM)
        s.check(any("\u2588" in screen.rows[r] for r in range(LOGO_ROW + 1, LOGO_ROW + 8)),
                "the logo has no large letters", screen)
        # Yellow on blue, the main window's colours.
        s.expect_colours(screen, LOGO_ROW + 9, LOGO_COL, fg=PC.YELLOW, bg=PC.BLUE, length=22)
        s.expect_colours(screen, 12, 5, bg=PC.BLUE)

    def test_welcome_message_keeps_the_menu_bar_shut(self):
        s = self.session().start_program()
        s.wait_for_text(TITLE, "[ OK ]")
        # Alt+F and a click on File while the message is up, then Enter:
        # the Enter closes the message, so no menu can have opened before.
        s.send_keys("M-f")
        s.click_text("File", row=0)
        s.send_keys("Enter")
        screen = s.wait_until(lambda sc: not sc.contains(TITLE) and sc.contains("Version 2.0"),
                              "the welcome message to close")
        s.check(not screen.contains("Open..."), "the File menu opened behind the welcome message", screen)

    def test_eight_bit_locale_draws_frames_with_the_line_set(self):
        # Outside UTF-8 the PC frame characters come from the terminal's own
        # line-drawing set (double lines as single ones), never as letters.
        s = self.session().start_program(LANG="C", LC_ALL="C")
        screen = s.wait_for_text(TITLE, "[ OK ]")
        rule_row, col = screen.find(RULE) or (None, None)
        s.check(rule_row is not None, "the rules are not drawn as lines", screen)
        for i, line in enumerate(WELCOME_LINES):
            s.expect_at(screen, rule_row - 2 + i, col, line)
        s.check(screen.rows[1].startswith("\u250c\u2500") and screen.rows[1].endswith("\u2500\u2510"),
                "the main window's frame is not drawn in lines", screen)


class LcdScheme(h.E2ETestCase):
    # Command lines that choose the LCD colours and ones that do not; any
    # other word names a loan data file, here one that is not there.
    CASES = [
        (["lcd"], True, False),
        (["  LcD"], True, False),
        (["lcd "], False, True),
        (["/lcd"], False, True),
        (["lcd", "x"], True, True),
    ]

    def start_and_open_file_menu(self, args, names_a_file):
        s = self.session().start_program(*args)
        if names_a_file:
            # The file's box comes once the welcome is answered, over the logo.
            s.wait_for_text(TITLE, "[ OK ]")
            s.send_keys("Enter")
            s.wait_for_text("File not found", "Unable to open file")
            s.send_keys("Enter")
            s.wait_until(lambda sc: not sc.contains("File not found") and sc.contains("Version 2.0"),
                         "the file's box to close")
        else:
            s.dismiss_welcome()
        s.send_keys("M-f")
        return s, s.wait_until(h.file_menu_open, "the File menu")

    def test_lcd_word_on_the_command_line(self):
        for args, lcd, names_a_file in self.CASES:
            with self.subTest(args=args):
                s, screen = self.start_and_open_file_menu(args, names_a_file)
                inside = screen.cell(20, 5)
                s.check(inside.bg == h.ansi_colour(PC.DARK_GREY if lcd else PC.BLUE),
                        "command line %r: main window background is %s" % (args, h.colour_name(inside.bg)),
                        screen)
                s.expect_colours(screen, LOGO_ROW + 9, LOGO_COL + 4, fg=PC.YELLOW,
                                 bg=PC.DARK_GREY if lcd else PC.BLUE, length=11)
                row, col = screen.find("Display")
                display_fg = screen.cell(row, col).fg
                disabled = display_fg == h.ansi_colour(PC.DARK_GREY)
                s.check(disabled == lcd, "command line %r: Display item drawn in %s" % (
                    args, h.colour_name(display_fg)), screen)
                if lcd:
                    # Menus on brown with black text.
                    s.expect_colours(screen, 0, 10, fg=PC.BLACK, bg=PC.BROWN)
                    # A disabled Display item cannot be chosen: its access
                    # letter is spent and the caption stays.
                    s.send_keys("d")
                    s.send_keys("Escape")
                    screen = s.wait_gone("Open...")
                    s.send_keys("M-f")
                    screen = s.wait_until(h.file_menu_open, "the File menu")
                    s.check(screen.contains("Mono Display"), "the disabled Display item toggled", screen)
                s.close()


class HugeFiles(h.E2ETestCase):
    def test_a_sparse_terabyte_preferences_file_is_passed_over_at_once(self):
        # A terabyte of nothing (no line end in it): read to its end, it
        # would hold the start-up for hours; the program takes it as damaged
        # after its first line and starts with the built-in defaults within
        # the harness's usual wait (bench/line_file_bench.cpp times it).
        s = self.session()
        with open(os.path.join(s.cwd, "QRLPREFS.INI"), "wb") as f:
            f.truncate(1 << 40)
        s.start_program()
        s.dismiss_welcome()
        s.send_keys("M-z")
        screen = s.wait_for_text("Clear Values")
        s.check(screen.contains("Interest Rate: 0.00"), "the built-in default rate", screen)


if __name__ == "__main__":
    h.main()
