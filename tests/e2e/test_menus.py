"""The menu bar and the File menu: opening it by key and by mouse, its
captions and disabled items, the Display toggle, Exit No."""

import sys
import unittest

sys.dont_write_bytecode = True  # no caches beside the sources
import tmux_harness as h  # noqa: E402
from tmux_harness import PC

FILE_ITEMS = ["Open...", "Save", "Save As...", "Print...", "-",
              "Mono Display", "Preferences..", "-", "Exit \u25ba"]
DISABLED_AT_START = {"Save", "Save As...", "Print..."}


class MenuSession:
    """A started program past its welcome message."""

    def __init__(self, test, *args, **env):
        self.s = test.session().start_program(*args, **env)
        self.s.dismiss_welcome()

    def open_file_menu(self):
        self.s.send_keys("M-f")
        return self.s.wait_until(h.file_menu_open, "the File menu to open")

    def close_menus(self):
        # Esc closes the drop-down, a second one leaves the menu bar.
        self.s.send_keys("Escape")
        self.s.wait_until(lambda sc: h.drop_down(sc) is None, "the File menu to close")
        self.s.send_keys("Escape")
        return self.s.wait_until(lambda sc: sc.cell(0, title_col(sc)).bg == h.ansi_colour(PC.LIGHT_GREY),
                                 "the menu bar to be left")


def title_col(screen):
    return screen.rows[0].find("File")


class FileMenu(h.E2ETestCase):
    def check_file_menu(self, s, screen):
        items = h.drop_down(screen)
        s.check([t for _, _, t in items] == FILE_ITEMS,
                "File menu items %r, expected %r" % ([t for _, _, t in items], FILE_ITEMS), screen)
        for row, col, text in items:
            if text == "-":
                continue
            colours = {screen.cell(row, c).fg for c in range(col, col + len(text.rstrip(" \u25ba")))}
            grey = h.ansi_colour(PC.DARK_GREY)
            if text in DISABLED_AT_START:
                s.check(colours == {grey}, "%r should be dark grey (disabled), is %s" % (
                    text, ", ".join(sorted(h.colour_name(c) for c in colours))), screen)
            else:
                s.check(grey not in colours, "%r is drawn as disabled" % text, screen)
        # Access letters stand out in white in the enabled items.
        for caption, letter in (("Open...", "O"), ("Mono Display", "D"), ("Preferences..", "r"),
                                ("Exit \u25ba", "x")):
            row, col, _ = next(i for i in items if i[2] == caption)
            s.expect_colours(screen, row, col + caption.index(letter), fg=PC.WHITE)

    def test_alt_f_opens_file_menu(self):
        m = MenuSession(self)
        screen = m.s.capture()
        # The bar's access letters before anything is opened.
        for word, letter in (("File", "F"), ("Amortization", "z"), ("Loan Calculator", "L"), ("Help", "H")):
            col = screen.rows[0].find(word) + word.index(letter)
            m.s.expect_colours(screen, 0, col, fg=PC.WHITE, bg=PC.LIGHT_GREY)
        screen = m.open_file_menu()
        self.check_file_menu(m.s, screen)
        # The first item is highlighted as the menu opens.
        row, col, _ = h.drop_down(screen)[0]
        m.s.expect_colours(screen, row, col + 1, bg=PC.BLACK, length=6)
        screen = m.close_menus()
        m.s.check(screen.contains("Version 2.0") and not screen.contains("Open..."),
                  "the logo did not come back after the menu closed", screen)

    def test_f10_then_enter_or_down_opens_file_menu(self):
        for second in ("Enter", "Down"):
            with self.subTest(key=second):
                m = MenuSession(self)
                m.s.send_keys("F10")
                # F10 highlights the first title without dropping its menu.
                screen = m.s.wait_until(lambda sc: sc.cell(0, title_col(sc)).bg == h.ansi_colour(PC.BLACK),
                                        "F10 to highlight File")
                m.s.check(h.drop_down(screen) is None, "F10 dropped the menu at once", screen)
                m.s.send_keys(second)
                screen = m.s.wait_until(h.file_menu_open, "the File menu after F10, " + second)
                self.check_file_menu(m.s, screen)
                m.s.close()

    def test_display_toggle_names_the_other_scheme(self):
        # A colour terminal starts in the colour scheme, one without colours
        # (taken as a monochrome adapter) in the mono scheme, and so does a
        # colour terminal with NO_COLOR set to any value, empty too; the
        # item names the scheme it switches to.
        for term, no_color, first, second in (("xterm-256color", None, "Mono Display", "Color Display"),
                                              ("vt100", None, "Color Display", "Mono Display"),
                                              ("xterm-256color", "1", "Color Display", "Mono Display"),
                                              ("xterm-256color", "", "Color Display", "Mono Display")):
            with self.subTest(TERM=term, NO_COLOR=no_color):
                m = MenuSession(self, TERM=term, NO_COLOR=no_color)
                s = m.s
                screen = m.open_file_menu()
                s.check(screen.contains(first) and not screen.contains(second),
                        "TERM=%s NO_COLOR=%r should start with %r" % (term, no_color, first), screen)
                if no_color is not None:
                    coloured = [(r, c) for r in range(screen.nrows) for c in range(screen.cols)
                                if screen.cell(r, c).fg is not None or screen.cell(r, c).bg is not None]
                    s.check(not coloured, "NO_COLOR=%r: cells drawn in colour, first at %r" % (
                        no_color, coloured[:1]), screen)
                # By its access letter ...
                s.send_keys("d")
                s.wait_until(lambda sc: h.drop_down(sc) is None and sc.contains("Version 2.0"),
                             "the Display command to close the menu and redraw")
                screen = m.open_file_menu()
                s.check(screen.contains(second) and not screen.contains(first),
                        "after choosing %r the item should read %r" % (first, second), screen)
                # ... and by the arrow keys and Enter (Down skips the separator).
                s.send_keys("Down", "Down", "Down", "Down", "Enter")
                s.wait_until(lambda sc: h.drop_down(sc) is None and sc.contains("Version 2.0"),
                             "the Display command to close the menu")
                screen = m.open_file_menu()
                s.check(screen.contains(first), "the second toggle should bring %r back" % first, screen)
                s.close()

    def test_the_bar_keeps_its_colour_beside_an_open_title(self):
        # Right of the last title the bar stays light grey while Help is
        # open and highlighted in black. The cells are written, not erased
        # to the end of the line, which tmux would report without colours.
        m = MenuSession(self)
        m.s.send_keys("M-h")
        screen = m.s.wait_for_text("Program Overview")
        end = screen.rows[0].find("Help") + len("Help ")
        m.s.expect_colours(screen, 0, end, bg=PC.LIGHT_GREY, length=80 - end)

    def test_exit_no_leaves_the_program_running(self):
        m = MenuSession(self)
        m.open_file_menu()
        m.s.send_keys("x")
        screen = m.s.wait_until(lambda sc: sc.contains("Yes") and sc.contains("No "), "the Exit sub-menu")
        exit_row = next(r for r, _, t in h.drop_down(screen) if t.startswith("Exit"))
        sub = h.drop_down(screen, exit_row)
        m.s.check(sub is not None and [t for _, _, t in sub] == ["Yes", "No"],
                  "the Exit sub-menu should hold Yes and No beside Exit", screen)
        m.s.send_keys("n")
        screen = m.s.wait_until(lambda sc: h.drop_down(sc) is None and not sc.contains("Yes"),
                                "Exit, No to close the menu")
        m.s.check(not m.s.pane_dead(), "the program ended after Exit, No", screen)
        # Still answering: the menu opens again.
        m.open_file_menu()
        m.s.check(not m.s.pane_dead(), "the program ended after Exit, No")


