#include "help/context_help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quarlo::ContextHelpTopic;
using Windows = std::vector<quarlo::WindowInFront>;

// The topic each window declares is held against the windows themselves in
// tests/shell/help_menu_test.cpp.
TEST(ContextHelp, TheWindowInFrontNamesTheTopic) {
  struct Case {
    const char* what;
    Windows frontToBack;
    const char* topic;
  } cases[] = {
      {"nothing on the screen", {}, "Contents"},
      {"the main window alone", {{"Quarlo", "Contents"}}, "Contents"},
      {"the entry window", {{"Amort", "Amortization Schedule"}, {"Quarlo", "Contents"}}, "Amortization Schedule"},
      {"the calculator over the entry window",
       {{"Lncalc", "Loan Calculator"}, {"Amort", "Amortization Schedule"}, {"Quarlo", "Contents"}},
       "Loan Calculator"},
      {"the print dialog over the destination",
       {{"frmCmnDlg", "Print Dialog"}, {"Prtwhere", "Print Destination"}},
       "Print Dialog"},
      // A box has no topic of its own: the window that asked it counts.
      {"a box over the preferences", {{"MsgBox", ""}, {"Prefs", "Program Preferences"}}, "Program Preferences"},
      {"the due days box", {{"InputBox", ""}, {"Amort", "Amortization Schedule"}}, "Amortization Schedule"},
      {"a notice only", {{"PLSWAIT", ""}}, "Contents"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ContextHelpTopic(c.frontToBack), c.topic);
  }
}

}  // namespace
