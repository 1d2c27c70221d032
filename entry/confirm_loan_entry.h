// The Okay step of the amortization entry window, without the window: it
// reads the entry as the fields show it, fills the program's LoanTerms,
// checks the entry in a fixed order, asks about unusual but permitted
// entries, derives the term or the payment left at 0 and settles the first
// due date. Asking where the schedule goes and presenting it is left to the
// caller, once the entry is complete.
//
// The window calls it from its Okay button; the command line calls it with
// every question answered No (or Yes), so nothing here assumes a screen.
// Today's date comes from Today().
#pragma once

#include <optional>
#include <string>

#include "entry/entry_messages.h"
#include "entry/loan_entry.h"
#include "loan/due_dates.h"
#include "loan/loan_terms.h"

namespace quarlo {

struct LoanEntryOutcome {
  // The entry is complete and `terms` holds the loan: the caller asks where
  // the schedule goes, presents it and puts the focus on the name. Otherwise
  // a box has said why and the focus goes to `focus` (Method: the "Exact
  // days" option).
  bool complete = false;
  EntryField focus = EntryField::Name;  // the name when complete
  // Focus Plan: the loan cannot meet its payment plan, and this is the part
  // to mend (the box said why); of extra principal, its amount rather than
  // its payment number when planAmount is set.
  std::optional<PlanPart> planPart;
  bool planAmount = false;

  // The last text the step wrote into each field, whether it completed or
  // stopped (a change like any other): a derived term ("##0"), a filled-in
  // or corrected first due date ("mm/dd/yyyy"), a derived payment
  // ("#####0.00"). Each was reported through EntryMessages::FieldRewritten
  // as it was written; a caller without a screen reads them here.
  std::optional<std::string> term;
  std::optional<std::string> firstDue;
  std::optional<std::string> payment;

  // The semi-monthly days had never been chosen, so the step applied the
  // pair silently: this name of the pair ("1st && 16th", the doubled
  // ampersand showing as one), shown beside the frequency. Reported as
  // FieldRewritten(DayPair) when applied.
  std::optional<std::string> dayPairCaption;
};

// Runs the checks in their order on `entry`. `terms` is the program's one
// loan record, rewritten field by field (a stopped step leaves it partly
// rewritten; the next Okay reads every field again). `walk` is the shared
// due-date walk: its serial ends as the first due date the entry holds (as
// the step left it). `dueDays` is the shared semi-monthly
// pair: a pair never applied is applied, and its lastHalf ends describing
// the first due date of a complete semi-monthly loan. Each box goes through
// `messages`, with a beep first where the step rings the bell, and so does
// each rewrite of a field, the moment it is made (before the next box).
//
// Failures of the arithmetic or the calendar (a derived value too large, a
// due date past 2078) are shown in a box titled "ERROR" and stop the step;
// nothing is thrown for them.
LoanEntryOutcome ConfirmLoanEntry(const LoanEntry& entry, LoanTerms& terms, DueDateWalk& walk,
                                  SemiMonthlyDueDays& dueDays, EntryMessages& messages);

}  // namespace quarlo
