// "quarlo schedule" against the entry window itself: the same loan opened
// from its file (or typed into a new window) and printed to a file from the
// window gives the bytes the command writes with --crlf.
#include <memory>
#include <string>
#include <vector>

#include "cli/schedule_command.h"
#include "files/loan_file.h"
#include "files/preferences.h"
#include "loan/calendar.h"
#include "tests/cli/cli_loans.h"
#include "tests/support/program_day.h"
#include "toolkit/testing/headless_session.h"
#include "toolkit/toolkit.h"
#include "windows/entry/amort_window.h"
#include "windows/shared/program_context.h"

namespace {

using Args = std::vector<std::string>;

class ScheduleCommandWindowTest : public ProgramDay {
 protected:
  ScheduleCommandWindowTest() : ProgramDay("quarlo-cli-window-") {}

  // Okay, Printer, the print dialog's File with its name, Replace, OK; every
  // question on the way answered Yes. Returns what the file received.
  std::string PrintFromTheWindow(bool questions) {
    Prtwhere().optPrinter->setValue(true);
    const std::string path = PathOf("PRINTED.TXT");
    Amort().comOK->setFocus();
    if (questions) s.answer(tk::kYes);
    s.key("Space").key("Enter").keys({"Down", "Down", "Down", "Tab"}).type(path).keys({"Alt+R", "Enter"}).run();
    return Get("PRINTED.TXT");
  }

  // The window closed again and the run forgotten, for the next loan.
  void CloseTheWindow() {
    State().unsavedInput = false;
    Amort().unload();
    s.run();
    run_ = std::make_unique<Run>();
  }

  // A fresh program state and entry window, for each loan.
  struct Run {
    quarlo::ProgramContext program;
    quarlo::AmortWindow amort{program};
  };
  quarlo::ProgramState& State() { return run_->program.state; }
  quarlo::AmortWindow& Amort() { return run_->amort; }
  quarlo::PrintDestination& Prtwhere() { return run_->program.Prtwhere(); }

  tk::Session s;
  std::unique_ptr<Run> run_ = std::make_unique<Run>();
};

TEST_F(ScheduleCommandWindowTest, ALoanFilePrintedFromTheWindowIsTheCommandsOutput) {
  for (const quarlo::testing::CliLoan& loan : quarlo::testing::CliLoans()) {
    SCOPED_TRACE(loan.what);
    ASSERT_EQ(files::WriteLoanFields(PathOf("LOAN.qrl"), loan.fields), 0);
    Amort().ReadLoanFile(PathOf("LOAN.qrl"));
    s.run();
    const std::size_t boxesBefore = s.boxes().size();
    const std::string printed = PrintFromTheWindow(loan.asks);
    EXPECT_EQ(s.boxes().size() > boxesBefore, loan.asks);
    ASSERT_NE(printed.find("  TOTALS"), std::string::npos);

    const Args args = loan.asks ? Args{"LOAN.qrl", "--crlf", "--yes"} : Args{"LOAN.qrl", "--crlf"};
    const quarlo::cli::CommandResult r = quarlo::cli::RunScheduleCommand(args);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, printed);
    CloseTheWindow();
  }
}

// A new entry window filled from the preferences, the loan typed into its
// fields (each rewritten in its picture when the typing moves on).
TEST_F(ScheduleCommandWindowTest, ALoanTypedIntoANewWindowIsTheCommandsLoanOfOptions) {
  ASSERT_EQ(WritePreferences(std::string(kPreferencesFileName), "  FIRST LENDING ", "9.5", 2, 1, 0, 1), 0);
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> typed;  // option, text
  };
  const Case cases[] = {
      {"the defaults, the payment derived", {{"amount", "1200"}, {"term", "12"}}},
      {"a rate and a payment typed", {{"amount", "25000.5"}, {"rate", "7.125"}, {"term", "36"}, {"payment", "2100"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    State().defaults = ReadPreferences(std::string(kPreferencesFileName));
    Amort().show();
    s.run();
    Args args = {"--crlf"};
    for (const auto& [option, text] : c.typed) {
      tk::TextBox* field = std::string(option) == "amount" ? Amort().txtAmount
                           : std::string(option) == "rate" ? Amort().txtRate
                           : std::string(option) == "term" ? Amort().txtTerm
                                                           : Amort().txtPymt;
      field->setFocus();
      s.type(text).run();
      args.insert(args.end(), {std::string("--") + option, text});
    }
    Amort().txtName->setFocus();
    s.run();
    const std::string printed = PrintFromTheWindow(false);
    ASSERT_NE(printed.find("  TOTALS"), std::string::npos);
    const quarlo::cli::CommandResult r = quarlo::cli::RunScheduleCommand(args);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, printed);
    CloseTheWindow();
  }
}

}  // namespace
