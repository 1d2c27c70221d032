// The Help menu: each item opens the viewer at its topic of the program's
// own help text; a viewer already open comes forward as it is; the exit
// unloads it.
#include <string>
#include <vector>

#include "shell_fixture.h"
#include "windows/entry/amort_window.h"
#include "windows/help/help_main_window.h"

namespace {

using HelpMenuTest = ShellTest;

TEST_F(HelpMenuTest, EachItemOpensItsTopic) {
  Start();
  struct Case {
    const char* letter;
    const char* topic;
  } cases[] = {
      {"c", "Contents"},        {"o", "General Information"}, {"a", "Amortization Schedule"},
      {"l", "Loan Calculator"}, {"p", "Program Preferences"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.topic);
    s.keys({"Alt+H", c.letter}).run();
    ASSERT_TRUE(frmHelpMain().isVisible());
    EXPECT_EQ(frmHelpMain().caption, std::string("Help: ") + c.topic);
    EXPECT_EQ(tk::ClipboardText(), c.topic);
    EXPECT_EQ(s.app.activeWindow(), &frmHelpMain());
    EXPECT_TRUE(s.boxes().size() == 1u) << s.boxes().back().request.text;  // the welcome alone
    s.key("Esc").run();
    EXPECT_FALSE(frmHelpMain().isLoaded());
    EXPECT_TRUE(main.isVisible());
  }
}

TEST_F(HelpMenuTest, AViewerAlreadyOpenComesForwardOnItsTopic) {
  Start();
  s.keys({"Alt+H", "c"}).run();
  s.keys({"Tab", "Enter"}).run();  // the first link of Contents
  const std::string shown = frmHelpMain().caption;
  ASSERT_NE(shown, "Help: Contents");
  s.key("Alt+Z").run();
  ASSERT_EQ(s.app.activeWindow(), &Amort());
  s.keys({"Alt+H", "l"}).run();
  EXPECT_EQ(s.app.activeWindow(), &frmHelpMain());
  EXPECT_EQ(frmHelpMain().caption, shown);
  EXPECT_EQ(frmHelpMain().Engine().History().Count(), 2);
  // Once closed, the next command loads it afresh at its own topic.
  s.keys({"Esc", "Alt+H", "l"}).run();
  EXPECT_EQ(frmHelpMain().caption, "Help: Loan Calculator");
  EXPECT_EQ(frmHelpMain().Engine().History().Count(), 1);
}

TEST_F(HelpMenuTest, TheExitUnloadsTheViewerAndClosesItsFile) {
  Start();
  s.keys({"Alt+H", "p"}).run();
  ASSERT_TRUE(frmHelpMain().Engine().IsOpen());
  s.keys({"Alt+F", "x", "y"}).run();
  EXPECT_FALSE(main.isLoaded());
  EXPECT_FALSE(frmHelpMain().isLoaded());
  EXPECT_FALSE(frmHelpMain().Engine().IsOpen());
}

}  // namespace
