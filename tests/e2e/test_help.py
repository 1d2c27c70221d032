"""The help viewer in the real program: Alt+H, Contents; Tab to a link and
Enter, or a click on one; Back; Search lists the topics; Esc closes the
viewer."""

import os
import sys

sys.dont_write_bytecode = True  # no caches beside the sources
import tmux_harness as h  # noqa: E402
from tmux_harness import PC

# The viewer stands at row 3, column 7 below the menu bar: its frame on
# screen rows 4 to 22, its text area on rows 8 to 21, columns 8 to 71.
CAPTION_ROW = 4
TEXT_ROWS = range(8, 22)
TEXT_COLS = range(8, 72)


def caption(screen):
    """The viewer's caption, or None when it is not on the screen."""
    line = screen.rows[CAPTION_ROW]
    start = line.find(" Help")
    if start < 0:
        return None
    end = line.find(" \u2550", start + 1)
    return line[start + 1:end] if end > 0 else None


def selected_link(screen):
    """The link drawn in bright white on the cyan text, as (row, name)."""
    white = h.ansi_colour(PC.WHITE)
    for row in TEXT_ROWS:
        # A blank shows no text colour: the name runs from its first to its
        # last bright letter.
        lit = [c for c in TEXT_COLS if screen.cell(row, c).fg == white and screen.cell(row, c).ch != " "]
        if lit:
            return row, screen.rows[row][lit[0]:lit[-1] + 1]
    return None


class HelpViewer(h.E2ETestCase):
    def open_contents(self, **env):
        s = self.session().start_program(**env)
        s.dismiss_welcome()
        s.send_keys("M-h")
        s.wait_for_text("Contents", "Program Overview", "Loan Calc Info")
        s.send_keys("c")
        screen = s.wait_until(lambda sc: caption(sc) == "Help: Contents", "the viewer at Contents")
        for button in ("Contents", "Search...", "Back", "History...", "Print"):
            s.check(screen.rows[6].find(button) > 0, "no %s button in the bar" % button, screen)
        s.expect_colours(screen, TEXT_ROWS[0], TEXT_COLS[0], bg=PC.CYAN, length=64)
        return s

    def test_a_link_leads_on_and_back_returns(self):
        s = self.open_contents()
        s.send_keys("Tab")
        screen = s.wait_until(selected_link, "a link to be selected")
        row, name = selected_link(screen)
        s.check(screen.rows[row].find("\u25c4" + name + "\u25ba") >= 0,
                "the highlight %r is not a whole link on row %d" % (name, row), screen)
        s.send_keys("Enter")
        s.wait_until(lambda sc: caption(sc) == "Help: " + name, "the caption to name %r" % name)
        s.send_keys("b")
        s.wait_until(lambda sc: caption(sc) == "Help: Contents", "Back to return to Contents")

    def test_history_goes_back_and_print_sends_the_topic(self):
        s = self.session()
        printed = os.path.join(s.cwd, "lpt1.out")
        s = self.open_contents_in(s, QUARLO_LPT1=printed)
        s.send_keys("Tab", "Enter")
        screen = s.wait_until(lambda sc: caption(sc) not in ("", "Help: Contents"), "a second topic")
        second = caption(screen)
        s.send_keys("c")  # Contents again: three topics seen, History is enabled
        s.wait_until(lambda sc: caption(sc) == "Help: Contents", "Contents again")
        s.send_keys("t")  # History...: the topic before this one is selected
        s.wait_for_text("History")
        s.send_keys("Enter")
        s.wait_until(lambda sc: caption(sc) == second, "History to lead back to %r" % second)
        s.send_keys("p")  # Print: the topic's lines to LPT1, which points at a file here
        s.wait_until(lambda sc: os.path.exists(printed) and os.path.getsize(printed) > 0, "the printout")
        with open(printed, "rb") as f:
            lines = f.read().split(b"\r\n")
        s.check(lines[0].decode("cp437") == second[len("Help: "):],
                "the printout should start with the topic's first line: %r" % lines[:3])

    def open_contents_in(self, s, **env):
        s.start_program(**env)
        s.dismiss_welcome()
        s.send_keys("M-h")
        s.wait_for_text("Contents", "Program Overview", "Loan Calc Info")
        s.send_keys("c")
        s.wait_until(lambda sc: caption(sc) == "Help: Contents", "the viewer at Contents")
        return s

    def test_a_click_on_a_link_opens_it(self):
        s = self.open_contents()
        s.click_text("\u25c4Using Help\u25ba")
        s.wait_until(lambda sc: caption(sc) == "Help: Using Help", "the click to open Using Help")

    def test_f1_opens_the_topic_of_the_window_in_front(self):
        s = self.session().start_program()
        s.dismiss_welcome()
        s.send_keys("F1")
        s.wait_until(lambda sc: caption(sc) == "Help: Contents", "F1 over the main window: Contents")
        s.send_keys("Escape")
        s.wait_until(lambda sc: caption(sc) is None, "the viewer to close")
        s.send_keys("M-z")
        s.wait_for_text("Clear Values")
        s.send_keys("F1")
        s.wait_until(lambda sc: caption(sc) == "Help: Amortization Schedule", "F1 in the entry window")
        s.send_keys("Escape")
        s.wait_until(lambda sc: caption(sc) is None, "the viewer to close")
        # Over the modal preferences window; Esc goes back to it as it was.
        s.send_keys("M-f")
        s.wait_until(h.file_menu_open, "the File menu")
        s.send_keys("r")
        s.wait_for_text("Program Preferences (defaults)")
        s.send_text("Acme")
        s.send_keys("F1")
        s.wait_until(lambda sc: caption(sc) == "Help: Program Preferences", "F1 in the preferences window")
        s.send_keys("Escape")
        s.wait_until(lambda sc: caption(sc) is None, "the viewer to close")
        s.send_text(" Lending")
        s.wait_for_text("Acme Lending", "Reset Values")

    def test_search_lists_the_topics_sorted(self):
        s = self.open_contents()
        s.send_keys("s")
        screen = s.wait_for_text("Select topic to display:", " Search ")
        # The dialog's list: rows 7 to 20 from column 14, 37 wide (its last
        # column the scroll bar).
        names = [screen.rows[r][14:50].strip() for r in range(7, 21)]
        s.check(all(names), "the list has empty rows: %r" % names, screen)
        s.check(names == sorted(names, key=str.lower), "the topics are not sorted: %r" % names, screen)
        s.send_keys("Down", "Enter")
        screen = s.wait_until(lambda sc: caption(sc) == "Help: " + names[1], "the second topic of the list")
        s.check(not screen.contains("Select topic to display:"), "the dialog stayed", screen)

    def test_esc_closes_the_viewer(self):
        s = self.open_contents()
        s.send_keys("Escape")
        screen = s.wait_until(lambda sc: caption(sc) is None and sc.contains("Version 2.0"),
                              "the viewer to close and the logo to show")
        s.check(not screen.contains("History..."), "the button bar is still shown", screen)
        # The menu still works: the viewer opens again at another topic.
        s.send_keys("M-h")
        s.wait_for_text("Loan Calc Info")
        s.send_keys("l")
        s.wait_until(lambda sc: caption(sc) == "Help: Loan Calculator", "the viewer at Loan Calculator")


if __name__ == "__main__":
    h.main()
