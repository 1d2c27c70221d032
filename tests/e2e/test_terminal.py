"""The program on terminals of other sizes: too small at start, resized in
the middle of a session, larger than the screen, and stopped with Ctrl+Z."""

import sys

sys.dont_write_bytecode = True  # no caches beside the sources
import tmux_harness as h  # noqa: E402


def notice_for(cols, rows):
    """The request to enlarge the terminal, as one line of words."""
    return "Please make the terminal at least 80 x 24 characters. It is now %d x %d." % (cols, rows)


def shows_notice(cols, rows):
    def check(screen):
        return " ".join(screen.words()) == notice_for(cols, rows)
    return check


class Resizing(h.E2ETestCase):
    def test_too_small_at_start_then_enlarged(self):
        s = self.session(60, 20).start_program()
        screen = s.wait_until(shows_notice(60, 20), "the notice asking for 80 x 24")
        s.check(not s.pane_dead(), "the program gave up on a small terminal", screen)
        s.resize(80, 25)
        s.wait_for_text("WELCOME TO THE VORLAMI", "[ OK ]", "VORLAMI ")
        screen = s.dismiss_welcome()
        s.check(screen.rows[0].strip() == "File  Amortization  Loan Calculator  Help  Truth in Lending  Payment Plan",
                "menu bar after enlarging: %r" % screen.rows[0], screen)

    def test_resize_with_the_file_menu_open(self):
        s = self.session().start_program()
        s.dismiss_welcome()
        s.send_keys("M-f")
        before = s.wait_until(h.file_menu_open, "the File menu")
        # One column short, two rows short, and tiny.
        for cols, rows in ((79, 25), (80, 23), (20, 5)):
            with self.subTest(size="%dx%d" % (cols, rows)):
                s.resize(cols, rows)
                s.wait_until(shows_notice(cols, rows), "the notice at %d x %d" % (cols, rows))
                s.resize(80, 25)
                s.wait_until(lambda sc: before.difference(sc) is None,
                             lambda sc: "the screen to come back as it was (%s)" % before.difference(sc))
        # A burst of sizes, as when a window edge is dragged, without waiting.
        for step in range(12):
            s.resize(30 + 6 * step, 8 + 2 * step)
        s.resize(80, 25)
        s.wait_until(lambda sc: before.difference(sc) is None,
                     lambda sc: "the screen to come back after a burst of resizes (%s)" % before.difference(sc))
        # The menu is still the live one: the arrow keys move in it.
        s.send_keys("Down")
        screen = s.wait_until(lambda sc: sc.cell(*sc.find("Open...")).bg != before.cell(*before.find("Open...")).bg,
                              "Down to move the highlight off Open")
        s.send_keys("Escape")
        s.wait_until(lambda sc: h.drop_down(sc) is None, "Esc to close the menu")

    def test_larger_terminal_centres_the_screen(self):
        s = self.session().start_program()
        s.dismiss_welcome()
        s.send_keys("M-f")
        before = s.wait_until(h.file_menu_open, "the File menu")
        s.resize(100, 31)
        top, left = (31 - 25) // 2, (100 - 80) // 2
        screen = s.wait_until(lambda sc: before.difference(sc, top, left) is None,
                              lambda sc: "the screen centred in 100 x 31 (%s)" % before.difference(sc, top, left))
        outside = [r for r in range(31) if r < top or r >= top + 25]
        s.check(all(screen.rows[r].strip() == "" for r in outside) and
                all(screen.rows[r][:left].strip() == "" and screen.rows[r][left + 80:].strip() == ""
                    for r in range(31)), "text outside the centred screen", screen)
        # Clicks are taken relative to the centred screen: a click on the
        # open File title, where the terminal shows it, closes its menu.
        s.click_text("File")
        s.wait_until(lambda sc: not sc.contains("Open..."), "a click on File to close its menu")
        s.resize(80, 25)
        screen = s.wait_until(lambda sc: sc.contains("Version 2.0") and sc.rows[1].startswith("\u2554"),
                              "the screen back at the top left in 80 x 25")


class Suspend(h.E2ETestCase):
    def test_ctrl_z_gives_the_shell_back_and_fg_restores_the_screen(self):
        s = self.session().start_shell()
        s.type_line('echo BEFORE-QUARLO; "$Q"')
        s.dismiss_welcome()
        s.send_keys("M-f")
        before = s.wait_until(h.file_menu_open, "the File menu")
        s.send_keys("C-z")
        screen = s.wait_until(lambda sc: sc.contains("Stopped") and sum(r.startswith(h.PROMPT) for r in sc.rows) >= 2,
                              "the shell's prompt after Ctrl+Z")
        s.check(screen.contains("BEFORE-QUARLO") and not screen.contains("VORLAMI"),
                "the shell's own screen is not back while the program is stopped", screen)
        s.expect_shell_modes()
        s.type_line("fg")
        s.wait_until(lambda sc: before.difference(sc) is None,
                     lambda sc: "fg to bring the screen back as it was (%s)" % before.difference(sc))
        s.send_keys("Escape")
        s.wait_until(lambda sc: h.drop_down(sc) is None, "the resumed program to answer Esc")


if __name__ == "__main__":
    h.main()
