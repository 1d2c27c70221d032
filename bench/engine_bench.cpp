// The loan engine at work: a 30-year monthly schedule generated and printed
// into memory, a portfolio of loans with and without payment plans, and one
// calculator solution of each kind.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "calculator/solve_loan.h"
#include "loan/calendar.h"
#include "loan/derived_terms.h"
#include "loan/loan_terms.h"
#include "schedule/generate_schedule.h"
#include "schedule/planned_payments.h"
#include "schedule/present_schedule.h"
#include "schedule/printer_streams.h"

namespace quarlo {
namespace {

// Times three things on one loan of 100000 at 8.5% over 360 months: presenting its schedule into a
// memory stream, generating it with a writer that stores nothing, and solving for one missing loan
// value. The two schedule benchmarks build their terms here, before timing starts, and carry one
// due-date walk and lastHalf from iteration to iteration. The solver cases start from text fields
// instead.
LoanTerms ThirtyYearLoan() {
  LoanTerms terms;
  terms.name = "QUARLO LENDING COMPANY";
  terms.principal = 100000;
  terms.rateText = "8.50";
  // The same rate as rateText, as a fraction: 8.50 / 100 = 0.085. Change both together.
  terms.annualRate = 0.085;
  terms.termMonths = 360;
  SetFrequency(terms, PaymentFrequency::Monthly);
  // Must follow SetFrequency: this reads periodicRate and periodsPerYear, which are not assigned
  // directly here.
  terms.payment = DerivedPayment(terms.principal, terms.periodicRate, terms.termMonths, terms.periodsPerYear, false);
  terms.firstDueDate = MakeDate(1996, 2, 15);
  // Month, year and day repeat firstDueDate, so a new date has to be entered in all four fields.
  terms.firstDueMonth = 2;
  terms.firstDueYear = 1996;
  terms.nominalDueDay = 15;
  terms.fundedDate = MakeDate(1996, 1, 15);
  return terms;
}

// Heading, 360 payment rows, 31 year blocks, page headings and totals.
void BM_PrintThirtyYearSchedule(benchmark::State& state) {
  const LoanTerms terms = ThirtyYearLoan();
  const PresentationHooks hooks;
  MemoryPrinterStream printer;
  DueDateWalk walk;
  std::int16_t lastHalf = 0;
  for (auto _ : state) {
    // Without this the stream could hold earlier schedules too, and the bytes counter after the
    // loop would not be the size of one.
    printer.clear();
    // Set anew inside the loop, so each pass starts from 1.
    std::int16_t printDestination = 1;
    PresentSchedule(terms, {"100000.00", "01/15/1996", "02/15/1996"}, walk, lastHalf, printDestination,
                    {nullptr, &printer}, hooks);
    benchmark::DoNotOptimize(printer.bytes().data());
  }
  state.counters["bytes"] = static_cast<double>(printer.bytes().size());
}
BENCHMARK(BM_PrintThirtyYearSchedule);

// Generation alone, into a writer that keeps nothing.
class DiscardingWriter final : public ScheduleWriter {
 public:
  bool WriteHeading(const ScheduleHeading&) override { return true; }
  bool WritePaymentLine(const PaymentLine& line) override {
    // Marks the balance as used, so the compiler cannot drop the work behind it although the line
    // is discarded.
    benchmark::DoNotOptimize(line.balance);
    return true;
  }
  bool WriteYearInterest(const YearInterestLine&) override { return true; }
  bool WriteTotals(const ScheduleTotals& totals) override {
    benchmark::DoNotOptimize(totals.totalInterest);
    return true;
  }
};

void BM_GenerateThirtyYearSchedule(benchmark::State& state) {
  const LoanTerms terms = ThirtyYearLoan();
  DueDateWalk walk;
  std::int16_t lastHalf = 0;
  DiscardingWriter writer;
  for (auto _ : state) GenerateSchedule(terms, "100000.00", "", walk, lastHalf, writer);
}
BENCHMARK(BM_GenerateThirtyYearSchedule);

// A portfolio of 1,000 loans of one to thirty years, monthly and
// quarterly, level and fixed principal, 30-day months and exact days; each
// with the payment the Okay step would fill in.
enum class Plans {
  None,
  // On every loan a plan that keeps every period a row: months skipped and
  // interest-only payments, the costliest kind.
  SkipsAndInterestOnly,
  // On every loan one of five plans in turn: months skipped, extra
  // principal from a payment on, a balloon, interest only, all of them.
  Mixed,
};

std::vector<LoanTerms> Portfolio(Plans plans) {
  std::vector<LoanTerms> loans;
  for (int k = 0; k < 1000; ++k) {
    LoanTerms terms = ThirtyYearLoan();
    terms.principal = 20000 + 250 * k;
    terms.termMonths = static_cast<float>(12 * (1 + k % 30));
    SetFrequency(terms, k % 4 == 3 ? PaymentFrequency::Quarterly : PaymentFrequency::Monthly);
    terms.fixedPrincipal = k % 5 == 4;
    if (k % 2 == 1) terms.interestMethod = InterestMethod::ExactDays;
    const int payments = static_cast<int>(terms.termMonths * terms.periodsPerYear / 12);
    PaymentPlan& plan = terms.plan;
    const int kind = plans == Plans::SkipsAndInterestOnly ? 0 : k % 5;
    if (plans != Plans::None) {
      if (kind == 0 || kind == 4) plan.skipMonths = (1 << 6) | (1 << 7);
      if (kind == 0 || kind == 3 || kind == 4) plan.interestOnlyPayments = static_cast<std::int16_t>(payments / 10);
      if (kind == 1 || kind == 4) plan.extraFrom = {static_cast<std::int16_t>(payments / 4 + 1), 25};
      if (kind == 2) plan.balloonPayment = static_cast<std::int16_t>(payments / 2 + 1);
    }
    terms.payment = PlannedPayment(terms);
    terms.fixedPrincipalAmount = terms.fixedPrincipal ? terms.payment : 0;
    if (const auto refusal = CheckPaymentPlan(terms)) throw std::logic_error(refusal->text);
    loans.push_back(terms);
  }
  return loans;
}

void GeneratePortfolio(benchmark::State& state, Plans plans) {
  const std::vector<LoanTerms> loans = Portfolio(plans);
  DueDateWalk walk;
  std::int16_t lastHalf = 0;
  DiscardingWriter writer;
  for (auto _ : state)
    for (const LoanTerms& terms : loans) GenerateSchedule(terms, "100000.00", "", walk, lastHalf, writer);
  state.counters["loans"] = static_cast<double>(loans.size());
}
BENCHMARK_CAPTURE(GeneratePortfolio, NoPlans, Plans::None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GeneratePortfolio, SkipsAndInterestOnly, Plans::SkipsAndInterestOnly)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GeneratePortfolio, MixedPlans, Plans::Mixed)->Unit(benchmark::kMillisecond);

// The same portfolios printed into memory, as a batch writes them.
void PrintPortfolio(benchmark::State& state, Plans plans) {
  const std::vector<LoanTerms> loans = Portfolio(plans);
  const PresentationHooks hooks;
  MemoryPrinterStream printer;
  DueDateWalk walk;
  std::int16_t lastHalf = 0;
  for (auto _ : state) {
    for (const LoanTerms& terms : loans) {
      printer.clear();
      std::int16_t printDestination = 1;
      PresentSchedule(terms, {"100000.00", "01/15/1996", "02/15/1996"}, walk, lastHalf, printDestination,
                      {nullptr, &printer}, hooks);
      benchmark::DoNotOptimize(printer.bytes().data());
    }
  }
}
BENCHMARK_CAPTURE(PrintPortfolio, NoPlans, Plans::None)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PrintPortfolio, SkipsAndInterestOnly, Plans::SkipsAndInterestOnly)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PrintPortfolio, MixedPlans, Plans::Mixed)->Unit(benchmark::kMillisecond);

void Solve(benchmark::State& state, const LoanCalculatorFields& fields) {
  for (auto _ : state) {
    SolveOutcome outcome = SolveLoan(fields, 1);
    benchmark::DoNotOptimize(outcome.fields.term.data());
    if (!outcome.solved) state.SkipWithError("not solved");
  }
}
// Each case puts "0" in the field to be solved; the other three describe the same loan, whose
// level payment is 768.91.
BENCHMARK_CAPTURE(Solve, Amount, LoanCalculatorFields{"0", "8.5", "360", "768.91"});
BENCHMARK_CAPTURE(Solve, Term, LoanCalculatorFields{"100000", "8.5", "0", "768.91"});
BENCHMARK_CAPTURE(Solve, Payment, LoanCalculatorFields{"100000", "8.5", "360", "0"});
BENCHMARK_CAPTURE(Solve, Rate, LoanCalculatorFields{"100000", "0", "360", "768.91"});

}  // namespace
}  // namespace quarlo

BENCHMARK_MAIN();
