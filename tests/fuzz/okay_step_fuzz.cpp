// The entry window's Okay on fields of any text (as typed, or as a loan
// data file of any contents fills them), any options and any answers to its
// questions, and the schedule of every entry it completes, on the printer or
// the screen. Nothing may be thrown: every failure is a message box. A
// completed loan keeps every rule of a complete record, the texts the step
// writes back are in their pictures and were each reported as written, and
// the presentation always ends with the screen as the next destination.
//
// The input: a byte of options (bits 0-2 the frequency button, 0 none;
// bit 3 exact days; bit 4 fixed principal; bit 5 full payout; bit 6 the
// screen rather than the printer), a byte of answers (bit k answers the
// k-th question, 1 Yes, in turn), then the name, amount, rate, term, first
// due date, payment, odd days and funded date, split by ";", and after them
// the payment plan's texts, as many as are given: the skipped months, the
// extra principal once and from a payment on, the balloon payment and the
// interest-only payments. A plan's text either reads and writes back as the
// same plan or is refused in words, leaving the plan as it was; a completed
// loan meets its plan, and its schedule keeps the plan's rules
// (tests/schedule/plan_rules.h). A completed loan's disclosure gives the
// APR and the APRC that its payments give counted one by one from their
// dates (the stream reversed, so that none is timed from the one before
// it), or fails too (which check fails first may differ).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "disclosure/annual_percentage_rate.h"
#include "disclosure/loan_disclosure.h"
#include "entry/confirm_loan_entry.h"
#include "loan/calendar.h"
#include "loan/due_dates.h"
#include "loan/loan_terms.h"
#include "loan/plan_text.h"
#include "loan/rounding.h"
#include "property.h"
#include "schedule/generate_schedule.h"
#include "schedule/planned_payments.h"
#include "schedule/present_schedule.h"
#include "schedule/report_devices.h"
#include "tests/schedule/plan_rules.h"

namespace {

using namespace quarlo;

std::string Shown(const AprResult& r) {
  if (!r.solved()) return std::string(AprFailureText(r.failure));
  char text[40];
  std::snprintf(text, sizeof text, "%.12Lf", r.rate);
  return text;
}

class Answering final : public EntryMessages {
 public:
  explicit Answering(std::uint8_t answers) : answers_(answers) {}
  void Beep() override {}
  BoxAnswer MsgBox(std::string_view, std::string_view, BoxButtons buttons) override {
    ++boxes;
    if (buttons == BoxButtons::Ok) return BoxAnswer::Ok;
    const bool yes = (answers_ >> (asked_++ % 8)) & 1;
    return yes ? BoxAnswer::Yes : BoxAnswer::No;
  }
  // The last text reported for each field the step writes.
  void FieldRewritten(EntryField field, std::string_view text) override {
    if (field == EntryField::Term) term = std::string(text);
    if (field == EntryField::FirstDue) firstDue = std::string(text);
    if (field == EntryField::Payment) payment = std::string(text);
  }
  int boxes = 0;
  std::optional<std::string> term, firstDue, payment;

