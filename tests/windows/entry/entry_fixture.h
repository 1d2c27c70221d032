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
#include "windows/shared/program_state.h"

class EntryTest : public ProgramDay {
 protected:
  EntryTest() : ProgramDay("quarlo-entry-") {}

  // Opens the window as the Amortization command does.
  void Open() {
    quarlo::State().entryWindowOpen = true;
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
  quarlo::AmortWindow& w = quarlo::Amort();
};
