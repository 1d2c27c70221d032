// A loan's schedule without a screen: the entry through the Okay step's
// checks and derivations, then its schedule handed to a writer (the output
// forms', cli/output_forms.h), all in memory. The library call behind
// "quarlo schedule".
#pragma once

#include <optional>
#include <string>

#include "cli/batch_answers.h"
#include "disclosure/loan_disclosure.h"
#include "entry/confirm_loan_entry.h"
#include "files/loan_file.h"
#include "files/preferences.h"
#include "loan/loan_terms.h"
#include "schedule/schedule_items.h"

namespace quarlo::cli {

struct ScheduleRequest {
  LoanEntry entry;             // the entry window's fields
  SemiMonthlyDueDays dueDays;  // the shared semi-monthly pair as it stands
  bool answerYes = false;      // the Okay step's questions answered Yes, not No
};

// A new entry window with the loan data file read into it (the
// preferences fill what the file cannot), and the file's day pair as the
// shared pair, applied.
void StartFromLoanFile(ScheduleRequest& request, const files::LoanFileFields& file, const ProgramDefaults& defaults);

// The loan data file named `typed` (as typed, UTF-8) read into `request` as
// StartFromLoanFile reads it: nothing, or the lines on standard error
// saying why it cannot be (a name the PC characters cannot hold, a file
// that does not read). `pcPath` gets the name in PC characters.
std::optional<std::string> StartFromNamedLoanFile(ScheduleRequest& request, const std::string& typed,
                                                  const ProgramDefaults& defaults, std::string& pcPath);

// The request's entry through the Okay step, its questions answered in
// advance: the loan ready for its schedule, or the box that stopped it.
struct ConfirmedLoan {
  LoanTerms terms;
  DueDateWalk walk;
  SemiMonthlyDueDays dueDays;
  std::optional<StoppingBox> refusal;  // set when the loan was not accepted
};
ConfirmedLoan ConfirmScheduleRequest(const ScheduleRequest& request);

// The schedule of a confirmed loan handed to `writer`, with the heading's
// amount and funded date as the request's fields show them. A failure of
// the generation (a due date past the calendar's end, an overflow) comes
// back as an "ERROR" box; nothing is thrown.
std::optional<StoppingBox> GenerateConfirmed(const ScheduleRequest& request, ConfirmedLoan& loan,
                                             ScheduleWriter& writer);

// Both steps: the request's loan confirmed and its schedule handed to
// `writer`. The box that stopped either, or nothing; `terms`, when given,
// gets the confirmed loan's terms.
//
// The loan is also disclosed (disclosure/loan_disclosure.h), from the very
// schedule the writer is handed, when `disclosure` is given or the entry
// holds a disclosed APR: that APR outside the tolerance (or a loan without
// an APR to hold it to) stops the loan as a box would, its words the
// box's text ("disclosed APR 9.50 is outside the tolerance of 1/8 point
// (APR 9.69)", outsideTolerance set). A Truth in Lending field no
// disclosure can take (a prepaid finance charge below 0.00) is an "ERROR"
// box.
std::optional<StoppingBox> WriteSchedule(const ScheduleRequest& request, ScheduleWriter& writer,
                                         LoanTerms* terms = nullptr, LoanDisclosure* disclosure = nullptr);

// The disclosure of a confirmed loan by a run of its schedule of its own
// (for a writer that shows it before the schedule), refused as
// WriteSchedule refuses a loan's disclosure.
std::optional<StoppingBox> DiscloseConfirmed(const ScheduleRequest& request, const ConfirmedLoan& loan,
                                             LoanDisclosure& disclosure);

}  // namespace quarlo::cli
