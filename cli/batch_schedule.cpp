/*
 * Takes one loan from its request to a written schedule, a disclosure or the message box that
 * stopped it. The entry is first confirmed with canned answers, which fills in the terms; the
 * schedule is then generated from those terms into the caller's writer. When a disclosure is
 * wanted or a disclosed APR has to be checked, the same lines also feed the discloser. An empty
 * result means success, and exceptions from the calculation come back as error boxes.
 */
#include "cli/batch_schedule.h"

#include <exception>

#include "cli/command_messages.h"
#include "disclosure/apr_tolerance.h"
#include "entry/entry_disclosure.h"
#include "loan/field_text.h"
#include "schedule/generate_schedule.h"

namespace quarlo::cli {
namespace {

StoppingBox ErrorBox(std::string text) { return StoppingBox{std::move(text), "ERROR", false}; }

// The disclosed APR that failed the audit, in the words of quarlo apr.
StoppingBox ToleranceBox(const LoanDisclosure& d) {
  // Needs disclosedApr to be set, as both branches read it; the callers test that first.
  StoppingBox box{.text = "", .title = "TRUTH IN LENDING", .question = false, .outsideTolerance = true};
  if (d.apr.solved()) {
    box.text = ToleranceWords(*d.disclosedApr, d.apr.rate, d.kind);
  } else {
    box.text = "disclosed APR " + DisclosedRateText(*d.disclosedApr) + " cannot be checked: there is no APR (" +
               std::string(AprFailureText(d.apr.failure)) + ")";
  }
  return box;
}

// Hands each item to the form's writer and to the disclosure beside.
class BothWriters final : public ScheduleWriter {
 public:
  // Holds references only, so the writer and the discloser must outlive it. The result of each
  // call is the writer's alone, and the yearly interest lines go to the writer only.
  BothWriters(ScheduleWriter& writer, ScheduleDiscloser& discloser) : writer_(writer), discloser_(discloser) {}
  bool WriteHeading(const ScheduleHeading& heading) override {
    discloser_.WriteHeading(heading);
    return writer_.WriteHeading(heading);
  }
  bool WritePaymentLine(const PaymentLine& line) override {
    discloser_.WritePaymentLine(line);
    return writer_.WritePaymentLine(line);
  }
  bool WriteYearInterest(const YearInterestLine& line) override { return writer_.WriteYearInterest(line); }
  bool WriteTotals(const ScheduleTotals& totals) override {
    discloser_.WriteTotals(totals);
    return writer_.WriteTotals(totals);
  }