class MonoTerminal(h.E2ETestCase):
    # Without colours, disabled items and access letters must still stand
    # apart from the rest of a menu drawn in reverse video.
    def test_disabled_items_and_access_letters_show_without_colours(self):
        m = MenuSession(self, TERM="vt100")
        screen = m.open_file_menu()
        items = {t: (r, c) for r, c, t in h.drop_down(screen)}
        r, c = items["Preferences.."]
        plain, access = screen.cell(r, c + 2), screen.cell(r, c + 1)
        r, c = items["Save"]
        disabled = screen.cell(r, c + 1)
        m.s.check(disabled.look() != plain.look(),
                  "disabled Save %r looks like enabled Preferences %r" % (disabled, plain), screen)
        m.s.check(access.look() != plain.look(),
                  "the access letter %r looks like the rest of its caption %r" % (access, plain), screen)
        col = screen.rows[0].find("File")
        m.s.check(screen.cell(0, col).look() != screen.cell(0, col + 1).look(),
                  "the menu bar's access letter F does not stand out", screen)


class Mouse(h.E2ETestCase):
    def test_click_on_file_opens_and_closes_the_menu(self):
        m = MenuSession(self)
        m.s.click_text("File", row=0)
        m.s.wait_until(h.file_menu_open, "a click on File to open the File menu")
        # A click on an item chooses it: Mono Display toggles.
        m.s.click_text("Mono Display")
        m.s.wait_until(lambda sc: h.drop_down(sc) is None, "a click on Mono Display to close the menu")
        m.s.click_text("File", row=0)
        screen = m.s.wait_until(h.file_menu_open, "a second click on File")
        m.s.check(screen.contains("Color Display"), "the click on Mono Display did not toggle it", screen)
        # A click on the open title closes its menu.
        m.s.click_text("File", row=0)
        m.s.wait_until(lambda sc: h.drop_down(sc) is None, "a click on the open title to close it")


if __name__ == "__main__":
    h.main()
