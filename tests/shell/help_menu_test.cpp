// The Help menu: each item opens the viewer at its topic of the program's
// own help text; a viewer already open comes forward as it is; the exit
// unloads it.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shell_fixture.h"
#include "windows/entry/amort_window.h"
#include "windows/files/preferences_window.h"
#include "windows/help/help_main_window.h"
#include "windows/help/help_utils_dialog.h"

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

// F1 opens the viewer at the topic of the window in front, Contents over
// the main window alone; from the open menu too, which it closes.
TEST_F(HelpMenuTest, F1OpensTheTopicOfTheWindowInFront) {
  Start();
  s.key("F1").run();
  ASSERT_TRUE(frmHelpMain().isVisible());
  EXPECT_EQ(frmHelpMain().caption, "Help: Contents");
  s.key("Esc").run();

  s.key("Alt+Z").run();
  ASSERT_EQ(s.app.activeWindow(), &Amort());
  s.key("F1").run();
  EXPECT_EQ(s.app.activeWindow(), &frmHelpMain());
  EXPECT_EQ(frmHelpMain().caption, "Help: Amortization Schedule");
  // In the viewer, its own help; back in the entry window (the viewer
  // still open behind), the entry's topic again.
  s.key("F1").run();
  EXPECT_EQ(frmHelpMain().caption, "Help: Using Help");
  s.key("F6").run();
  ASSERT_EQ(s.app.activeWindow(), &Amort());
  s.keys({"Alt+F", "F1"}).run();
  EXPECT_FALSE(s.app.menuOpen());
  EXPECT_EQ(s.app.activeWindow(), &frmHelpMain());
  EXPECT_EQ(frmHelpMain().caption, "Help: Amortization Schedule");
  EXPECT_EQ(s.boxes().size(), 1u);  // the welcome alone
}

// Each window names the topic F1 opens over it where it declares itself,
// and every such topic is one of the help text's.
TEST_F(HelpMenuTest, EveryWindowDeclaresATopicOfTheHelpText) {
  std::ifstream in(QUARLO_HELP_TEXT, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(text.empty());
  OnAFixedDay();
  Start();
  quarlo::HelpViewerOptions colours;
  quarlo::HelpUtilsDialog frmHelpUtils(colours);
  struct Case {
    tk::Window* window;
    const char* topic;
  } cases[] = {
      {&main, "Contents"},
      {&Amort(), "Amortization Schedule"},
      {&Lncalc(), "Loan Calculator"},
      {&Prefs(), "Program Preferences"},
      {&program.Payplan, "Payment Plan"},
      {&Prtwhere(), "Print Destination"},
      {&frmCmnDlg(), "File Dialogs"},
      {&frmHelpMain(), "Using Help"},
      {&frmHelpUtils, "Search and History"},
      {&program.frmTIL, "Truth in Lending"},
  };
  tk::SetClipboardText("Contents");  // the topic the viewer opens at
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window->name());
    c.window->load();
    EXPECT_EQ(c.window->helpTopic, c.topic);
    EXPECT_NE(text.find(".TOPIC:\r\n" + std::string(c.topic) + "\r\n"), std::string::npos);
  }
  // All but the main window and the print destination, which stays loaded.
  for (const Case& c : cases)
    if (c.window != &main && c.window != &Prtwhere()) c.window->unload();
  EXPECT_NE(text.find(".TOPIC:\r\nPrint Dialog\r\n"), std::string::npos);

  // The print panel of the common dialog names its own: F1 over it, on
  // the way to printing a loan.
  s.key("Alt+Z").run();
  Amort().txtAmount->setText("10000");
  Amort().txtRate->setText("12");
  Amort().txtTerm->setText("12");
  std::string shown;
  s.keys({"Alt+F", "p", "Enter"})
      .then([&] { shown = frmCmnDlg().caption + " " + frmCmnDlg().helpTopic; })
      .key("F1")
      .then([&] { shown += ", " + frmHelpMain().caption; })
      .keys({"Esc", "Esc", "Esc"})  // the viewer, the print dialog, the destination
      .run();
  EXPECT_EQ(shown, "Print Print Dialog, Help: Print Dialog");
}

// Over a modal window the viewer is modal too: it takes the keys until it
// is closed, and the window that waits goes on as it was.
TEST_F(HelpMenuTest, F1OverAModalWindowOpensTheViewerOverItAndGoesBack) {
  Start();
  bool viewerModal = false;
  std::string caption, typed;
  s.keys({"Alt+F", "r"})
      .type("Acme")
      .key("F1")
      .then([&] {
        viewerModal = frmHelpMain().isVisible() && frmHelpMain().modal() && s.app.activeWindow() == &frmHelpMain();
        caption = frmHelpMain().caption;
      })
      .keys({"Alt+F", "Esc"})  // the menu bar stays out of reach; Esc closes the viewer
      .type(" Lending")
      .then([&] { typed = Prefs().txtName->text(); })
      .key("Esc")
      .run();
  EXPECT_TRUE(viewerModal);
  EXPECT_EQ(caption, "Help: Program Preferences");
  EXPECT_EQ(typed, "Acme Lending");
  EXPECT_FALSE(frmHelpMain().isLoaded());
  EXPECT_FALSE(Prefs().isLoaded());
  EXPECT_FALSE(s.app.menuOpen());
}

// The viewer open behind a modal window stays as it is: F1 there is
// refused with the bell.
TEST_F(HelpMenuTest, F1OverAModalWindowWithTheViewerOpenBehindIsRefused) {
  Start();
  s.keys({"Alt+H", "l"}).run();
  ASSERT_EQ(frmHelpMain().caption, "Help: Loan Calculator");
  int beeps = 0;
  s.keys({"Alt+F", "r"}).then([&] { beeps = s.beeps(); }).key("F1").key("Esc").run();
  EXPECT_EQ(s.beeps(), beeps + 1);
  EXPECT_FALSE(Prefs().isLoaded());
  EXPECT_TRUE(frmHelpMain().isVisible());
  EXPECT_EQ(frmHelpMain().caption, "Help: Loan Calculator");
}

}  // namespace