 private:
  std::uint8_t answers_;
  int asked_ = 0;
};

class Paper final : public PrinterStream {
 public:
  std::optional<PrinterFailure> Open() override { return std::nullopt; }
  std::optional<PrinterFailure> Write(std::string_view bytes) override {
    written += bytes.size();
    return std::nullopt;
  }
  std::optional<PrinterFailure> Close() override { return std::nullopt; }
  std::size_t written = 0;
};

// Goes on at every page, as a reader pressing Space would.
class Screen final : public TextScreen {
 public:
  void Clear() override {}
  void SetCursor(int row, int column) override {
    fuzz::Require(row >= 1 && row <= 25 && column >= 1 && column <= 80, "the cursor stays on the screen");
  }
  void Write(std::string_view) override {}
  int WaitKey() override { return ' '; }
};

// "##0": a negative amount derives a negative term, shown with its sign.
bool IsWholeNumber(const std::string& text) {
  const std::size_t from = !text.empty() && text[0] == '-' ? 1 : 0;
  return text.size() > from && text.find_first_not_of("0123456789", from) == std::string::npos;
}

bool IsCents(const std::string& text) {
  const std::size_t point = text.find('.');
  const std::size_t from = !text.empty() && text[0] == '-' ? 1 : 0;
  return point != std::string::npos && point > from && text.size() == point + 3 &&
         text.find_first_not_of("0123456789", from) == point &&
         text.find_first_not_of("0123456789", point + 1) == std::string::npos;
}

// The plan's texts in the order of kPlanParts, each read into `plan`.
void ReadPlanTexts(std::string_view& rest, PaymentPlan& plan) {
  for (const PlanPartName& part : kPlanParts) {
    if (rest.empty()) return;
    const std::size_t semicolon = rest.find(';');
    const std::string_view text = rest.substr(0, semicolon);
    rest.remove_prefix(semicolon == std::string_view::npos ? rest.size() : semicolon + 1);
    const PaymentPlan before = plan;
    if (const std::optional<std::string> refusal = ReadPlanPart(part.part, text, plan)) {
      fuzz::Require(!refusal->empty() && plan == before, "a refused plan text says why and changes nothing",
                    [&] { return fuzz::Shown(text); });
      continue;
    }
    PaymentPlan again = before;
    const std::string written = WritePlanPart(part.part, plan);
    fuzz::Require(!ReadPlanPart(part.part, written, again) && again == plan, "a plan text reads back as written",
                  [&] { return fuzz::Shown(text) + " written " + fuzz::Shown(written); });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  SetTodayOverride(MakeDate(1996, 2, 6));
  LoanEntry entry;
  entry.frequency = data[0] & 7;
  if (entry.frequency == 7) entry.frequency = 0;
  entry.method = (data[0] & 8) ? 1 : 0;
  entry.fixedPrincipal = (data[0] >> 4) & 1;
  entry.fullPayout = (data[0] >> 5) & 1;
  const bool onScreen = data[0] & 64;
  std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  for (std::string* field : {&entry.name, &entry.amount, &entry.rate, &entry.term, &entry.firstDue, &entry.payment,
                             &entry.oddDays, &entry.funded}) {
    const std::size_t semicolon = rest.find(';');
    *field = std::string(rest.substr(0, semicolon));
    rest.remove_prefix(semicolon == std::string_view::npos ? rest.size() : semicolon + 1);
  }
  ReadPlanTexts(rest, entry.plan);

  LoanTerms terms;
  DueDateWalk walk;
  SemiMonthlyDueDays dueDays;
  Answering messages(data[1]);
  const LoanEntryOutcome outcome = ConfirmLoanEntry(entry, terms, walk, dueDays, messages);
  // What a screen showed as the step went is what the step ended with.
  fuzz::Require(
      messages.term == outcome.term && messages.firstDue == outcome.firstDue && messages.payment == outcome.payment,
      "every field written is reported as it is written");
  if (outcome.term) {
    fuzz::Require(IsWholeNumber(*outcome.term), "a derived term in its picture",
                  [&] { return fuzz::Shown(*outcome.term); });
    entry.term = *outcome.term;
  }
  if (outcome.payment) {
    fuzz::Require(IsCents(*outcome.payment), "a derived payment in its picture",
                  [&] { return fuzz::Shown(*outcome.payment); });
    entry.payment = *outcome.payment;
  }
  if (outcome.firstDue) {
    fuzz::Require(ParseDate(*outcome.firstDue).has_value(), "a first due date written back is a date",
                  [&] { return fuzz::Shown(*outcome.firstDue); });
    entry.firstDue = *outcome.firstDue;
  }
  if (!outcome.complete) {
    fuzz::Require(messages.boxes > 0, "an entry that stops says why");
    fuzz::Require(outcome.planPart.has_value() == (outcome.focus == EntryField::Plan),
                  "a stop for the plan names the part to mend");
    return 0;
  }
  const std::optional<std::string> broken = FindBrokenInvariant(terms);
  fuzz::Require(!broken, "a completed entry is a complete loan", [&] { return *broken; });
  fuzz::Require(terms.plan == entry.plan, "the loan carries the entry's plan");
  if (HasPlan(terms.plan)) {
    try {
      const std::optional<PlanRefusal> refusal = CheckPaymentPlan(terms);
      fuzz::Require(!refusal, "a completed loan meets its plan", [&] { return refusal->text; });
      PlanMakesPaymentsIrregular(terms);
      quarlo::testing::KeptSchedule kept;
      DueDateWalk scratchWalk = walk;
      std::int16_t scratchHalf = dueDays.lastHalf;
      GenerateSchedule(terms, entry.amount, entry.funded, scratchWalk, scratchHalf, kept);
      // The rules hold where interest is never negative: a funded date
      // after the first due date gives the first period a negative one.
      const bool interestRuns =
          terms.interestMethod == InterestMethod::ThirtyDayMonths || terms.fundedDate <= terms.firstDueDate;
      if (terms.principal > 0 && terms.principal < 1e9 && terms.annualRate > 0 && interestRuns) {
        const std::optional<std::string> rule = quarlo::testing::BrokenPlanRule(terms, kept);
        fuzz::Require(!rule, "a planned schedule keeps the plan's rules", [&] { return *rule; });
      }
    } catch (const CalendarError&) {
      // A due date past 2078 or an amount that overflows: the presentation
      // below shows the failure.
    } catch (const ArithmeticFailure&) {
    }
  }

  try {
    const LoanDisclosure d = DiscloseLoan(terms);
    std::vector<Payment> reversed(d.payments.rbegin(), d.payments.rend());
    const PaymentStream counted{d.amountFinanced, d.consummation, reversed};
    const AprResult apr = SolveApr(counted, d.unit, terms.annualRate);
    const AprResult aprc = SolveAprc(counted, AprcYear::Days);
    // A rate at the limit, to the solver's step, may be found on either
    // side of it.
    const auto atLimit = [](const AprResult& a, const AprResult& b) {
      return a.solved() && b.failure == AprFailure::AboveLimit && kRateLimit - a.rate <= 1e-6L;
    };
    const auto same = [&](const AprResult& a, const AprResult& b) {
      if (atLimit(a, b) || atLimit(b, a)) return true;
      return a.solved() == b.solved() && (!a.solved() || std::fabs(a.rate - b.rate) <= 1e-8L);
    };
    fuzz::Require(same(d.apr, apr), "the disclosure's APR is its payments' counted from their dates",
                  [&] { return Shown(d.apr) + " " + Shown(apr); });
    fuzz::Require(same(d.aprc, aprc), "the disclosure's APRC is its payments' counted from their dates",
                  [&] { return Shown(d.aprc) + " " + Shown(aprc); });
  } catch (const CalendarError&) {
    // A due date past 2078 or an amount that overflows: no schedule to
    // disclose; the presentation below shows the failure.
  } catch (const ArithmeticFailure&) {
  }

  Paper paper;
  Screen screen;
  std::int16_t printDestination = onScreen ? 0 : 1;
  PresentationHooks hooks;
  hooks.messageBox = [](std::string_view, std::string_view, MessageButtons) { return MessageAnswer::Cancel; };
  PresentSchedule(terms, {entry.amount, entry.funded, entry.firstDue}, walk, dueDays.lastHalf, printDestination,
                  {&screen, &paper}, hooks);
  fuzz::Require(printDestination == 0, "the next schedule goes to the screen");
  return 0;
}
