// The program object: the program-wide state and every window, built at
// start-up and gone at the end. Each window is handed what it works with,
// so no window finds another through a global. A test builds a fresh one.
#pragma once

#include <string>

#include "shell/main_window.h"
#include "windows/calculator/loan_calculator_window.h"
#include "windows/disclosure/truth_in_lending_window.h"
#include "windows/entry/amort_window.h"
#include "windows/files/file_commands.h"
#include "windows/files/preferences_window.h"
#include "windows/help/help_main_window.h"
#include "windows/plan/payment_plan_window.h"
#include "windows/shared/program_context.h"

namespace quarlo {

class Program {
 public:
  // `commandLine`: the word LCD as typed after the program's name, or "";
  // `loanFile`: a loan data file to open on the entry window once the
  // program has started (PC characters), or "".
  explicit Program(std::string commandLine = "", std::string loanFile = "") : startLoanFile(std::move(loanFile)) {
    context.state.commandLine = std::move(commandLine);
    frmHelpMain.printWaitNotice = context.PrintWaitingNotice();
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  ProgramState& state() { return context.state; }

  std::string startLoanFile;

  ProgramContext context;
  AmortWindow Amort{context};
  LoanCalculatorWindow Lncalc{context, Amort};
  PaymentPlanWindow Payplan{context, Amort};
  PreferencesWindow Prefs{context.state};
  HelpMainWindow frmHelpMain;
  TruthInLendingWindow frmTIL{context, Amort};
  FileCommands fileCommands{context, Amort};
  Quarlo main{*this};
};

}  // namespace quarlo
