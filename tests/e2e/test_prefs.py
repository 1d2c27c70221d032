"""The preferences window in the real program: File, Preferences, a company
name and a rate typed and saved; the user's own preferences file holds them
(there is none in the current directory); after File, Exit, Yes and a new
start from another folder the window shows them again. A preferences file
with values of a later program after its six lines opens, and Save keeps
them."""

import os
import sys

sys.dont_write_bytecode = True  # no caches beside the sources
import tmux_harness as h  # noqa: E402
from tmux_harness import PC

CAPTION = "Program Preferences (defaults)"
# The window stands at row 0, column 3 below the menu bar; its fields are
# placed inside its frame.
NAME_ROW, NAME_COL = 2 + 0, 4 + 25
RATE_ROW, RATE_COL = 2 + 2, 4 + 43
SAVED = b"Acme Lending\r\n9.50\r\n 1 \r\n 0 \r\n 1 \r\n 0 \r\n"


class Preferences(h.E2ETestCase):
    def open_prefs(self, s):
        s.send_keys("M-f")
        s.wait_until(h.file_menu_open, "the File menu")
        s.send_keys("r")
        return s.wait_for_text(CAPTION, "Reset Values")

    def exit_program(self, s, runs):
        """File, Exit, Yes: back at the shell's prompt after the given
        number of runs have ended well."""
        s.send_keys("M-f")
        s.wait_until(h.file_menu_open, "the File menu")
        s.send_keys("x")
        s.wait_for_text("Yes")
        s.send_keys("y")

        def back_at_prompt(sc):
            lines = [r.rstrip() for r in sc.rows if r.strip()]
            return sum(l == "QUARLO-EXIT 0" for l in lines) == runs and lines[-1] == h.PROMPT.rstrip()
        return s.wait_until(back_at_prompt, "the shell's prompt after File, Exit, Yes")

    def test_saved_defaults_survive_a_new_start(self):
        s = self.session().start_shell()
        # None here and none of the user's: the save makes the user's own.
        prefs_file = os.path.join(s.home, ".config", "quarlo", "QRLPREFS.INI")
        s.type_line('"$Q"; echo "QUARLO-EXIT $?"')
        s.dismiss_welcome()

        screen = self.open_prefs(s)
        # No file yet: the built-in defaults, the rate on its white field.
        s.expect_at(screen, RATE_ROW, RATE_COL, "0.00")
        s.expect_colours(screen, RATE_ROW, RATE_COL, fg=PC.BLACK, bg=PC.WHITE, length=4)
        s.expect_colours(screen, NAME_ROW + 1, 10, bg=PC.CYAN, length=60)
        s.check(not os.path.exists(prefs_file), "opening the window wrote a file")

        s.send_text("Acme Lending")
        s.send_keys("Tab")
        s.send_text("9.5")
        s.send_keys("Tab")
        screen = s.wait_until(lambda sc: sc.rows[RATE_ROW][RATE_COL:RATE_COL + 4] == "9.50",
                              "the rate rewritten as 9.50")
        s.expect_at(screen, NAME_ROW, NAME_COL, "Acme Lending")
        s.send_keys("M-s")
        screen = s.wait_gone(CAPTION)
        s.check(screen.contains("Version 2.0"), "the main window is not back after Save", screen)
        with open(prefs_file, "rb") as f:
            saved = f.read()
        s.check(saved == SAVED, "the preferences file holds %r, expected %r" % (saved, SAVED))
        s.check(not os.path.exists(os.path.join(s.cwd, "QRLPREFS.INI")), "a preferences file in the current directory")

        self.exit_program(s, 1)
        # Started from another folder, the program finds the same defaults.
        s.type_line('mkdir elsewhere && cd elsewhere && "$Q"; echo "QUARLO-EXIT $?"')
        s.dismiss_welcome()
        screen = self.open_prefs(s)
        s.expect_at(screen, NAME_ROW, NAME_COL, "Acme Lending")
        s.expect_at(screen, RATE_ROW, RATE_COL, "9.50")
        # Esc leaves them as they are.
        s.send_keys("Escape")
        s.wait_gone(CAPTION)
        with open(prefs_file, "rb") as f:
            s.check(f.read() == SAVED, "Cancel changed the preferences file")
        # A new entry window starts from the saved defaults.
        s.send_keys("M-z")
        screen = s.wait_for_text("Amortization Schedule")
        s.expect_at(screen, 2, 4 + 9, "Acme Lending")  # the name field, row 0, column 9 inside
        s.expect_at(screen, 6, 4 + 49, "9.50")  # the rate field, row 4, column 49 inside
        self.exit_program(s, 2)

    def test_save_keeps_the_values_after_the_six_lines(self):
        s = self.session().start_shell()
        here = os.path.join(s.cwd, "QRLPREFS.INI")
        block = b"[values 2]\r\nlater-one=Caf\x82 = 3\r\n"
        with open(here, "wb") as f:
            f.write(b"Bright Loans\r\n8.00\r\n 2 \r\n 0 \r\n 1 \r\n 0 \r\n" + block)
        s.type_line('"$Q"; echo "QUARLO-EXIT $?"')
        s.dismiss_welcome()

        screen = self.open_prefs(s)
        s.expect_at(screen, NAME_ROW, NAME_COL, "Bright Loans")
        s.expect_at(screen, RATE_ROW, RATE_COL, "8.00")
        s.send_keys("Tab")
        s.send_text("7")
        s.send_keys("Tab")
        s.wait_until(lambda sc: sc.rows[RATE_ROW][RATE_COL:RATE_COL + 4] == "7.00", "the rate rewritten as 7.00")
        s.send_keys("M-s")
        s.wait_gone(CAPTION)
        with open(here, "rb") as f:
            saved = f.read()
        expected = b"Bright Loans\r\n7.00\r\n 2 \r\n 0 \r\n 1 \r\n 0 \r\n" + block
        s.check(saved == expected, "the preferences file holds %r, expected %r" % (saved, expected))
        self.exit_program(s, 1)


if __name__ == "__main__":
    h.main()