 private:
  ScheduleWriter& writer_;
  ScheduleDiscloser& discloser_;
};

}  // namespace

ConfirmedLoan ConfirmScheduleRequest(const ScheduleRequest& request) {
  ConfirmedLoan loan;
  // The confirm step works on the loan's own copy of the due days, so the request stays as it was
  // and can be used again.
  loan.dueDays = request.dueDays;
  BatchAnswers answers(request.answerYes);
  const LoanEntryOutcome outcome = ConfirmLoanEntry(request.entry, loan.terms, loan.walk, loan.dueDays, answers);
  // A step that did not complete always leaves a refusal, even when no box was shown, so callers
  // need to test only `refusal`.
  if (!outcome.complete)
    loan.refusal = answers.stoppedAt() ? *answers.stoppedAt() : ErrorBox("The loan was not accepted.");
  return loan;
}

std::optional<StoppingBox> GenerateConfirmed(const ScheduleRequest& request, ConfirmedLoan& loan,
                                             ScheduleWriter& writer) {
  // The heading shows the amount and funded date fields as they stand; the
  // step writes only the term, the first due date and the payment.
  try {
    // Lines handed to the writer before an exception stay with it; the error box does not take
    // them back.
    GenerateSchedule(loan.terms, request.entry.amount, request.entry.funded, loan.walk, loan.dueDays.lastHalf, writer);
  } catch (const std::exception& failure) {
    return ErrorBox(failure.what());
  }
  return std::nullopt;
}

std::optional<StoppingBox> WriteSchedule(const ScheduleRequest& request, ScheduleWriter& writer, LoanTerms* terms,
                                         LoanDisclosure* disclosure) {
  // A disclosed APR of blanks only counts as none. With neither that nor a disclosure asked for,
  // the short path below skips the discloser.
  const bool audited = !TrimBlanks(request.entry.disclosedApr).empty();
  if (!disclosure && !audited) {
    ConfirmedLoan loan = ConfirmScheduleRequest(request);
    if (loan.refusal) return loan.refusal;
    if (auto failure = GenerateConfirmed(request, loan, writer)) return failure;
    if (terms) *terms = loan.terms;
    return std::nullopt;
  }
  // The disclosure fields are read before the loan is confirmed, so that a bad one is refused
  // before the writer gets its first line.
  const EntryDisclosureOptions fields = DisclosureOptionsOf(request.entry);
  if (fields.refused) return ErrorBox(fields.refusal);
  ConfirmedLoan loan = ConfirmScheduleRequest(request);
  if (loan.refusal) return loan.refusal;
  // Disclosed from the lines as the writer is handed them, rather than
  // from a second run of the schedule.
  LoanDisclosure own;
  // The audit needs a disclosure even when the caller wants none, and then fills a local one.
  LoanDisclosure& d = disclosure ? *disclosure : own;
  ScheduleDiscloser discloser(d, loan.terms);
  BothWriters both(writer, discloser);
  if (auto failure = GenerateConfirmed(request, loan, both)) return failure;
  // Finish has to follow the last line of the schedule and precede the tolerance test, which reads
  // the finished disclosure.
  discloser.Finish(fields.options);
  if (terms) *terms = loan.terms;
  // By now the whole schedule is written and `terms` is set. This box is a verdict on a complete
  // output, and outsideTolerance tells it from a refusal.
  if (d.disclosedApr && !d.withinTolerance) return ToleranceBox(d);
  return std::nullopt;
}

std::optional<StoppingBox> DiscloseConfirmed(const ScheduleRequest& request, const ConfirmedLoan& loan,
                                             LoanDisclosure& disclosure) {
  // Discloses from the confirmed terms with no writer involved. loan.refusal is not looked at, so
  // the caller passes only a loan that was accepted.
  const EntryDisclosureOptions fields = DisclosureOptionsOf(request.entry);
  if (fields.refused) return ErrorBox(fields.refusal);
  try {
    disclosure = DiscloseLoan(loan.terms, fields.options);
  } catch (const std::exception& failure) {
    return ErrorBox(failure.what());
  }
  if (disclosure.disclosedApr && !disclosure.withinTolerance) return ToleranceBox(disclosure);
  return std::nullopt;
}

void StartFromLoanFile(ScheduleRequest& request, const files::LoanFileFields& file, const ProgramDefaults& defaults) {
  // Replaces the whole entry, built from the program's defaults and the file's fields. Changes to
  // the request from elsewhere therefore have to come after this call.
  request.entry = EntryOfLoanFile(file, NewEntry(defaults));
  ApplyDayPair(request.dueDays, file.pairIndex);
}

std::optional<std::string> StartFromNamedLoanFile(ScheduleRequest& request, const std::string& typed,
                                                  const ProgramDefaults& defaults, std::string& pcPath) {
  const auto path = PcName(typed);
  if (!path) return UnnamableLines("Unable to open file", typed);
  // Set before the file is read, so the caller has the path even when reading fails. The request
  // itself changes only after a successful read.
  pcPath = *path;
  const files::LoanFileReadResult read = files::ReadLoanFields(*path);
  if (!read.fields) return ReadFailureLines(read.failure, *path);
  StartFromLoanFile(request, *read.fields, defaults);
  return std::nullopt;
}

}  // namespace quarlo::cli
