// A loan's schedule without a screen: the entry through the Okay step's
// checks and derivations, then the printed report or the CSV rows, all in
// memory. The library call behind "quarlo schedule".
#pragma once

#include <optional>
#include <string>

#include "cli/batch_answers.h"
#include "entry/confirm_loan_entry.h"
#include "files/loan_file.h"
#include "files/preferences.h"
#include "loan/loan_terms.h"
#include "schedule/schedule_items.h"

namespace quarlo::cli {

enum class ScheduleFormat {
  PrinterText,   // the printer's bytes: PC characters, CR LF, form feeds
  PlatformText,  // the same lines in UTF-8 with line feeds, no form feeds
  Csv,
};

struct ScheduleRequest {
  LoanEntry entry;             // the entry window's fields
  SemiMonthlyDueDays dueDays;  // the shared semi-monthly pair as it stands
  bool answerYes = false;      // the Okay step's questions answered Yes, not No
  ScheduleFormat format = ScheduleFormat::PlatformText;
};

// A new entry window with the loan data file read into it (the
// preferences fill what the file cannot), and the file's day pair as the
// shared pair, applied.
void StartFromLoanFile(ScheduleRequest& request, const files::LoanFileFields& file, const ProgramDefaults& defaults);

struct ScheduleResult {
  // The output, when the loan was accepted and its schedule generated.
  std::optional<std::string> bytes;
  // Otherwise why not: the box that stopped the Okay step, or a failure of
  // the generation (a due date past the calendar's end) as an "ERROR" box.
  StoppingBox refusal;
};

// Today's date comes from Today(). Nothing is thrown for a refused loan.
ScheduleResult ProduceSchedule(const ScheduleRequest& request);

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

}  // namespace quarlo::cli
