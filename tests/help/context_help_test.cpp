/*
 * Checks which help topic is chosen for the windows on the screen. Each row of one table gives a
 * stack of windows, each by name and title, and the topic expected for it; a single loop runs them
 * all through ContextHelpTopic.
 */
#include "help/context_help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quarlo::ContextHelpTopic;
using Windows = std::vector<quarlo::WindowInFront>;

TEST(ContextHelp, TheWindowInFrontNamesTheTopic) {
  struct Case {
    const char* what;
    // The first element is the window in front. Order matters: with the calculator before the
    // entry window the calculator's topic is expected, though both are in the list.
    Windows frontToBack;
    // The two frmCmnDlg rows differ in the title of that window, "Open File" or "Print", so there
    // the title decides. Many other rows leave it empty, as the name is enough.
    const char* topic;
  } cases[] = {
      {"nothing on the screen", {}, "Contents"},
      {"the main window alone", {{"Quarlo", "VORLAMI"}}, "Contents"},
      {"the entry window", {{"Amort", "Amortization"}, {"Quarlo", "VORLAMI"}}, "Amortization Schedule"},
      {"the calculator over the entry window", {{"Lncalc", ""}, {"Amort", ""}, {"Quarlo", ""}}, "Loan Calculator"},
      {"the preferences", {{"Prefs", ""}, {"Quarlo", ""}}, "Program Preferences"},
      {"the print destination", {{"Prtwhere", "PRINT"}, {"Amort", ""}}, "Print Destination"},
      {"the file dialog", {{"frmCmnDlg", "Open File"}, {"Quarlo", ""}}, "File Dialogs"},
      {"the print dialog", {{"frmCmnDlg", "Print"}, {"Prtwhere", ""}}, "Print Dialog"},
      {"the help viewer", {{"frmHelpMain", "Help: Contents"}}, "Using Help"},
      {"Search or History", {{"frmHelpUtils", "History"}, {"frmHelpMain", ""}}, "Search and History"},
      // A box has no topic of its own: the window that asked it counts.
      {"a box over the preferences", {{"MsgBox", "CONFLICTING OPTIONS"}, {"Prefs", ""}}, "Program Preferences"},
      {"the due days box", {{"InputBox", "PAYMENT DUE DATES"}, {"Amort", ""}}, "Amortization Schedule"},
      {"a notice only", {{"PLSWAIT", ""}}, "Contents"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ContextHelpTopic(c.frontToBack), c.topic);
  }
}

}  // namespace
