#include "cli/batch_schedule.h"

#include <exception>

#include "disclosure/apr_tolerance.h"
#include "entry/entry_disclosure.h"
#include "loan/field_text.h"
#include "schedule/generate_schedule.h"

namespace quarlo::cli {
namespace {

StoppingBox ErrorBox(std::string text) { return StoppingBox{std::move(text), "ERROR", false}; }

// The disclosed APR that failed the audit, in the words of quarlo apr.
StoppingBox ToleranceBox(const LoanDisclosure& d) {
  StoppingBox box{.text = "", .title = "TRUTH IN LENDING", .question = false, .outsideTolerance = true};
  if (d.apr.solved()) {
    box.text = ToleranceWords(*d.disclosedApr, d.apr.rate, d.kind);
  } else {
    box.text = "disclosed APR " + DisclosedRateText(*d.disclosedApr) + " cannot be checked: there is no APR (" +
               std::string(AprFailureText(d.apr.failure)) + ")";
  }
  return box;
}

// Hands each item to the form's writer and keeps the payment lines and the
// totals beside.
class KeepingWriter final : public ScheduleWriter {
 public:
  KeepingWriter(ScheduleWriter& writer, ScheduleCollector& kept) : writer_(writer), kept_(kept) {}
  bool WriteHeading(const ScheduleHeading& heading) override {
    if (heading.paymentCount > 0) kept_.lines.reserve(static_cast<std::size_t>(heading.paymentCount));
    return writer_.WriteHeading(heading);
  }
  bool WritePaymentLine(const PaymentLine& line) override {
    kept_.WritePaymentLine(line);
    return writer_.WritePaymentLine(line);
  }
  bool WriteYearInterest(const YearInterestLine& line) override { return writer_.WriteYearInterest(line); }
  bool WriteTotals(const ScheduleTotals& totals) override {
    kept_.WriteTotals(totals);
    return writer_.WriteTotals(totals);
  }

 private:
  ScheduleWriter& writer_;
  ScheduleCollector& kept_;
};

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

std::optional<StoppingBox> WriteSchedule(const ScheduleRequest& request, ScheduleWriter& writer, LoanTerms* terms,
                                         LoanDisclosure* disclosure) {
  const bool audited = !TrimBlanks(request.entry.disclosedApr).empty();
  if (!disclosure && !audited) {
    ConfirmedLoan loan = ConfirmScheduleRequest(request);
    if (loan.refusal) return loan.refusal;
    if (auto failure = GenerateConfirmed(request, loan, writer)) return failure;
    if (terms) *terms = loan.terms;
    return std::nullopt;
  }
  const EntryDisclosureOptions fields = DisclosureOptionsOf(request.entry);
  if (fields.refused) return ErrorBox(fields.refusal);
  ConfirmedLoan loan = ConfirmScheduleRequest(request);
  if (loan.refusal) return loan.refusal;
  // The schedule's lines, kept as the writer is handed them: the
  // disclosure is worked out from them rather than from a second run.
  thread_local ScheduleCollector kept;
  kept.clear();
  KeepingWriter both(writer, kept);
  if (auto failure = GenerateConfirmed(request, loan, both)) return failure;
  LoanDisclosure own;
  LoanDisclosure& d = disclosure ? *disclosure : own;
  DiscloseScheduleInto(d, loan.terms, kept.lines, kept.totals, fields.options);
  if (terms) *terms = loan.terms;
  if (d.disclosedApr && !d.withinTolerance) return ToleranceBox(d);
  return std::nullopt;
}

void StartFromLoanFile(ScheduleRequest& request, const files::LoanFileFields& file, const ProgramDefaults& defaults) {
  request.entry = EntryOfLoanFile(file, NewEntry(defaults));
  ApplyDayPair(request.dueDays, file.pairIndex);
}

}  // namespace quarlo::cli
