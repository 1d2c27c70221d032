// The calculator window on the headless screen, in a scratch current
// directory, with today fixed at Tuesday 6 February 1996.
#pragma once

#include <optional>
#include <string>

#include "loan/calendar.h"
#include "tests/support/program_day.h"
#include "tests/windows/entry/entry_fixture.h"  // HandOverText
#include "toolkit/testing/headless_session.h"
#include "toolkit/toolkit.h"
#include "windows/calculator/loan_calculator_window.h"
#include "windows/entry/amort_window.h"
#include "windows/shared/program_context.h"

class CalculatorTest : public ProgramDay {
 protected:
  CalculatorTest() : ProgramDay("quarlo-calc-") {}

  // The program's state and windows, made afresh for each test.
  quarlo::ProgramState& State() { return program.state; }
  quarlo::AmortWindow& Amort() { return amort; }
  quarlo::LoanCalculatorWindow& Lncalc() { return w; }

  // Opens the window as the Loan Calculator command does.
  void Open() {
    w.show();
    s.run();
  }

  // Types into a field as the user does: it selects its text on entry, so
  // the typing replaces it.
  void TypeInto(tk::TextBox* field, const std::string& text) {
    field->setFocus();
    s.type(text).run();
  }

  // Types the four fields and presses Calc.
  void Solve(const std::string& amount, const std::string& rate, const std::string& months,
             const std::string& payment) {
    TypeInto(w.txtLnAmt, amount);
    TypeInto(w.txtRate, rate);
    TypeInto(w.txtMonths, months);
    TypeInto(w.txtPymt, payment);
    w.cmdCalc->setFocus();
    s.key("Space").run();
  }

  // The name of the control with the focus ("optFreq5" for an indexed one).
  std::string Focused() const {
    const tk::Control* c = s.app.activeControl();
    if (!c) return "";
    return c->name() + (c->index() >= 0 ? std::to_string(c->index()) : "");
  }

  // Screen cells of a place inside the window (row 2, column 29, framed,
  // below the menu bar).
  static int ScreenRow(int r) { return 2 + 1 + 1 + r; }
  static int ScreenCol(int c) { return 29 + 1 + c; }

  tk::Session s;
  quarlo::ProgramContext program;
  quarlo::AmortWindow amort{program};
  quarlo::LoanCalculatorWindow w{program, amort};
};
