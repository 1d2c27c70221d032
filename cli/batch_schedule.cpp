#include "cli/batch_schedule.h"

#include <exception>

#include "schedule/generate_schedule.h"

namespace quarlo::cli {
namespace {

StoppingBox ErrorBox(std::string text) { return StoppingBox{std::move(text), "ERROR", false}; }

}  // namespace

ConfirmedLoan ConfirmScheduleRequest(const ScheduleRequest& request) {
  ConfirmedLoan loan;
  loan.dueDays = request.dueDays;
  BatchAnswers answers(request.answerYes);
  const LoanEntryOutcome outcome = ConfirmLoanEntry(request.entry, loan.terms, loan.walk, loan.dueDays, answers);
  if (!outcome.complete)
    loan.refusal = answers.stoppedAt() ? *answers.stoppedAt() : ErrorBox("The loan was not accepted.");
  return loan;
}

std::optional<StoppingBox> GenerateConfirmed(const ScheduleRequest& request, ConfirmedLoan& loan,
                                             ScheduleWriter& writer) {
  // The heading shows the amount and funded date fields as they stand; the
  // step writes only the term, the first due date and the payment.
  try {
    GenerateSchedule(loan.terms, request.entry.amount, request.entry.funded, loan.walk, loan.dueDays.lastHalf, writer);
  } catch (const std::exception& failure) {
    return ErrorBox(failure.what());
  }
  return std::nullopt;
}

std::optional<StoppingBox> WriteSchedule(const ScheduleRequest& request, ScheduleWriter& writer, LoanTerms* terms) {
  ConfirmedLoan loan = ConfirmScheduleRequest(request);
  if (loan.refusal) return loan.refusal;
  if (auto failure = GenerateConfirmed(request, loan, writer)) return failure;
  if (terms) *terms = loan.terms;
  return std::nullopt;
}

void StartFromLoanFile(ScheduleRequest& request, const files::LoanFileFields& file, const ProgramDefaults& defaults) {
  request.entry = EntryOfLoanFile(file, NewEntry(defaults));
  ApplyDayPair(request.dueDays, file.pairIndex);
}

}  // namespace quarlo::cli
