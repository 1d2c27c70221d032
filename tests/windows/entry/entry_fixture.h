// The entry window on the headless screen, in a scratch current directory,
// with today fixed at Tuesday 6 February 1996.
#pragma once

#include <optional>
#include <string>

#include "loan/calendar.h"
#include "tests/support/program_day.h"
#include "toolkit/testing/headless_session.h"
#include "toolkit/toolkit.h"
#include "windows/entry/amort_window.h"
#include "windows/shared/program_context.h"

// A calculator hand-over waiting for the window to be drawn, written as
// "LNCALC", the interval code padded to two and the count in two digits
// ("LNCALCm 01", "LNCALCww14"); empty when none waits.
inline std::string HandOverText(const std::optional<quarlo::PaymentInterval>& interval) {
  if (!interval) return "";
  std::string code(interval->intervalCode);
  code.resize(2, ' ');
  const int count = interval->intervalCount;
  return "LNCALC" + code + (count < 10 ? "0" : "") + std::to_string(count);
}

class EntryTest : public ProgramDay {
 protected:
  EntryTest() : ProgramDay("quarlo-entry-") {}

  // The program's state and windows, made afresh for each test.
  quarlo::ProgramState& State() { return program.state; }
  quarlo::AmortWindow& Amort() { return w; }
  quarlo::PrintDestination& Prtwhere() { return program.Prtwhere(); }
  quarlo::PlsWaitWindow& PLSWAIT() { return program.PLSWAIT(); }
  quarlo::PrintingNotice& Frmprntg() { return program.Frmprntg(); }

  // Opens the window as the Amortization command does.
  void Open() {
    w.show();
    s.run();
  }

  // The name of the control with the focus ("optFreq5" for an indexed one).
  std::string Focused() const {
    const tk::Control* c = s.app.activeControl();
    if (!c) return "";
    return c->name() + (c->index() >= 0 ? std::to_string(c->index()) : "");
  }

  // The titles of the boxes shown since `from`.
  std::vector<std::string> TitlesFrom(std::size_t from) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < s.boxes().size(); ++i) out.push_back(s.boxes()[i].request.title);
    return out;
  }

  tk::Session s;
  quarlo::ProgramContext program;
  quarlo::AmortWindow w{program};
};
