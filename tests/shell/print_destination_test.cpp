// The print destination dialog: screen or printer for the next schedule.
#include "windows/shared/print_destination.h"
#include "dialogs/common_dialog.h"
#include "shell_fixture.h"

namespace {

// Each test starts from a newly loaded dialog and from LPT1, so neither an earlier choice nor an
// earlier port can decide its result.
struct PrtwhereTest : ShellTest {
  quarlo::PrintDestination& w = Prtwhere();
  void SetUp() override {
    ShellTest::SetUp();
    s.app.printerDestination = "LPT1";
    w.unload();
    w.load();
  }
};

TEST_F(PrtwhereTest, ScreenAnswersZeroWithoutThePrintDialog) {
  // The keys are queued first because showModal returns only once the dialog has closed; Down
  // moves the choice from Printer to Screen.
  s.keys({"Down", "Enter"});
  w.showModal();
  EXPECT_EQ(w.answer, quarlo::PrintChoice::Screen);
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(w.isLoaded());
  EXPECT_TRUE(s.boxes().empty());
  // The choice stays for the next schedule.
  EXPECT_TRUE(w.optScreen->value());
}

TEST_F(PrtwhereTest, ACancelledPrintDialogKeepsItOpenWithTheFocusOnCancel) {
  std::string focusAfterPrintCancel;
  bool stillShown = false;
  s.key("Enter")   // Printer is selected at design: the print dialog comes
      .key("Esc")  // cancel the print dialog
      .then([&] {
        // Read while the dialog is still up, since the last Enter hides it before showModal
        // returns.
        focusAfterPrintCancel = s.app.activeControl()->name();
        stillShown = w.isVisible();
      })
      .key("Enter");  // Cancel has the focus
  w.showModal();
  EXPECT_EQ(focusAfterPrintCancel, "cmdCancel");
  EXPECT_TRUE(stillShown);
  EXPECT_EQ(w.answer, quarlo::PrintChoice::None);
  EXPECT_FALSE(w.isVisible());
}

TEST_F(PrtwhereTest, ThePrintDialogStartsFromTheFirstPortEachTime) {
  bool firstPortSelected[2] = {false, false};
  for (int i = 0; i < 2; ++i) {
    // The dialog stays loaded between passes, so the choice and focus are set again. The second
    // pass begins with LPT3 in force, yet index 0 must be selected; two Downs then reach index 2,
    // LPT3 again.
    w.optPrinter->setValue(true);
    w.cmdOK->setFocus();
    s.key("Enter")
        .then([&, i] { firstPortSelected[i] = frmCmnDlg().optPrintTarget[0]->value(); })
        .keys({"Down", "Down", "Enter"});
    w.showModal();
    EXPECT_EQ(w.answer, quarlo::PrintChoice::Printer);
    EXPECT_EQ(s.app.printerDestination, "LPT3");
  }
  EXPECT_TRUE(firstPortSelected[0]);
  EXPECT_TRUE(firstPortSelected[1]);
}

TEST_F(PrtwhereTest, LcdColours) {
  State().commandLine = "lcd";
  // SetUp loaded the window before the lcd word was set, so it is loaded again.
  w.unload();
  w.load();
  EXPECT_EQ(w.bg, tk::kBlue);
  EXPECT_EQ(w.fg, tk::kBrown);
  EXPECT_EQ(w.fraPrtTo->fg, tk::kBrown);
  EXPECT_EQ(w.optPrinter->fg, tk::kLightGrey);
  EXPECT_EQ(w.cmdOK->bg, tk::kBlue);
}

}  // namespace
