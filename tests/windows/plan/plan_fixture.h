// The entry window with its Payment Plan window on the headless screen, in
// a scratch current directory, with today fixed at Tuesday 6 February 1996.
#pragma once

#include <string>

#include "loan/calendar.h"
#include "tests/support/program_day.h"
#include "toolkit/testing/headless_session.h"
#include "toolkit/toolkit.h"
#include "windows/entry/amort_window.h"
#include "windows/plan/payment_plan_window.h"
#include "windows/shared/program_context.h"

class PlanWindowTest : public ProgramDay {
 protected:
  PlanWindowTest() : ProgramDay("quarlo-plan-") {}

  quarlo::ProgramState& State() { return program.state; }

  // The entry window open, as the Amortization command opens it.
  void OpenEntry() {
    amort.show();
    s.run();
  }

  // Types a loan into the entry window as the user would, each field left
  // so that it is rewritten in its picture.
  void TypeLoan(const char* amount, const char* rate, const char* term) {
    for (auto [field, text] : {std::pair<tk::TextBox*, const char*>{amort.txtAmount, amount},
                               {amort.txtRate, rate},
                               {amort.txtTerm, term}}) {
      field->setFocus();
      s.type(text).run();
    }
    amort.txtName->setFocus();
    s.run();
  }

  // The name of the control with the focus ("chkSkip7" for an indexed one).
  std::string Focused() const {
    const tk::Control* c = s.app.activeControl();
    if (!c) return "";
    return c->name() + (c->index() >= 0 ? std::to_string(c->index()) : "");
  }

  tk::Session s;
  quarlo::ProgramContext program;
  quarlo::AmortWindow amort{program};
  quarlo::PaymentPlanWindow w{program, amort};
};
