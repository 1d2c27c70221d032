// A headless run of the program in a fresh current directory.
#pragma once

#include <string>

#include "loan/calendar.h"
#include "shell/program.h"
#include "tests/support/scratch_dir.h"
#include "toolkit/testing/headless_session.h"
#include "toolkit/toolkit.h"

class ShellTest : public ScratchDir {
 protected:
  ShellTest() : ScratchDir("quarlo-shell-", Current::Enter) {}
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(ScratchDir::SetUp()); }
  void TearDown() override {
    quarlo::SetTodayOverride(std::nullopt);
    ScratchDir::TearDown();
  }

  // Tuesday 6 February 1996, for a test whose proposed dates matter: a
  // month on is a weekday. Given back to the clock when the test ends.
  static void OnAFixedDay() { quarlo::SetTodayOverride(quarlo::MakeDate(1996, 2, 6)); }

  // The program's state and windows, made afresh for each test.
  quarlo::ProgramState& State() { return program.state(); }
  quarlo::AmortWindow& Amort() { return program.Amort; }
  quarlo::LoanCalculatorWindow& Lncalc() { return program.Lncalc; }
  quarlo::PreferencesWindow& Prefs() { return program.Prefs; }
  quarlo::HelpMainWindow& frmHelpMain() { return program.frmHelpMain; }
  quarlo::PrintDestination& Prtwhere() { return program.context.Prtwhere(); }
  quarlo::PlsWaitWindow& PLSWAIT() { return program.context.PLSWAIT(); }
  quarlo::PrintingNotice& Frmprntg() { return program.context.Frmprntg(); }
  quarlo::CommonDialog& frmCmnDlg() { return program.context.frmCmnDlg(); }
  quarlo::FileCommands& Commands() { return program.fileCommands; }

  // Starts the program with the welcome message answered.
  void Start(const std::string& commandLine = "") {
    State().commandLine = commandLine;
    s.answer(tk::kOk);
    main.load();
    s.run();
  }

  tk::MenuItem& Item(const char* name) { return *main.menuBar->find(name); }

  tk::Session s;
  quarlo::Program program;
  quarlo::Quarlo& main = program.main;
};
